/*
 * Plays one level through a Session by pressing, dragging and releasing a pointer, and reports how
 * it went. Each turn of the loop lets Driver decide on input for the current frame and then steps
 * the session once. Driver taps through the opening, steers by the plan while the game is playing,
 * and then either stops or continues until the next level is ready. A book level is steered to
 * spots by pages landed, any other kind to lanes by time played.
 */
#include "tools/solver/Run.h"

#include "engine/core/Handle.h"
#include "game/level/BookLevel.h"

#include <algorithm>
#include <cmath>

namespace solver {

namespace {

// Frames a run may take at most: far longer than any level.
constexpr int kFrameCap = 60 * 240;
// Where a steering press goes down; the drag stays within the joystick's full-strength distance
// of it (no anchor pull), so the direction asked for is the direction taken.
constexpr glm::vec2 kStickAnchor{540.0f, 600.0f};
constexpr float kStickReach = 26.0f;
// Distance on the ground, in world units, at which the avatar counts as being on its spot and the
// stick is let go.
constexpr float kArrived = 0.2f;
// Pixels a lane drag moves in one frame at most, and how close to the lane position is enough.
constexpr float kLaneDragStep = 24.0f;
constexpr float kLaneArrived = 0.02f;

// Each press has a phase after it for the release, because Decide runs once per step and the game
// has to see the pointer down for a frame. Opening and OpeningTapUp are passed through only on
// book levels.
enum class Phase { Boot, TapUp, Opening, OpeningTapUp, Play, Finish, ContinueUp, Next };

class Driver {
public:
    Driver(Session& session, const Plan& plan, const Stop& stop) : s(session), plan(plan), stop(stop) {}

    Outcome Run() {
        while (s.Frame() < kFrameCap && !done) {
            Decide();
            if (done) {
                break;
            }
            s.Step();
        }
        // Running out of frames gives Stuck even after a win or loss, if the next level never
        // became ready; endFrame still tells when the level ended.
        if (!done) {
            outcome.result = Result::Stuck;
        }
        outcome.lastFrame = s.Frame();
        return outcome;
    }

private:
    void Tap(Phase next) {
        s.Press(kTapPoint);
        phase = next;
    }

    void Decide() {
        switch (phase) {
        case Phase::Boot:
            // `waited` goes up only on frames where the session is ready, so the tap comes on the
            // seventh such frame. The counter is shared by the phases, so it is set back to 0
            // before another phase counts with it.
            if (s.Ready() != nullptr && ++waited > 6) {
                manager = s.Manager();
                waited = 0;
                Tap(Phase::TapUp);
            }
            return;
        case Phase::TapUp:
            s.Release();
            phase = s.GetKind() == Kind::Book ? Phase::Opening : Phase::Play;
            return;
        case Phase::Opening:
            if (!manager->ShowOpeningPending() && ++waited > 12) {
                waited = 0;
                Tap(Phase::OpeningTapUp);
            }
            return;
        case Phase::OpeningTapUp:
            s.Release();
            phase = Phase::Play;
            return;
        case Phase::Play:
            PlayFrame();
            return;
        case Phase::Finish:
            // The continue button takes taps once the panel has landed, half a second in.
            if (++waited > 45) {
                waited = 0;
                s.Press(kContinuePoint);
                phase = Phase::ContinueUp;
            }
            return;
        case Phase::ContinueUp:
            s.Release();
            phase = Phase::Next;
            return;
        case Phase::Next: {
            MainGameManager* next = s.Ready();
            // The old manager may still be the ready one for a while, so only a different one
            // counts as the next level.
            if (next != nullptr && next != manager.Get() && ++waited > 6) {
                done = true;
            }
            return;
        }
        }
    }

    void PlayFrame() {
        MainGameManager* game = manager.Get();
        if (game == nullptr) {
            outcome.result = Result::Stuck;
            done = true;
            return;
        }
        using GS = MainGameManager::GAME_STATE;
        if (game->InGameState(GS::END) || game->InGameState(GS::DEAD)) {
            outcome.result = game->InGameState(GS::END) ? Result::Won : Result::Lost;
            outcome.endFrame = s.Frame();
            if (s.Held()) {
                s.Release();
            }
            // A caller that set a stop wants just the level itself, so the run ends here without
            // going through the continue button.
            if (stop.pagesLanded || stop.playTime) {
                done = true;
                return;
            }
            waited = 0;
            phase = Phase::Finish;
            return;
        }
        if (!game->InGameState(GS::PLAYING)) {
            return;
        }
        // Only frames in the PLAYING state add to the time, so openings and pauses do not shift
        // the lane slots.
        outcome.playTime += kStep;
        if (s.GetKind() == Kind::Book) {
            const BookLevel* level = game->CurrentBookLevel();
            outcome.pagesLanded = level != nullptr ? level->CurrentFallingIndex() : 0;
            // Checked before steering, so no further input is given once the asked number of pages
            // is down.
            if (stop.pagesLanded && outcome.pagesLanded >= *stop.pagesLanded) {
                done = true;
                return;
            }
            SteerBook();
        } else {
            if (stop.playTime && outcome.playTime >= *stop.playTime) {
                done = true;
                return;
            }
            SteerRunner();
        }
    }

    void SteerBook() {
        const engine::Transform* avatar = s.Avatar();
        if (avatar == nullptr || plan.spots.empty()) {
            return;
        }
        // Once more pages have landed than there are spots, the last spot is kept: with 3 spots
        // and 5 pages the index is 2.
        const auto page = static_cast<std::size_t>(
            std::min<int>(outcome.pagesLanded, static_cast<int>(plan.spots.size()) - 1));
        const glm::vec2 target = plan.spots[page];
        const glm::vec3 at = avatar->Position();
        const glm::vec2 d = target - glm::vec2(at.x, at.z);
        const float distance = glm::length(d);
        // Returning here also keeps the division by `distance` below away from zero.
        if (distance < kArrived) {
            if (s.Held()) {
                s.Release();
            }
            return;
        }
        if (!s.Held()) {
            s.Press(kStickAnchor);
            return;
        }
        // Screen right is world +x and screen up world +z, for a camera that looks along +z.
        s.MoveTo(kStickAnchor + d / distance * kStickReach);
    }

    void SteerRunner() {
        const engine::Transform* avatar = s.Avatar();
        if (avatar == nullptr || plan.lanes.empty()) {
            return;
        }
        // The index is the time in whole slots, held at the last lane when the plan runs out.
        const auto slot = static_cast<std::size_t>(
            std::min<float>(outcome.playTime / kLaneSlot, static_cast<float>(plan.lanes.size() - 1)));
        const float dx = plan.lanes[slot] - avatar->Position().x;
        if (std::fabs(dx) < kLaneArrived) {
            if (s.Held()) {
                s.Release();
            }
            return;
        }
        if (!s.Held()) {
            // The press starts on the side away from the target, which leaves the most room to
            // drag towards it.
            s.Press({dx > 0.0f ? 100.0f : 980.0f, 600.0f});
            return;
        }
        // At 60 frames a second a pixel of drag is 0.005 world units.
        const float pixels = std::clamp(dx / (kStep * 0.3f), -kLaneDragStep, kLaneDragStep);
        // A gap of 0.05 units asks for 10 pixels; a gap of 1 asks for 200 and is cut to 24, with
        // the rest left to later frames.
        const float x = s.Pointer().x + pixels;
        // Near the edge the pointer is lifted, and the next frame presses again from the starting
        // side, so a long move is made in several strokes.
        if (x < 10.0f || x > 1070.0f) {
            s.Release();
            return;
        }
        s.MoveTo({x, 600.0f});
    }

    Session& s;
    const Plan& plan;
    const Stop& stop;
    Phase phase = Phase::Boot;
    // Get gives null once the manager is gone, which PlayFrame reports as Stuck.
    engine::Handle<MainGameManager> manager;
    Outcome outcome;
    int waited = 0;
    bool done = false;
};

} // namespace

// Driver keeps references to all three arguments, which is fine as it lives only for this one
// call.
Outcome Play(Session& session, const Plan& plan, const Stop& stop) {
    return Driver(session, plan, stop).Run();
}

} // namespace solver
