/*
 * Pulls the game's state once a frame, late in the update, and copies it to the widgets:
 * visibility, level number, progress bar and joystick. Most widgets are touched only when their
 * value differs from what they show. Book progress is worked out anew from the pages, while runner
 * progress relies on a finish and a starting point remembered from earlier frames.
 */
#include "game/flow/PlayHUD.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/flow/MainGameManager.h"
#include "game/level/ActiveTree.h"
#include "game/level/BookLevel.h"
#include "game/level/FinishLine.h"
#include "game/level/PageTurn.h"
#include "game/level/RunnerLevel.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <string>

ENGINE_REGISTER_COMPONENT(PlayHUD, "PlayHUD");

namespace {
// A book page's fall turns it this far about its hinge.
constexpr float kBookPageTurn = 135.0f;
} // namespace

void PlayHUD::Reflect(engine::TypeBuilder<PlayHUD>& type) {
    type.Field(ENGINE_FIELD(m_root))
        .Field(ENGINE_FIELD(m_levelTxt))
        .Field(ENGINE_FIELD(m_progressFill))
        .Field(ENGINE_FIELD(m_stickBase))
        .Field(ENGINE_FIELD(m_stickKnob))
        .Field(ENGINE_FIELD(m_stickReach));
}

// The falling index doubles as the count of landed pages. With 8 pages, index 2 and that page
// turned 67.5 of 135 degrees, the result is (2 + 0.5) / 8 = 0.3125.
float PlayHUD::BookProgress(const BookLevel& level) {
    const auto& pages = level.Pages();
    if (pages.empty()) {
        return 0.0f;
    }
    const std::int32_t fallen = level.CurrentFallingIndex();
    float part = 0.0f;
    // An index of -1 or one equal to the page count has no page to measure; part stays 0 and the
    // last clamp gives 0 or 1.
    if (fallen >= 0 && static_cast<std::size_t>(fallen) < pages.size() &&
        pages[static_cast<std::size_t>(fallen)]) {
        part = std::clamp(PageTurnDegrees(pages[static_cast<std::size_t>(fallen)]->GetTransform()) /
                              kBookPageTurn,
                          0.0f, 1.0f);
    }
    return std::clamp((static_cast<float>(fallen) + part) / static_cast<float>(pages.size()), 0.0f, 1.0f);
}

// The manager is used unchecked, so call this only once it is known to exist, as OnLateUpdate
// does.
float PlayHUD::RunnerProgress() {
    const MainGameManager* manager = MainGameManager::Instance();
    const RunnerLevel* level = manager->CurrentRunnerLevel();
    if (level == nullptr || !manager->m_player) {
        return 0.0f;
    }
    // The tree is searched until a finish line turns up, then its transform is kept.
    if (!m_finish) {
        const auto lines = ActiveTree<FinishLine>(level->GetGameObject());
        if (lines.empty()) {
            return 0.0f;
        }
        m_finish = lines.front()->GetTransform();
    }
    const float z = manager->m_player->GetTransform().Position().z;
    // The first position seen with a finish known becomes the zero of the bar, normally while the
    // level still waits for its tap.
    if (!m_runStartKnown) {
        m_runStartZ = z;
        m_runStartKnown = true;
    }
    const float span = m_finish->Position().z - m_runStartZ;
    // From z 10 to a finish at 110, a player at 35 is at 0.25. A finish not ahead in z gives 0,
    // which also avoids dividing by zero.
    return span > 0.0f ? std::clamp((z - m_runStartZ) / span, 0.0f, 1.0f) : 0.0f;
}

void PlayHUD::OnLateUpdate() {
    const MainGameManager* manager = MainGameManager::Instance();
    if (manager == nullptr) {
        return;
    }
    using State = MainGameManager::GAME_STATE;
    const bool book = manager->m_controllerType == Player::ControllerType::JoyStick;
    // The pending opening hides the HUD for a book alone: a runner keeps that flag set until its
    // first tap, yet shows the HUD while waiting.
    const bool visible = manager->InGameState(State::PLAYING) ||
                         (manager->InGameState(State::INIT) && !(book && manager->ShowOpeningPending()));
    if (m_root && m_root->ActiveSelf() != visible) {
        m_root->SetActive(visible);
    }
    // The starting value of -1 makes the first built level write its text.
    if (manager->BuiltLevel() != m_shownLevel) {
        m_shownLevel = manager->BuiltLevel();
        if (m_levelTxt) {
            m_levelTxt->SetText("Level " + std::to_string(m_shownLevel));
        }
    }
    // After a win or a defeat the bar keeps its last value.
    if (manager->InGameState(State::PLAYING) || manager->InGameState(State::INIT)) {
        const BookLevel* level = manager->CurrentBookLevel();
        m_progress = book ? (level != nullptr ? BookProgress(*level) : 0.0f) : RunnerProgress();
    }
    if (m_progressFill && m_progressFill->FillAmount() != m_progress) {
        m_progressFill->SetFillAmount(m_progress);
    }
    // Called with false as well, since that is what hides the stick.
    ShowStick(book && manager->InGameState(State::PLAYING) && engine::Input::PointerHeld());
}

void PlayHUD::ShowStick(bool steering) {
    const PlayerController* steer = PlayerController::Instance();
    // Past this line a true steering implies a non-null steer, which the anchor below relies on.
    steering = steering && steer != nullptr && steer->Enabled();
    for (const auto* part : {&m_stickBase, &m_stickKnob}) {
        if (*part && (*part)->GetGameObject().ActiveSelf() != steering) {
            (*part)->GetGameObject().SetActive(steering);
        }
    }
    const engine::ui::Canvas* canvas = GetGameObject().GetWorld().FindFirst<engine::ui::Canvas>();
    // Written as a negated test so that a NaN scale is turned away along with zero and negative
    // ones.
    if (!steering || canvas == nullptr || !(canvas->ScaleFactor() > 0.0f)) {
        return;
    }
    // The pointer and the anchor are in the screen's pixels; the canvas counts its own units.
    const float toCanvas = 1.0f / canvas->ScaleFactor();
    const glm::vec2 anchor = steer->m_initMousePos * toCanvas;
    glm::vec2 knob = engine::Input::PointerPosition() * toCanvas - anchor;
    // With a reach of 110, an offset of (165, 220) is 275 long and shrinks by 0.4 to (66, 88),
    // keeping its direction.
    if (glm::length(knob) > m_stickReach) {
        knob *= m_stickReach / glm::length(knob);
    }
    if (m_stickBase) {
        m_stickBase->SetAnchoredPosition(anchor);
    }
    if (m_stickKnob) {
        // Base and knob are placed from the same corner, so the knob needs the anchor added to its
        // offset.
        m_stickKnob->SetAnchoredPosition(anchor + knob);
    }
}
