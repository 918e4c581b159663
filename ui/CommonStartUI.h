// The start overlay: a hint of the level's gesture and a tap area whose first tap starts the level.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

enum CommonStartUIType : std::int32_t {
    JoyStick = 0,
    Slide = 1,
    Tap = 2,
    DragAndRelease = 3,
};

// The joystick hand loops along its way points, the slide finger swings between two markers, the
// tap hint has no animation of its own, and the drag-and-release hand travels its way points,
// grows and fades, pauses and travels again until the overlay is dismissed. A tap (the template
// binds the tap area's button to OnTap) dismisses the overlay and sends the start event once.
class CommonStartUI : public UIWindow {
public:
    void Init(CommonStartUIType uiType);
    void OnTap();
    // The level's goal in a line or two above the hint; an empty text hides it. The tap hides it too.
    void SetGoal(const std::string& goal);
    // Dismisses the hints: the same step the tap runs.
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<CommonStartUI>& type);

private:
    void PlayJoyStickHint();
    void PlaySlideHint();
    void PlayDragAndReleasePass();
    void OnDragAndReleaseArrived();
    void Dismiss();

    engine::Handle<engine::Transform> m_joytickHandImg;
    std::vector<engine::Handle<engine::Transform>> m_joyStickMovePaths;
    engine::Handle<engine::Transform> m_slidefinger;
    engine::Handle<engine::Transform> m_slidefingerInitPos;
    engine::Handle<engine::Transform> m_slidefingerTarget;
    engine::Handle<engine::Transform> m_dragAndReleaseHandRoot;
    engine::Handle<engine::ui::Image> m_dragAndReleaseHandImg;
    std::vector<engine::Handle<engine::Transform>> m_dragAndReleaseMovePaths;
    engine::Handle<engine::GameObject> m_joyStickRoot;
    engine::Handle<engine::GameObject> m_slideRoot;
    engine::Handle<engine::GameObject> m_tapRoot;
    engine::Handle<engine::GameObject> m_dragAndReeleaseRoot;
    engine::Handle<engine::GameObject> m_tapStartArea;
    engine::Handle<engine::ui::Text> m_goalTxt;
    std::vector<glm::vec3> m_dragAndReleasePaths;
    bool m_isDisable = false;
};
