// Turns the real time a live host measures between drawn frames into whole fixed simulation steps.
#pragma once

namespace engine {

// Every host simulates in steps of this length (the world's clock takes it as a float); a headless
// run takes one per frame.
inline constexpr double kFixedStepSeconds = 1.0 / 60.0;
inline constexpr float kFixedStep = static_cast<float>(kFixedStepSeconds);

class StepPacer {
public:
    // The most real time one drawn frame may bring. Past a longer stall the game slows down rather
    // than run ever more steps to catch up (and fall further behind while it does).
    static constexpr double kMaxFrameSeconds = 0.25;

    // The steps that `seconds` of real time since the previous frame cover, with what was left
    // over from earlier frames; what falls short of a whole step waits for the next frame.
    int Advance(double seconds);
    // Real time carried into the next frame, under one step.
    double Carried() const { return m_carried; }
    // Forgets the carried time, as after a pause.
    void Reset() { m_carried = 0.0; }

private:
    double m_carried = 0.0;
};

} // namespace engine
