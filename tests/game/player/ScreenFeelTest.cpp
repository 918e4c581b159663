// One gesture, given in shares of the screen, played on phones of three sizes at four display
// rates through the live hosts' fixed steps: the swipe and the joystick take the same path on all.
#include "engine/anim/Animator.h"
#include "engine/core/StepPacer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/player/MainCamera.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSwipeController.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using engine::InputEvent;

// Where the finger is at a moment, or nothing when lifted: a point of the screen (shares of its
// width and height from the bottom-left) and an offset from it in shares of the width, so that
// the offset is as long in inches on a taller screen too.
struct Finger {
    glm::vec2 at;
    glm::vec2 offset{0.0f};
};
using Gesture = std::function<std::optional<Finger>(double seconds)>;

// A stroke from `from` to `to` between two moments, eased at both ends as a hand moves.
float Stroke(double t, double start, double end, float from, float to) {
    if (t <= start) {
        return from;
    }
    if (t >= end) {
        return to;
    }
    const double eased = 0.5 - 0.5 * std::cos((t - start) / (end - start) * 3.14159265358979);
    return from + (to - from) * static_cast<float>(eased);
}

// Swipes right, back left past the start, right again, then a new press further right swipes back.
std::optional<Finger> LaneGesture(double t) {
    if (t < 0.05 || (t > 3.9 && t < 4.0) || t > 5.2) {
        return std::nullopt;
    }
    if (t >= 4.0) {
        return Finger{{Stroke(t, 4.1, 4.9, 0.7f, 0.45f), 0.4f}};
    }
    float x = Stroke(t, 0.1, 0.9, 0.3f, 0.5f);
    x = Stroke(t, 1.3, 2.3, x, 0.2f);
    x = Stroke(t, 2.5, 3.7, x, 0.6f);
    return Finger{{x, 0.4f}};
}

// Holds a drag a tenth of the screen's width from where it went down, swinging from up to right
// and on round to down-right.
std::optional<Finger> StickGesture(double t) {
    if (t < 0.05 || t > 4.5) {
        return std::nullopt;
    }
    const double angle = 1.5707963 - 0.6 * std::max(0.0, t - 0.3);
    const float reach = t < 0.2 ? 0.0f : 0.1f;
    return Finger{{0.5f, 0.3f},
                  {reach * static_cast<float>(std::cos(angle)), reach * static_cast<float>(std::sin(angle))}};
}

struct Screen {
    int width;
    int height;
};

// A world with a runner on its lane and a free-roaming avatar, played as a live host plays it.
class FeelWorld {
public:
    explicit FeelWorld(Screen screen) : m_screen(screen) {
        // A phone 2.7 inches wide, whatever its pixel count: a share of it is a distance in inches.
        m_game.SetScreen({screen.width, screen.height, 400.0f * static_cast<float>(screen.width) / 1080.0f});
        auto& floor = m_world.CreateGameObject("Floor").AddComponent<engine::BoxCollider>();
        floor.SetSize({200.0f, 1.0f, 200.0f});
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        m_camera.AddComponent<MainCamera>();
        m_camera.GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});
        m_avatar.GetTransform().SetPosition({0.0f, 1.1f, 0.0f});
    }

    engine::Transform& AddRunner() {
        auto& mover = m_avatar.AddComponent<PlayerSwipeController>();
        mover.m_characterController = m_avatar.AddComponent<engine::CharacterController>();
        mover.m_xLimit = {-2.8f, 2.8f};
        mover.m_camTarget = m_world.CreateGameObject("CamTarget").GetTransform();
        mover.m_modelRoot = m_world.CreateGameObject("Model", &m_avatar.GetTransform()).GetTransform();
        m_manager.OnStartButtonClick();
        return m_avatar.GetTransform();
    }

    engine::Transform& AddRoamer() {
        auto& mover = m_avatar.AddComponent<PlayerController>();
        mover.m_characterController = m_avatar.AddComponent<engine::CharacterController>();
        m_manager.OnStartButtonClick();
        return m_avatar.GetTransform();
    }

    // Shows frames at `hz` for `seconds`, each with the finger where `gesture` has it then and the
    // fixed steps the frame's time covers; the avatar's ground position after every tenth step.
    std::vector<glm::vec2> Play(const Gesture& gesture, int hz, double seconds,
                                const engine::Transform& avatar) {
        engine::StepPacer pacer;
        std::vector<glm::vec2> path;
        bool held = false;
        glm::vec2 last{0.0f};
        int steps = 0;
        for (int frame = 0; frame * (1.0 / hz) < seconds; ++frame) {
            if (const std::optional<Finger> finger = gesture(frame * (1.0 / hz))) {
                const glm::vec2 pixels = finger->at * glm::vec2(m_screen.width, m_screen.height) +
                                         finger->offset * static_cast<float>(m_screen.width);
                m_game.Queue(held ? InputEvent::PointerMove(pixels) : InputEvent::PointerDown(pixels));
                held = true;
                last = pixels;
            } else if (held) {
                m_game.Queue(InputEvent::PointerUp(last));
                held = false;
            }
            for (int n = pacer.Advance(1.0 / hz); n > 0; --n) {
                m_world.Step(engine::kFixedStep);
                if (++steps % 6 == 0) {
                    path.emplace_back(avatar.Position().x, avatar.Position().z);
                }
            }
        }
        return path;
    }

private:
    Screen m_screen;
    topple::test::GameWorld m_game;
    engine::World& m_world = m_game.World();
    MainGameManager& m_manager = m_game.AddManager();
    engine::GameObject& m_camera = m_world.CreateGameObject("Main Camera");
    engine::GameObject& m_avatar = m_world.CreateGameObject("Player");
};

float Length(const std::vector<glm::vec2>& path) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) {
        length += glm::length(path[i] - path[i - 1]);
    }
    return length;
}

float Furthest(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b, bool acrossOnly) {
    float furthest = 0.0f;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const glm::vec2 d = a[i] - b[i];
        furthest = std::max(furthest, acrossOnly ? std::fabs(d.x) : glm::length(d));
    }
    return furthest;
}

TEST(ScreenFeel, AGestureInScreenSharesTakesTheSamePathOnEveryScreenAndRate) {
    struct Control {
        const char* name;
        Gesture gesture;
        double seconds;
        bool lane;
    };
    const Control controls[] = {{"swipe", LaneGesture, 5.5, true}, {"joystick", StickGesture, 5.0, false}};
    const Screen screens[] = {{1080, 1920}, {540, 960}, {780, 1688}};
    const int rates[] = {60, 30, 120, 144};
    for (const Control& control : controls) {
        std::vector<glm::vec2> reference;
        // 1 % of the lane's width across it, or of the way the avatar runs.
        float tolerance = 0.0f;
        for (const Screen& screen : screens) {
            for (int hz : rates) {
                FeelWorld world(screen);
                engine::Transform& avatar = control.lane ? world.AddRunner() : world.AddRoamer();
                const std::vector<glm::vec2> path = world.Play(control.gesture, hz, control.seconds, avatar);
                if (reference.empty()) {
                    reference = path;
                    tolerance = control.lane ? 0.01f * 5.6f : 0.01f * Length(path);
                    continue;
                }
                ASSERT_EQ(path.size(), reference.size()) << control.name;
                const float furthest = Furthest(path, reference, control.lane);
                // The table of how far each path strays, for the record.
                std::printf("%-8s %4dx%-4d %3d Hz  strays %.4f = %.2f %% of %.2f\n", control.name,
                            screen.width, screen.height, hz, furthest, furthest / tolerance,
                            100.0f * tolerance);
                EXPECT_LE(furthest, tolerance) << control.name << " on " << screen.width << "x"
                                               << screen.height << " at " << hz << " Hz";
            }
        }
    }
}

} // namespace
