// A one-line message that rises, fades out and hides its window.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

#include <string>

// A message rises 200 units in 0.8 s at full opacity, then fades where it stopped in 1 s and
// closes the window. A new message restarts from the start; the earlier one's steps never run.
class PopupMsg : public UIWindow {
public:
    // Records the window's place, hides it, and keeps the text's height as the start height.
    void OnCreate() override;
    void OnDestroy() override;
    void Play(const std::string& txt);

    static void Reflect(engine::TypeBuilder<PopupMsg>& type);

private:
    void Fade();

    engine::Handle<engine::ui::Text> m_msgTxt;
    engine::Handle<engine::ui::CanvasGroup> m_msgRoot;
    float m_msgInitY = 0.0f;
};
