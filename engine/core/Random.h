// A seedable random source with the same sequence on every platform (PCG32).
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // Half-open: min is returned, max never is; with max <= min the result is min.
    int Range(int min, int max);
    // Closed: both ends can be returned.
    float Range(float min, float max);
    // In [0, 1].
    float Value();
    glm::vec2 InsideUnitCircle();
    glm::vec3 InsideUnitSphere();

private:
    std::uint64_t m_state = 0;
};

// Class-wide access to the current world's random source.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float Value();
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 InsideUnitSphere();
    static RandomSource& Source();
};

} // namespace engine
