/*
 * Drives one session to its end by choosing its input frame by frame. A phase machine taps through
 * the start screens, steers while the level is played, then taps continue and waits for a new game
 * manager. Input is decided and queued first and the session stepped after, so a press and its
 * release fall on different frames. In play, the place the plan asks for passes through a queue
 * that adds reaction time and aim error before it becomes the target that the stick or the lane
 * drag follows.
 */
#include "tools/solver/Run.h"

#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "game/level/BookLevel.h"
#include "game/player/MainCamera.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

namespace solver {

namespace {

// Frames a run may take at most: far longer than any level.
constexpr int kFrameCap = 60 * 240;
// Where a steering press goes down; the drag stays within the joystick's full-strength distance
// of it (no anchor pull), so the direction asked for is the direction taken.
constexpr glm::vec2 kStickAnchor{540.0f, 600.0f};
constexpr float kStickReach = 26.0f;
constexpr float kArrived = 0.08f;
// Pixels a lane drag moves in one frame at most, and how close to the lane position is enough.
constexpr float kLaneDragStep = 24.0f;
constexpr float kLaneArrived = 0.02f;
// Where random steering may aim: the book's pages and the runner's track.
constexpr glm::vec2 kRandomBookMin{-4.5f, -9.0f};
constexpr glm::vec2 kRandomBookMax{4.5f, -5.8f};
constexpr float kRandomLane = 2.2f;

// The phases run in this order, changing at most once a frame. A runner goes from TapUp straight
// to Play, having no opening to tap away.
enum class Phase { Boot, TapUp, Opening, OpeningTapUp, Play, Finish, ContinueUp, Next };

class Driver {
public:
    // The arguments are kept by reference, so they must outlive the driver; Play builds and runs
    // it within one expression.
    Driver(Session& session, const Plan& plan, const Stop& stop, const Way& way)
        : s(session), plan(plan), stop(stop), way(way), random(way.skill.seed) {}

    // Lasts until a phase sets done or the cap of 14400 frames (240 seconds) is reached. When
    // Decide sets done, the loop leaves before the step, so no further frame is simulated.
    Outcome Run() {
        while (s.Frame() < kFrameCap && !done) {
            Decide();
            if (done) {
                break;
            }
            s.Step();
        }
        // Reaching the cap gives Stuck even when a win or loss was already noted; endFrame keeps
        // the frame of that end.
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
            // Only frames with a ready manager are counted, since && skips the increment
            // otherwise. A startWait of 0.5 makes the threshold 6 + 30, so the tap goes down on
            // the 37th such frame.
            if (s.Ready() != nullptr && ++waited > 6 + static_cast<int>(std::lround(way.startWait / kStep))) {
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
            // Frames with the opening still pending are not counted; the tap comes on the 13th
            // frame without it.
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
                // Cleared because Next counts with the same field.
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
            // A manager other than the one from Boot means the next scene is there. It has to be
            // seen on seven frames before the run ends.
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
        // Tested ahead of the stops, so a loss on the very frame a stop would be met still counts
        // as Lost; the solver's checks look for that result.
        if (game->InGameState(GS::END) || game->InGameState(GS::DEAD)) {
            outcome.result = game->InGameState(GS::END) ? Result::Won : Result::Lost;
            outcome.endFrame = s.Frame();
            // Lifts a drag left over from steering, so that the continue tap begins as a new
            // press.
            if (s.Held()) {
                s.Release();
            }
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
        // Added before the stop test, so a stop at 0 seconds ends a runner on its first frame of
        // play.
        outcome.playTime += kStep;
        if (s.GetKind() == Kind::Book) {
            const BookLevel* level = game->CurrentBookLevel();
            outcome.pagesLanded = level != nullptr ? level->CurrentFallingIndex() : 0;
            // Meeting a stop leaves the result at Playing, which tells the caller that the run was
            // neither won nor lost so far.
            if (stop.pagesLanded && outcome.pagesLanded >= *stop.pagesLanded) {
                done = true;
                return;
            }
        } else if (stop.playTime && outcome.playTime >= *stop.playTime) {
            done = true;
            return;
        }
        Aim();
        if (!target) {
            return;
        }
        if (s.GetKind() == Kind::Book) {
            SteerBook(*target);
        } else {
            SteerRunner(target->x);
        }
    }

    // A number from [low, high), the same on every platform for a seed.
    float Uniform(float low, float high) {
        // Shifting by 40 keeps the top 24 of 64 bits, as many as a float holds exactly. If they
        // come to half of 2^24, the range 0.3 to 1.2 gives 0.75.
        return low + (high - low) * static_cast<float>(random() >> 40) / static_cast<float>(1 << 24);
    }

    // World units across the screen's width where the avatar stands.
    float ScreenWidthInWorld() const {
        const MainCamera* marker = MainCamera::Instance();
        const engine::Camera* camera = marker != nullptr ? marker->Camera() : nullptr;
        const engine::Transform* avatar = s.Avatar();
        if (camera == nullptr || avatar == nullptr) {
            return 0.0f;
        }
        const glm::vec3 at = avatar->Position();
        // Projects the avatar's place and a point one unit to its right to get the pixels per
        // world unit there. At 200 pixels a unit, a screen 1080 wide spans 5.4 units.
        const float pixels = glm::length(
            glm::vec2(camera->WorldToScreenPoint(at + glm::vec3(1, 0, 0)) - camera->WorldToScreenPoint(at)));
        return pixels > 0.0f ? static_cast<float>(camera->PixelWidth()) / pixels : 0.0f;
    }

    // Where the plan asks the avatar to be now, before any reaction time or aim error.
    std::optional<glm::vec2> Planned() {
        if (way.steering == Steering::Still) {
            return std::nullopt;
        }
        if (way.steering == Steering::Random) {
            // A random spot is held for about 18 to 72 frames before the next is drawn.
            if (s.Frame() >= nextRandom) {
                nextRandom = s.Frame() + static_cast<int>(Uniform(0.3f, 1.2f) / kStep);
                randomSpot = s.GetKind() == Kind::Book
                                 ? glm::vec2(Uniform(kRandomBookMin.x, kRandomBookMax.x),
                                             Uniform(kRandomBookMin.y, kRandomBookMax.y))
                                 : glm::vec2(Uniform(-kRandomLane, kRandomLane), 0.0f);
            }
            return randomSpot;
        }
        if (s.GetKind() == Kind::Book) {
            if (plan.spots.empty()) {
                return std::nullopt;
            }
            // The count of landed pages is also the index of the page now falling. It is held to
            // the last spot, so with three spots and five pages landed the third is used.
            const auto page = static_cast<std::size_t>(
                std::min<int>(outcome.pagesLanded, static_cast<int>(plan.spots.size()) - 1));
            return plan.spots[page];
        }
        if (plan.lanes.empty()) {
            return std::nullopt;
        }
        // After 1.2 seconds, 1.2 / 0.5 = 2.4 is cut to slot 2; play beyond the plan stays in the
        // last lane.
        const auto slot = static_cast<std::size_t>(
            std::min<float>(outcome.playTime / kLaneSlot, static_cast<float>(plan.lanes.size() - 1)));
        return glm::vec2(plan.lanes[slot], 0.0f);
    }

    // Follows the plan as the skill allows: a change is taken up a reaction time late, off target.
    void Aim() {
        const std::optional<glm::vec2> planned = Planned();
        // Error and delay are drawn once for each change of plan, so the aim stays steady until
        // the plan asks for something else.
        if (planned != lastPlanned) {
            lastPlanned = planned;
            const Skill& skill = way.skill;
            glm::vec2 to = planned.value_or(glm::vec2(0.0f));
            if (skill.aimError > 0.0f) {
                const float reach = skill.aimError * ScreenWidthInWorld();
                to.x += Uniform(-reach, reach);
                if (s.GetKind() == Kind::Book) {
                    to.y += Uniform(-reach, reach);
                }
            }
            const float late = skill.reactMax > 0.0f ? Uniform(skill.reactMin, skill.reactMax) : 0.0f;
            changes.push_back({s.Frame() + static_cast<int>(std::lround(late / kStep)),
                               planned ? std::optional<glm::vec2>(to) : std::nullopt});
        }
        // Changes are taken in the order they were queued. If one is due at frame 130 and the next
        // at 125, both wait for 130 and the later one stands.
        while (!changes.empty() && changes.front().frame <= s.Frame()) {
            target = changes.front().to;
            changes.pop_front();
            if (!target && s.Held()) {
                s.Release();
            }
        }
    }

    void SteerBook(glm::vec2 spot) {
        const engine::Transform* avatar = s.Avatar();
        if (avatar == nullptr) {
            return;
        }
        const glm::vec3 at = avatar->Position();
        const glm::vec2 d = spot - glm::vec2(at.x, at.z);
        const float distance = glm::length(d);
        // Must come before the division by distance below, which would fail at zero.
        if (distance < kArrived) {
            if (s.Held()) {
                s.Release();
            }
            return;
        }
        // The press only sets the anchor; the drag that gives the direction starts on the next
        // frame.
        if (!s.Held()) {
            s.Press(kStickAnchor);
            return;
        }
        // Screen right is world +x and screen up world +z, for a camera that looks along +z.
        s.MoveTo(kStickAnchor + d / distance * kStickReach);
    }

    void SteerRunner(float lane) {
        const engine::Transform* avatar = s.Avatar();
        if (avatar == nullptr) {
            return;
        }
        // Only x is steered here.
        const float dx = lane - avatar->Position().x;
        if (std::fabs(dx) < kLaneArrived) {
            if (s.Held()) {
                s.Release();
            }
            return;
        }
        if (!s.Held()) {
            // Starts at the edge away from the drag, which leaves 970 pixels of travel before the
            // limit on either side.
            s.Press({dx > 0.0f ? 100.0f : 980.0f, 600.0f});
            return;
        }
        // At 60 frames a second a pixel of drag is 0.005 world units.
        const float pixels = std::clamp(dx / (kStep * 0.3f), -kLaneDragStep, kLaneDragStep);
        // An offset of 0.05 asks for 10 pixels, while 1.3 would ask for 260 and is cut to 24.
        const float x = s.Pointer().x + pixels;
        // Out of room: letting go here makes the next frame press again at the starting edge.
        if (x < 10.0f || x > 1070.0f) {
            s.Release();
            return;
        }
        s.MoveTo({x, 600.0f});
    }

    struct Change {
        int frame;
        std::optional<glm::vec2> to;
    };

    Session& s;
    const Plan& plan;
    const Stop& stop;
    const Way& way;
    std::mt19937_64 random;
    // What the plan last asked for, without error or delay; comparing against the altered target
    // would see a change on every frame.
    std::optional<glm::vec2> lastPlanned;
    // The place steered to now, with error and delay applied; empty until the first change falls
    // due.
    std::optional<glm::vec2> target;
    std::deque<Change> changes;
    int nextRandom = 0;
    glm::vec2 randomSpot{0.0f};
    Phase phase = Phase::Boot;
    // Taken when Boot ends and kept to the end, so that Next can tell a new scene's manager from
    // this one.
    engine::Handle<MainGameManager> manager;
    Outcome outcome;
    // Shared by the waiting phases, so each must hand it on at zero.
    int waited = 0;
    bool done = false;
};

} // namespace

Outcome Play(Session& session, const Plan& plan, const Stop& stop, const Way& way) {
    return Driver(session, plan, stop, way).Run();
}

} // namespace solver
