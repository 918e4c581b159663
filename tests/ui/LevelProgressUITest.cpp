/*
 * Drives the level progress window through its public calls and reads the results back from its
 * scene objects: texts, fill, marker and positions, all found by path. SetUp shows a window and
 * gives it levels 4 and 5, so a test starts from a bar that has not played. One test follows the
 * drop-in animation in eighth-second steps; the other feeds a table of progress values to a single
 * window and needs no time to pass.
 */
#include "ui/LevelProgressUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/WindowFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class ProgressBar : public topple::test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        bar = manager->ShowUI<LevelProgressUI>("LevelProgressUI");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use bar
        // without a null check.
        ASSERT_NE(bar, nullptr);
        bar->Init(4, 5);
    }
    engine::ui::Text& Label(const std::string& path) const {
        return *Part(*bar, path).GetComponent<engine::ui::Text>();
    }
    float Fill() const { return Part(*bar, "Bar/Fill").GetComponent<engine::ui::Image>()->FillAmount(); }

    LevelProgressUI* bar = nullptr;
};

TEST_F(ProgressBar, InitSetsTheNumbersAndHidesTheBarUntilItPlays) {
    EXPECT_EQ(Label("Bar/Previous/Number").GetText(), "4");
    EXPECT_EQ(Label("Bar/Next/Number").GetText(), "5");
    EXPECT_FALSE(Active(*bar, "Bar"));
    EXPECT_FALSE(Active(*bar, "Bar/MarkerTrack/Marker"));
    EXPECT_FALSE(Active(*bar, "Bar/Next/Reached"));
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Label("Bar/Next/Number").GetColor(),
              Part(*bar, "Bar/Fill").GetComponent<engine::ui::Image>()->GetColor());

    // BarRest is a separate object that marks where the bar comes to rest; Bar itself moves, so it
    // can't serve as the reference.
    const float rest = Part(*bar, "BarRest").LocalPosition().y;
    bar->PlayAnim();
    EXPECT_TRUE(Active(*bar, "Bar"));
    EXPECT_EQ(Part(*bar, "Bar").LocalPosition().y, rest + 500);
    // Two steps in, the bar is still dropping, so the second PlayAnim has to replace the running
    // tween. Two tweens on one object would fight over its position, hence the count of 1.
    Run(0.25f);
    bar->PlayAnim();
    EXPECT_EQ(Part(*bar, "Bar").LocalPosition().y, rest + 500) << "starts again from the top";
    EXPECT_EQ(engine::Tweens::PlayingCount(Part(*bar, "Bar")), 1);
    Run(0.625f);
    EXPECT_EQ(Part(*bar, "Bar").LocalPosition().y, rest);

    bar->VisibleGotImg(true);
    EXPECT_TRUE(Active(*bar, "Bar/Next/Reached"));
    EXPECT_EQ(Label("Bar/Next/Number").GetColor(), engine::Color::White());
}

TEST_F(ProgressBar, TheMarkerRidesOnTheBarBetweenItsEnds) {
    // The template's bar is 584 units long; the marker sits at 584 * progress - 140.
    struct Case {
        float amount;
        bool marker;
        const char* text;
    };
    // The rows run in order on one window. 99.9 percent is cut to 99, not rounded to 100, and the
    // rows without a marker still read 5% because the third row's text is left in place.
    const Case cases[] = {
        {0.5f, true, "50%"},  {0.999f, true, "99%"}, {0.051f, true, "5%"},
        {0.05f, false, "5%"}, {1.0f, false, "5%"},   {std::numeric_limits<float>::quiet_NaN(), false, "5%"},
    };
    for (const Case& c : cases) {
        bar->UpdateProgress(c.amount);
        // Active reads the object's own flag, so this holds whether or not the parent Bar is
        // shown.
        EXPECT_EQ(Active(*bar, "Bar/MarkerTrack/Marker"), c.marker) << c.amount;
        EXPECT_EQ(Label("Bar/MarkerTrack/Marker/Percent").GetText(), c.text) << c.amount;
        if (c.marker) {
            EXPECT_FLOAT_EQ(Part(*bar, "Bar/MarkerTrack/Marker").LocalPosition().x, 584 * c.amount - 140);
            EXPECT_FLOAT_EQ(Fill(), c.amount);
        }
    }
    EXPECT_EQ(Fill(), 0.0f) << "not a number fills nothing";
}

} // namespace
