/*
 * Produces numbers from one 64-bit state, which each draw advances. Ranges and points are built on
 * NextU32, so any call shifts the results of later ones. The static functions forward to the
 * current world's source.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace engine {

void RandomSource::Seed(std::uint64_t seed) {
    m_state = 0;
    NextU32();
    m_state += seed;
    NextU32();
}

std::uint32_t RandomSource::NextU32() {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    // The output comes from the state before the step; its top five bits choose a rotation of 0 to
    // 31.
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift of 32, which is undefined, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomSource::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // For a span of 10, 2^32 % 10 is 6, so the limit is 4294967290 and the six draws from there up
    // are repeated.
    std::uint64_t draw = 0;
    do {
        draw = NextU32();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float RandomSource::Value() {
    // The 24 bits kept fit a float exactly, and dividing by their largest value lets 1 be reached.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xffffff);
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

glm::vec2 RandomSource::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the square's corners are drawn again, so the number of draws used varies.
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

glm::vec3 RandomSource::InsideUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

void Random::InitState(std::uint64_t seed) {
    Source().Seed(seed);
}
int Random::Range(int min, int max) {
    return Source().Range(min, max);
}
float Random::Range(float min, float max) {
    return Source().Range(min, max);
}
float Random::Value() {
    return Source().Value();
}
glm::vec2 Random::InsideUnitCircle() {
    return Source().InsideUnitCircle();
}
glm::vec3 Random::InsideUnitSphere() {
    return Source().InsideUnitSphere();
}
RandomSource& Random::Source() {
    return World::Current().GetRandom();
}

} // namespace engine
