#include "tools/feel/Feel.h"

#include "engine/core/StepPacer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "tools/solver/Session.h"
#include "tools/solver/Trace.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <random>

namespace feel {

namespace {

// The person: takes up each new place of the line 150-300 ms late and up to 3 % of the screen's
// width off. They steer in strokes, as hands do: a stroke slides the finger as far as they expect
// the avatar to need (a swipe across the whole screen moves it 5.4 world units on the 1080-px phone
// the game was tuned on), in 0.12 s plus 0.4 s per screen width; when it has ended they look again
// 150-250 ms later and correct with another stroke if the avatar is not there.
constexpr float kReactMin = 0.15f;
constexpr float kReactMax = 0.30f;
constexpr float kAimError = 0.03f;
constexpr float kUnitsPerWidth = 5.4f;
constexpr float kLaneWidth = 5.6f;
constexpr float kArrived = 0.05f;
constexpr float kStrokeBase = 0.12f;
constexpr float kStrokePerWidth = 0.4f;
constexpr float kLookMin = 0.15f;
constexpr float kLookMax = 0.25f;
constexpr float kLaneSlot = 0.5f;
constexpr float kTimeCap = 240.0f;

class Person {
public:
    Person(const Trial& trial, const solver::Plan& line)
        : m_trial(trial), m_line(line), m_random(trial.seed),
          m_session(trial.contentDir, solver::Kind::Runner, trial.level, 1) {
        auto* input =
            dynamic_cast<engine::Replay*>(m_session.World().GetSystem<engine::InputSystem>().Backend());
        input->SetScreen({trial.device.width, trial.device.height, trial.device.dpi});
    }

    Result Play() {
        const float frame = 1.0f / static_cast<float>(m_trial.device.hz);
        for (float shown = 0.0f; shown < kTimeCap; shown += frame) {
            MainGameManager* game = m_session.Ready();
            using GS = MainGameManager::GAME_STATE;
            if (game != nullptr && game->InGameState(GS::END)) {
                return {true, "won"};
            }
            if (game != nullptr && game->InGameState(GS::DEAD)) {
                return {false, "lost"};
            }
            Decide(game, frame);
            Show(frame);
        }
        return {false, "stuck"};
    }

private:
    float Uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(m_random);
    }

    glm::vec2 Pixels(float x) const {
        return {x * static_cast<float>(m_trial.device.width),
                0.3f * static_cast<float>(m_trial.device.height)};
    }

    void Decide(MainGameManager* game, float frame) {
        if (m_tap > 0) {
            // A tap lifts a frame after it went down.
            if (--m_tap == 0) {
                m_session.Release();
            }
            return;
        }
        if (game == nullptr) {
            return;
        }
        if (game->InGameState(MainGameManager::GAME_STATE::INIT)) {
            if (!m_tapped) {
                m_tapped = true;
                m_tap = 1;
                m_session.Press({0.5f * static_cast<float>(m_trial.device.width),
                                 0.5f * static_cast<float>(m_trial.device.height)});
            }
            return;
        }
        if (!game->InGameState(MainGameManager::GAME_STATE::PLAYING)) {
            return;
        }
        m_played += frame;
        Aim();
        Stroke();
    }

    void Stroke() {
        const engine::Transform* avatar = m_session.Avatar();
        if (avatar == nullptr) {
            return;
        }
        if (m_stroke) {
            Stroking& stroke = *m_stroke;
            const float t = std::min(1.0f, (m_played - stroke.start) / stroke.duration);
            const float eased = 0.5f - 0.5f * std::cos(t * 3.14159265f);
            m_finger = stroke.from + (stroke.to - stroke.from) * eased;
            m_session.MoveTo(Pixels(m_finger));
            if (t >= 1.0f) {
                m_stroke.reset();
                m_nextLook = m_played + Uniform(kLookMin, kLookMax);
            }
            return;
        }
        if (!m_target || m_played < m_nextLook) {
            return;
        }
        const float dx = *m_target - avatar->Position().x;
        if (std::fabs(dx) < kArrived) {
            return;
        }
        const float reach = dx / kUnitsPerWidth;
        // A finger that would run off the screen is put down again where the stroke fits.
        if (!m_session.Held() || m_finger + reach < 0.02f || m_finger + reach > 0.98f) {
            if (m_session.Held()) {
                m_session.Release();
                m_nextLook = m_played + kLookMin;
                return;
            }
            m_finger = std::clamp(0.5f - reach / 2.0f, 0.02f, 0.98f);
            m_session.Press(Pixels(m_finger));
            return;
        }
        const float to = std::clamp(m_finger + reach, 0.02f, 0.98f);
        m_stroke = Stroking{m_played, kStrokeBase + kStrokePerWidth * std::fabs(to - m_finger), m_finger, to};
    }

    // Each new place of the line is taken up late and a little off.
    void Aim() {
        const auto slot = static_cast<std::size_t>(
            std::min<float>(m_played / kLaneSlot, static_cast<float>(m_line.lanes.size() - 1)));
        const float planned = m_line.lanes[slot];
        if (planned != m_lastPlanned) {
            m_lastPlanned = planned;
            m_changes.push_back({m_played + Uniform(kReactMin, kReactMax),
                                 planned + Uniform(-kAimError, kAimError) * kLaneWidth});
        }
        while (!m_changes.empty() && m_changes.front().first <= m_played) {
            m_target = m_changes.front().second;
            m_changes.pop_front();
        }
    }

    void Show(float frame) {
        engine::World& world = m_session.World();
        if (m_trial.host == Host::PerFrame) {
            world.Step(frame);
            return;
        }
        for (int steps = m_pacer.Advance(frame); steps > 0; --steps) {
            world.Step(engine::kFixedStep, engine::World::FrameDrawing::Skip);
        }
    }

    const Trial& m_trial;
    const solver::Plan& m_line;
    std::mt19937_64 m_random;
    solver::Session m_session;
    engine::StepPacer m_pacer;
    std::deque<std::pair<float, float>> m_changes;
    std::optional<float> m_target;
    struct Stroking {
        float start;
        float duration;
        float from;
        float to;
    };
    std::optional<Stroking> m_stroke;
    float m_nextLook = 0.0f;
    float m_lastPlanned = NAN;
    float m_played = 0.0f;
    float m_finger = 0.5f;
    int m_tap = 0;
    bool m_tapped = false;
};

} // namespace

std::optional<solver::Plan> StoredLine(const std::filesystem::path& contentDir, int level) {
    engine::Replay::LoadResult loaded =
        engine::Replay::Load(contentDir / "replays" / ("runner_" + std::to_string(level) + ".json"));
    if (!loaded.replay) {
        return std::nullopt;
    }
    const std::optional<solver::Traced> traced = solver::Trace(contentDir, *loaded.replay);
    if (!traced || traced->plan.lanes.empty()) {
        return std::nullopt;
    }
    return traced->plan;
}

Result Play(const Trial& trial, const solver::Plan& line) {
    return Person(trial, line).Play();
}

} // namespace feel
