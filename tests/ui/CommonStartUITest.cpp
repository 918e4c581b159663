/*
 * Drives the start overlay through simulated time and taps. Init shows the root of one hint,
 * starts its movement if it has one, and arms the tap area; a tap hides the hint and sends the
 * start event once. The tests read the result from outside: which roots are active, how many
 * tweens play on the hint parts, and where those parts stand after Run. The drag hint needs the
 * closest timing, since its pass is followed by a pause and a replay that can still be pending
 * when a tap or a destroy arrives.
 */
#include "ui/CommonStartUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "tests/ui/WindowFixture.h"
#include "ui/UIConsts.h"

#include <gtest/gtest.h>

namespace {

using engine::Tweens;

class StartOverlay : public topple::test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Recording starts before the window is shown, so an event sent while it opens would be
        // counted too.
        Record(UIConsts::ON_TAP_COMMON_START_UI);
        overlay = manager->ShowUI<CommonStartUI>("CommonStartUI");
        ASSERT_NE(overlay, nullptr);
    }

    std::vector<bool> Roots() const {
        return {Active(*overlay, "JoyStickRoot"), Active(*overlay, "SlideRoot"), Active(*overlay, "TapRoot"),
                Active(*overlay, "DragAndReleaseRoot")};
    }
    int HintTweens() const {
        return Tweens::PlayingCount(Part(*overlay, "JoyStickRoot/Hand")) +
               Tweens::PlayingCount(Part(*overlay, "SlideRoot/Finger")) +
               Tweens::PlayingCount(Part(*overlay, "DragAndReleaseRoot/HandRoot")) +
               Tweens::PlayingCount(*Hand());
    }
    engine::ui::Image* Hand() const {
        return Part(*overlay, "DragAndReleaseRoot/HandRoot/Hand").GetComponent<engine::ui::Image>();
    }
    glm::vec3 World(const std::string& path) const { return Part(*overlay, path).Position(); }

    CommonStartUI* overlay = nullptr;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
}

TEST_F(StartOverlay, InitShowsOneHintAndTheTapArea) {
    struct Case {
        int type;
        std::vector<bool> roots;
        int tweens;
    };
    const Case cases[] = {
        {JoyStick, {true, false, false, false}, 1}, {Slide, {false, true, false, false}, 1},
        {Tap, {false, false, true, false}, 0},      {DragAndRelease, {false, false, false, true}, 1},
        {7, {false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        // No time passes between cases, so a tween left from the last one would be counted: after
        // DragAndRelease, type 7 still expects 0. The first call comes before any Init and has to
        // work too.
        overlay->OnTap();
        overlay->Init(static_cast<CommonStartUIType>(c.type));
        EXPECT_EQ(Roots(), c.roots) << "type " << c.type;
        EXPECT_TRUE(Active(*overlay, "TapStartArea")) << "type " << c.type;
        EXPECT_EQ(HintTweens(), c.tweens) << "type " << c.type;
    }
}

TEST_F(StartOverlay, TheJoystickHandLoopsItsWayPointsWithoutStacking) {
    overlay->Init(JoyStick);
    overlay->Init(JoyStick);
    EXPECT_EQ(Tweens::PlayingCount(Part(*overlay, "JoyStickRoot/Hand")), 1);
    // Four equal legs in 2 s, eased out by the project's default: half the time covers three legs.
    Run(1.0f);
    // A quadratic ease-out at half time gives 1 - 0.5² = 0.75, and 0.75 of four legs is the end of
    // the third, at Point4.
    ExpectNear(World("JoyStickRoot/Hand"), World("JoyStickRoot/Point4"), "half the time");
    Run(4.0f);
    ExpectNear(World("JoyStickRoot/Hand"), World("JoyStickRoot/Point4"), "the same, two loops on");
}

TEST_F(StartOverlay, TheSlideFingerSwingsBetweenItsMarkers) {
    // Moved away first, so that finding it at FingerStart proves Init put it there.
    Part(*overlay, "SlideRoot/Finger").SetLocalPosition({0, 0, 0});
    overlay->Init(Slide);
    ExpectNear(World("SlideRoot/Finger"), World("SlideRoot/FingerStart"), "starts at its marker");
    Run(2.0f);
    EXPECT_NEAR(World("SlideRoot/Finger").x, World("SlideRoot/FingerEnd").x, 1e-2f);
    Run(2.0f);
    EXPECT_NEAR(World("SlideRoot/Finger").x, World("SlideRoot/FingerStart").x, 1e-2f) << "and back";
}

TEST_F(StartOverlay, TheDragHandTravelsGrowsFadesPausesAndTravelsAgain) {
    const glm::vec3 first = World("DragAndReleaseRoot/Point1");
    const glm::vec3 last = World("DragAndReleaseRoot/Point3");
    overlay->Init(DragAndRelease);
    ExpectNear(World("DragAndReleaseRoot/HandRoot"), first, "starts at the first marker");
    Run(1.5f);
    ExpectNear(World("DragAndReleaseRoot/HandRoot"), last, "travelled in 1.5 s");
    EXPECT_EQ(Hand()->Alpha(), 1.0f);
    // 1.5 + 0.625 = 2.125 s falls after the fade and before the replay at 2.3 s.
    Run(0.625f);
    EXPECT_EQ(Hand()->Alpha(), 0.0f);
    EXPECT_NEAR(Hand()->GetTransform().LocalScale().x, 1.1f, 1e-5f);
    Run(0.25f); // 2.375 s: the next pass began at 2.3 s
    EXPECT_EQ(Hand()->Alpha(), 1.0f);
    EXPECT_EQ(Hand()->GetTransform().LocalScale().x, 1.0f);

    // Markers that moved after the first Init: the path is the one captured then, the start is
    // the first marker's place now.
    Part(*overlay, "DragAndReleaseRoot/Point1").SetPosition(first + glm::vec3(100, 0, 0));
    Part(*overlay, "DragAndReleaseRoot/Point3").SetPosition(last + glm::vec3(100, 0, 0));
    // This Init lands 0.075 s into the second pass, so it has to replace a movement that is still
    // running.
    overlay->Init(DragAndRelease);
    ExpectNear(World("DragAndReleaseRoot/HandRoot"), first + glm::vec3(100, 0, 0),
               "jumps to the moved marker");
    Run(1.5f);
    ExpectNear(World("DragAndReleaseRoot/HandRoot"), last, "ends where the captured path ends");
}

TEST_F(StartOverlay, ATapInThePauseLetsOneMorePassRunAndThenStops) {
    overlay->Init(DragAndRelease);
    Run(1.75f); // in the pause after the first pass
    // The waiting replay outlives the tap: a pass runs from 2.3 to 3.8 s with its root hidden, and
    // the checks below look at 2.375 and 3.875 s.
    overlay->OnTap();
    EXPECT_EQ(Roots(), std::vector<bool>(4, false));
    Run(0.625f); // the pending replay started a pass at 2.3 s
    EXPECT_EQ(Hand()->Alpha(), 1.0f);
    EXPECT_EQ(Tweens::PlayingCount(Part(*overlay, "DragAndReleaseRoot/HandRoot")), 1);
    Run(1.5f);
    EXPECT_EQ(Tweens::PlayingCount(Part(*overlay, "DragAndReleaseRoot/HandRoot")), 0);
    Run(3.0f);
    // At 6.875 s a hint that went on repeating would be 2.275 s into its third pass and faded to
    // 0.
    EXPECT_EQ(Hand()->Alpha(), 1.0f) << "no fade and no further pass";
    EXPECT_EQ(HintTweens(), 0);
}

TEST_F(StartOverlay, OneTapSendsTheStartEventOnce) {
    overlay->Init(Tap);
    Run(0.25f);
    TapScreen({540, 960});
    EXPECT_EQ(SentCount(UIConsts::ON_TAP_COMMON_START_UI), 1);
    EXPECT_FALSE(Active(*overlay, "TapStartArea"));
    EXPECT_EQ(Roots(), std::vector<bool>(4, false));
    EXPECT_TRUE(overlay->Actived()) << "the overlay stays a shown window";
    // These two taps fall on an overlay whose tap area is hidden, so the count must stay at 1.
    TapScreen({540, 960});
    TapScreen({100, 200});
    EXPECT_EQ(SentCount(UIConsts::ON_TAP_COMMON_START_UI), 1);

    overlay->Init(JoyStick);
    TapScreen({540, 300});
    EXPECT_EQ(SentCount(UIConsts::ON_TAP_COMMON_START_UI), 2) << "the next Init arms it again";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(StartOverlay, AnOverlayDestroyedInThePauseCallsNothingLater) {
    overlay->Init(DragAndRelease);
    Run(1.75f); // the replay waits for 0.55 s more
    // The overlay pointer must not be used from here on, so the rest asks the log and the manager.
    // The replay would have fired within the next Run.
    world.Destroy(overlay->GetGameObject());
    Run(2.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // The manager's cached window is gone with it; asking again loads a fresh one.
    UIWindow* fresh = manager->GetUI("CommonStartUI");
    ASSERT_NE(fresh, nullptr);
    // GetUI loads the window without showing it.
    EXPECT_FALSE(fresh->Actived());
}

} // namespace
