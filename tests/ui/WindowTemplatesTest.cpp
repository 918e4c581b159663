/*
 * Shows the game's real window templates one after another and measures them against the layout
 * rules for a portrait screen. The test hands Check a window's name and a function that fills the
 * window with typical content; Check shows the window, lets its animations settle, inspects
 * pictures, texts and buttons, and closes it again. The manager reuses a loaded window, so
 * repeated checks of one name work on the same object.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/WindowFixture.h"
#include "ui/CommonStartUI.h"
#include "ui/FinishUI.h"
#include "ui/LevelProgressUI.h"
#include "ui/MainHUD.h"
#include "ui/PopupMsg.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each window shown at rest on the reference screen: every sprite it names is in its atlas, its
// texts are at least 40 units high and inside the safe margins (48 at the sides, 96 at the top
// and bottom), and its buttons are at least 160 tall and in the lower half.
class WindowTemplates : public topple::test::WindowFixture {
protected:
    void Check(const std::string& name, const std::function<void(UIWindow&)>& rest) {
        SCOPED_TRACE(name);
        UIWindow* window = manager->ShowUI<UIWindow>(name);
        ASSERT_NE(window, nullptr);
        rest(*window);
        // Long enough for the animations to come to rest, yet short of the 1.8 s after which a
        // popup closes itself.
        Run(1.0f);
        // Hidden pictures are included, because a missing sprite would otherwise go unseen until
        // the picture is switched on. The texts and buttons below are limited to active ones.
        for (auto* image : window->GetComponentsInChildren<engine::ui::Image>(true)) {
            if (!image->SpriteName().empty()) {
                EXPECT_NE(image->GetSprite(), nullptr) << image->SpriteName();
            }
        }
        for (auto* text : window->GetComponentsInChildren<engine::ui::Text>()) {
            EXPECT_GE(text->FontSize(), 40.0f) << text->GetGameObject().Name();
            if (!text->GetText().empty()) {
                ExpectSafe(*text->Rect(), text->GetTransform().Path());
            }
        }
        for (auto* button : window->GetComponentsInChildren<engine::ui::Button>()) {
            const auto corners =
                static_cast<engine::ui::RectTransform&>(button->GetTransform()).WorldCorners();
            // Corner 0 is the lower left, 1 the upper left and 2 the upper right, with y growing
            // upwards. Half of the 1920 high screen is 960, so a centre at or below that is in the
            // lower half.
            EXPECT_GE(corners[1].y - corners[0].y, 160.0f) << button->GetTransform().Path();
            EXPECT_LE((corners[1].y + corners[0].y) / 2, 960.0f) << button->GetTransform().Path();
        }
        // The log covers the whole test, so an error from one window also fails the windows
        // checked after it.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        manager->CloseUI(name);
    }
    static void ExpectSafe(const engine::ui::RectTransform& rect, const std::string& what) {
        const auto corners = rect.WorldCorners();
        // The limits come from a 1080 by 1920 screen: 1080 - 48 = 1032 and 1920 - 96 = 1824. The
        // small tolerance absorbs float rounding in the corners.
        EXPECT_GE(corners[0].x, 48.0f - 1e-3f) << what;
        EXPECT_LE(corners[2].x, 1032.0f + 1e-3f) << what;
        EXPECT_GE(corners[0].y, 96.0f - 1e-3f) << what;
        EXPECT_LE(corners[2].y, 1824.0f + 1e-3f) << what;
    }
};

TEST_F(WindowTemplates, AreLaidOutForAPortraitPhone) {
    for (int type : {JoyStick, Slide, Tap, DragAndRelease}) {
        Check("CommonStartUI", [type](UIWindow& w) {
            static_cast<CommonStartUI&>(w).Init(static_cast<CommonStartUIType>(type));
        });
    }
    for (bool win : {true, false}) {
        Check("FinishUI", [win](UIWindow& w) { static_cast<FinishUI&>(w).Init(win, 25); });
    }
    Check("LevelProgressUI", [](UIWindow& w) {
        auto& bar = static_cast<LevelProgressUI&>(w);
        // Two-digit levels take more room than single digits, which puts the labels to a harder
        // test.
        bar.Init(12, 13);
        bar.PlayAnim();
        bar.UpdateProgress(0.5f);
        bar.VisibleGotImg(true);
    });
    Check("MainHUD", [](UIWindow& w) {
        static_cast<MainHUD&>(w).ShowCount(1);
        static_cast<MainHUD&>(w).UpdateCoinTxt(1234);
    });
    Check("PopupMsg", [](UIWindow& w) { static_cast<PopupMsg&>(w).Play("Level complete!"); });
}

} // namespace
