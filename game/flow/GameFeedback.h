// Answers play with sound, a camera jolt, vibration and dust: a page's lift, fall and landing, the
// avatar's steps, the hit, the win and the taps. It watches the game and never changes it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "framework/event/EventListener.h"
#include "framework/event/EventResult.h"

#include <glm/glm.hpp>

#include <any>
#include <cstdint>
#include <memory>
#include <optional>

class BookPage;

// On the game manager's object. Sounds are the names under content/sounds.
class GameFeedback : public engine::Component {
public:
    float m_shakeTime = 0.4f;
    float m_shakeStrength = 0.35f;
    // Seconds between two footsteps while the avatar moves.
    float m_stepInterval = 0.3f;
    // The share of a page's turn at which its whoosh starts.
    float m_whooshAt = 0.45f;
    // Replayed (turned off and on) when a page lands: a puff of dust, only a look. A book's stays
    // round the book; a runner's is first moved to the foot of the page that landed.
    engine::Handle<engine::GameObject> m_dust;

    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

    static void Reflect(engine::TypeBuilder<GameFeedback>& t);

private:
    using Result = std::optional<Zor::Event::EventResult>;
    Result OnTap(const std::any& arg);
    Result OnHit(const std::any& arg);
    Result OnWin(const std::any& arg);
    void WatchPages();
    // `at` is the runner page that landed, or null to leave the dust where it stands.
    void RaiseDust(const BookPage* at);
    void WatchSteps();

    std::unique_ptr<Zor::Event::EventListener> m_listener;
    std::int32_t m_page = -1;
    bool m_whooshed = false;
    glm::vec3 m_lastStand{0.0f};
    bool m_standKnown = false;
    float m_stepClock = 0.0f;
    bool m_leftFoot = false;
};
