// A progress bar from the current level number to the next one, with a marker that rides on it
// and shows the percentage.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

#include <cstdint>

// The marker sits at m_progressBarImgWidth times the progress, less 140, along the bar's local x,
// and shows only for progress above 0.05 and below 1.
class LevelProgressUI : public UIWindow {
public:
    // Sets the two numbers, empties the bar and hides it until PlayAnim.
    void Init(int previousLevel, int nextLevel);
    // Slides the bar in from 500 above its resting height.
    void PlayAnim();
    void UpdateProgress(float amount);
    void VisibleGotImg(bool visible);

    static void Reflect(engine::TypeBuilder<LevelProgressUI>& type);

private:
    engine::Handle<engine::Transform> m_root;
    engine::Handle<engine::ui::Text> m_previousLevelTxt;
    engine::Handle<engine::ui::Text> m_nextLevelTxt;
    engine::Handle<engine::ui::Image> m_progressBar;
    engine::Handle<engine::ui::Image> m_nextLevelReachImg;
    engine::Handle<engine::Transform> m_progressIconRoot;
    engine::Handle<engine::ui::Text> m_progressTxt;
    engine::Handle<engine::Transform> m_initBarPos;
    std::int32_t m_progressBarImgWidth = 300;
};
