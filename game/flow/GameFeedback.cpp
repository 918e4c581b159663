/*
 * Adds sound, vibration, camera shake and dust to play. Taps, hits and wins arrive as events
 * through a listener that lives as long as the component. Page turns and footsteps are instead
 * found by polling: each late update compares the level's falling page and the player's position
 * with what the previous one remembered, and reacts to the difference. It reads the level and the
 * player but does not change them.
 */
#include "game/flow/GameFeedback.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/CameraDirector.h"
#include "framework/haptics/VibrationService.h"
#include "game/flow/EGameEventTypes.h"
#include "game/flow/MainGameManager.h"
#include "game/level/BookLevel.h"
#include "game/level/PageTurn.h"
#include "game/level/RunnerLevel.h"

ENGINE_REGISTER_COMPONENT(GameFeedback, "GameFeedback");

namespace {

// How far a page turns in all; m_whooshAt is taken as a fraction of this angle.
constexpr float kBookPageTurnDegrees = 135.0f;
constexpr float kRunnerPageTurnDegrees = 90.0f;
// Big book pages land low, the runner's small ones higher.
constexpr float kBookThudPitch = 0.85f;
constexpr float kRunnerThudPitch = 1.2f;
// Slower than this (world units a second) the avatar stands.
constexpr float kWalkingSpeed = 0.6f;

// Looks the service up on each call and does nothing when the world has none.
void Vibrate(Zor::VibrationService::FeedbackType type) {
    if (auto* service = engine::World::Current().FindFirst<Zor::VibrationService>()) {
        service->PlayVibration(type);
    }
}

} // namespace

void GameFeedback::Reflect(engine::TypeBuilder<GameFeedback>& t) {
    t.Field(ENGINE_FIELD(m_shakeTime))
        .Field(ENGINE_FIELD(m_shakeStrength))
        .Field(ENGINE_FIELD(m_stepInterval))
        .Field(ENGINE_FIELD(m_whooshAt))
        .Field(ENGINE_FIELD(m_dust));
}

// The callbacks hold a bare `this`, so the listener must not outlive the component; OnDestroy ends
// it.
void GameFeedback::OnCreate() {
    m_listener = std::make_unique<Zor::Event::EventListener>();
    m_listener->ListenForEvent(ON_TAP_COMMON_START_UI, [this](const std::any& arg) { return OnTap(arg); });
    m_listener->ListenForEvent(MainGame_OnNextLevelClick, [this](const std::any& arg) { return OnTap(arg); });
    m_listener->ListenForEvent(MainGame_OnHitByObstacle, [this](const std::any& arg) { return OnHit(arg); });
    m_listener->ListenForEvent(MainGame_OnLandingFinish, [this](const std::any& arg) { return OnWin(arg); });
}

void GameFeedback::OnDestroy() {
    if (m_listener) {
        m_listener->Destroy();
        m_listener.reset();
    }
}

GameFeedback::Result GameFeedback::OnTap(const std::any&) {
    engine::AudioSystem::PlayCurrent("Tap");
    return std::nullopt;
}

GameFeedback::Result GameFeedback::OnHit(const std::any&) {
    engine::AudioSystem::PlayCurrent("Hit");
    engine::AudioSystem::PlayCurrent("Defeat");
    // A world without a camera director skips the shake but still gets the sounds and the
    // vibration.
    if (auto* director = GetGameObject().GetWorld().FindFirst<engine::CameraDirector>()) {
        director->Shake(m_shakeTime, m_shakeStrength);
    }
    Vibrate(Zor::VibrationService::FeedbackType::ImpactHeavy);
    return std::nullopt;
}

GameFeedback::Result GameFeedback::OnWin(const std::any&) {
    engine::AudioSystem::PlayCurrent("Win");
    Vibrate(Zor::VibrationService::FeedbackType::Success);
    return std::nullopt;
}

void GameFeedback::OnLateUpdate() {
    WatchPages();
    WatchSteps();
}

// Follows the falling page by its index; m_page is the last index seen, negative before the first.
// In a level of three pages, 0 to 1 plays a thud for page 0 and a lift for page 1, while 2 to 3
// plays the last thud alone, since there is no page 3.
void GameFeedback::WatchPages() {
    const MainGameManager* manager = MainGameManager::Instance();
    if (manager == nullptr) {
        return;
    }
    const std::vector<engine::Handle<BookPage>>* pages = nullptr;
    std::int32_t index = 0;
    float fullTurn = kBookPageTurnDegrees;
    float thudPitch = kBookThudPitch;
    if (const BookLevel* book = manager->CurrentBookLevel()) {
        pages = &book->Pages();
        index = book->CurrentFallingIndex();
    } else if (const RunnerLevel* runner = manager->CurrentRunnerLevel()) {
        pages = &runner->Pages();
        index = runner->CurrentFallingIndex();
        fullTurn = kRunnerPageTurnDegrees;
        thudPitch = kRunnerThudPitch;
    }
    // Pages only move once play has begun; the last landing comes as play ends.
    if (pages == nullptr || (m_page < 0 && !manager->InGameState(MainGameManager::GAME_STATE::PLAYING))) {
        return;
    }
    if (index != m_page) {
        // A lower index, as when a level starts over, is not a landing, so it gives no thud.
        if (m_page >= 0 && index > m_page) {
            engine::AudioSystem::PlayCurrent("PageThud", 1.0f, thudPitch);
            RaiseDust(manager->CurrentRunnerLevel() != nullptr
                          ? (*pages)[static_cast<std::size_t>(m_page)].Get()
                          : nullptr);
        }
        // The cast turns a negative index into a huge number, so this one test rejects both ends
        // of the range.
        if (static_cast<std::size_t>(index) < pages->size()) {
            engine::AudioSystem::PlayCurrent("PageLift");
        }
        m_page = index;
        m_whooshed = false;
    }
    if (m_whooshed || static_cast<std::size_t>(index) >= pages->size()) {
        return;
    }
    if (const BookPage* page = (*pages)[static_cast<std::size_t>(index)].Get()) {
        // With m_whooshAt at 0.5 a book page sounds at 67.5 degrees and a runner page at 45. The
        // flag limits it to once a page.
        if (PageTurnDegrees(page->GetTransform()) >= m_whooshAt * fullTurn) {
            engine::AudioSystem::PlayCurrent("PageWhoosh");
            m_whooshed = true;
        }
    }
}

// Without a page the dust rises where it already stands; with one it moves there but keeps its own
// height.
void GameFeedback::RaiseDust(const BookPage* at) {
    if (!m_dust) {
        return;
    }
    if (at != nullptr) {
        engine::Transform& dust = m_dust->GetTransform();
        const glm::vec3 foot = at->GetTransform().Position();
        dust.SetPosition({foot.x, dust.Position().y, foot.z});
    }
    // Switched off first, because dust still active from the last landing would otherwise see no
    // new activation.
    m_dust->SetActive(false);
    m_dust->SetActive(true);
}

void GameFeedback::WatchSteps() {
    const MainGameManager* manager = MainGameManager::Instance();
    if (manager == nullptr || !manager->m_player) {
        return;
    }
    const glm::vec3 at = manager->m_player->GetTransform().Position();
    // Height is left out, so rising or falling on the spot does not count as walking.
    const glm::vec2 moved(at.x - m_lastStand.x, at.z - m_lastStand.z);
    const float delta = engine::Time::DeltaTime();
    // The limit scales with the frame: at 0.02 seconds the player must move more than 0.012. The
    // first sample has no earlier position to compare with, and a frame of zero length never
    // counts.
    const bool walking = m_standKnown && delta > 0.0f && glm::length(moved) > kWalkingSpeed * delta;
    // Stored even outside play, so that movement before the start is not taken for one big step
    // when play begins.
    m_lastStand = at;
    m_standKnown = true;
    if (!walking || !manager->InGameState(MainGameManager::GAME_STATE::PLAYING)) {
        // A clock at zero makes the first walking frame sound a step at once.
        m_stepClock = 0.0f;
        return;
    }
    m_stepClock -= delta;
    if (m_stepClock <= 0.0f) {
        // Adding the interval, not assigning it, carries the overshoot over: with an interval of
        // 0.3, a clock at -0.02 goes to 0.28, which keeps the rhythm even.
        m_stepClock += m_stepInterval;
        m_leftFoot = !m_leftFoot;
        engine::AudioSystem::PlayCurrent("Footstep", 1.0f, m_leftFoot ? 1.0f : 0.9f);
    }
}
