/*
 * Advances a world's frame clock and gives static access to the clock of the current world.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

void Clock::Advance(float unscaledDelta) {
    unscaledDeltaTime = unscaledDelta;
    // A scale set during a frame shows in deltaTime only from the next Advance on.
    deltaTime = unscaledDelta * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDelta;
    ++frameCount;
}

float Time::DeltaTime() {
    return World::Current().GetClock().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return World::Current().GetClock().unscaledDeltaTime;
}
float Time::TimeScale() {
    return World::Current().GetClock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // NaN fails this comparison too and so becomes 0.
    World::Current().GetClock().timeScale = scale > 0.0f ? scale : 0.0f;
}
double Time::Now() {
    return World::Current().GetClock().time;
}
double Time::UnscaledNow() {
    return World::Current().GetClock().unscaledTime;
}
long long Time::FrameCount() {
    return World::Current().GetClock().frameCount;
}

} // namespace engine
