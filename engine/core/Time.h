// The frame clock: scaled and unscaled frame time, time scale and frame count of the current world.
#pragma once

namespace engine {

struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    long long frameCount = 0;

    // Starts a frame that lasted `unscaledDelta` seconds of real time.
    void Advance(float unscaledDelta);
};

// Class-wide access to the current world's clock.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    // Negative scales are taken as 0.
    static void SetTimeScale(float scale);
    static double Now();
    static double UnscaledNow();
    static long long FrameCount();
};

} // namespace engine
