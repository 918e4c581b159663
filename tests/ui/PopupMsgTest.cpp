/*
 * Follows a popup message through its whole life: it rises for 0.8 s, then fades where it stopped,
 * and its window closes 1.8 s after Play. The tests sample moments on either side of those limits,
 * and also restart or destroy the popup on the way.
 */
#include "ui/PopupMsg.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/ui/WindowFixture.h"
#include "ui/UIConsts.h"

#include <gtest/gtest.h>

namespace {

class Popup : public topple::test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        popup = manager->ShowUI<PopupMsg>(UIConsts::PopupMsg);
        ASSERT_NE(popup, nullptr);
        // Taken before any Play, since the message moves from here.
        start = Part(*popup, "Message").LocalPosition().y;
    }
    float Y() const { return Part(*popup, "Message").LocalPosition().y; }
    float Opacity() const { return Part(*popup, "Message").GetComponent<engine::ui::CanvasGroup>()->Alpha(); }

    PopupMsg* popup = nullptr;
    float start = 0.0f;
};

TEST_F(Popup, AMessageRisesFadesAndClosesItsWindow) {
    popup->Play("Nice!");
    EXPECT_EQ(Part(*popup, "Message").GetComponent<engine::ui::Text>()->GetText(), "Nice!");
    Run(0.75f);
    EXPECT_EQ(Opacity(), 1.0f);
    // Now at 0.875 s, just past the end of the rise.
    Run(0.125f);
    EXPECT_FLOAT_EQ(Y(), start + 200) << "risen in 0.8 s";
    Run(0.5f);
    EXPECT_GT(Opacity(), 0.0f);
    EXPECT_LT(Opacity(), 1.0f);
    EXPECT_FLOAT_EQ(Y(), start + 200) << "fades where it stopped";
    EXPECT_TRUE(popup->Actived());
    Run(0.5f);
    EXPECT_EQ(Opacity(), 0.0f);
    EXPECT_FALSE(popup->Actived()) << "closed 1.8 s in";
}

TEST_F(Popup, ANewMessageRestartsAndTheEarlierOneNeverCloses) {
    popup->Play("First");
    Run(1.25f); // fading
    popup->Play("Second");
    EXPECT_EQ(Opacity(), 1.0f);
    EXPECT_EQ(Y(), start);
    // The first message would have closed 0.55 s into this stretch, as it had already run 1.25 s
    // of its 1.8.
    Run(1.0f); // past the moment the first message would have closed
    EXPECT_TRUE(popup->Actived());
    Run(0.875f);
    EXPECT_FALSE(popup->Actived());
}

TEST_F(Popup, APopupDestroyedMidWayNeitherFadesNorCloses) {
    popup->Play("Gone soon");
    Run(0.5f);
    world.Destroy(popup->GetGameObject());
    // Runs to 3 s in total, well past the closing time, so a close still pending would show up in
    // the log.
    Run(2.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "no close of a window that is gone";
}

} // namespace
