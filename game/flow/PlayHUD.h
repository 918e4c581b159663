// The heads-up line during play: the level number and a slim bar of how far the level has come
// (pages fallen out of the level's pages, or the run's distance to the finish).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

#include <cstdint>

class BookLevel;

// Reads the game manager every frame and changes nothing of the game. Shown (m_root active) while
// a level waits for its start tap after the book has opened, and while it is played; hidden on the
// closed book and under the result screen. While the avatar is steered by a drag, the joystick's
// base sits where the drag is anchored and its knob under the finger, no further out than the
// base's rim.
class PlayHUD : public UIWindow {
public:
    engine::Handle<engine::GameObject> m_root;
    engine::Handle<engine::ui::Text> m_levelTxt;
    engine::Handle<engine::ui::Image> m_progressFill;
    // Children of the window anchored at its lower left corner.
    engine::Handle<engine::ui::RectTransform> m_stickBase;
    engine::Handle<engine::ui::RectTransform> m_stickKnob;
    float m_stickReach = 110.0f;

    // The part of a book level done: landed pages plus the falling page's part of its turn, over
    // the level's pages.
    static float BookProgress(const BookLevel& level);
    float Progress() const { return m_progress; }

    void OnLateUpdate() override;

    static void Reflect(engine::TypeBuilder<PlayHUD>& type);

private:
    float RunnerProgress();
    void ShowStick(bool steering);

    engine::Handle<engine::Transform> m_finish;
    float m_runStartZ = 0.0f;
    bool m_runStartKnown = false;
    std::int32_t m_shownLevel = -1;
    float m_progress = 0.0f;
};
