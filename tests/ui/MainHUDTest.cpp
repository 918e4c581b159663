/*
 * Plays the HUD's countdown, freeze sign and money pulse and reads text, visibility and scale from
 * the window's parts. SetUp shows a new HUD for each test. The countdown runs in eighth-second
 * steps, while the pulse is stepped at 60 frames a second, because it is too short to sample its
 * peak otherwise.
 */
#include "ui/MainHUD.h"

#include "engine/ui/Text.h"
#include "tests/ui/WindowFixture.h"

#include <gtest/gtest.h>

namespace {

class HUD : public topple::test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        hud = manager->ShowUI<MainHUD>("MainHUD");
        ASSERT_NE(hud, nullptr);
    }
    std::string Count() const { return Part(*hud, "Count").GetComponent<engine::ui::Text>()->GetText(); }
    float Scale(const std::string& path) const { return Part(*hud, path).LocalScale().x; }

    MainHUD* hud = nullptr;
};

TEST_F(HUD, TheCountdownShowsItsStepsBackwardsAndPopsEachIn) {
    EXPECT_FALSE(Active(*hud, "Count"));
    EXPECT_FALSE(Active(*hud, "Freeze"));
    // Counts 1 to 3 come out as 4 minus the count, so 1 shows "3". Numbers outside that range are
    // shown as they are.
    const std::pair<int, const char*> steps[] = {{1, "3"}, {2, "2"}, {3, "1"},
                                                 {0, "0"}, {7, "7"}, {-1, "-1"}};
    for (const auto& [count, shown] : steps) {
        hud->ShowCount(count);
        EXPECT_EQ(Count(), shown) << count;
        // The previous round ended at scale 1, so a zero here means that the pop starts over on
        // each call.
        EXPECT_EQ(Scale("Count"), 0.0f);
        Run(0.125f);
        EXPECT_GT(Scale("Count"), 0.5f) << "popping in";
        Run(0.375f);
        EXPECT_EQ(Scale("Count"), 1.0f);
    }
    hud->ShowFreeze();
    EXPECT_FALSE(Active(*hud, "Count"));
    EXPECT_TRUE(Active(*hud, "Freeze"));
    // The two signs exclude each other in both directions.
    hud->ShowCount(1);
    EXPECT_TRUE(Active(*hud, "Count"));
    EXPECT_FALSE(Active(*hud, "Freeze"));
}

TEST_F(HUD, TheMoneyPulseRestartsAndNeverGrowsPastATenth) {
    hud->UpdateCoinTxt(120);
    EXPECT_EQ(Part(*hud, "Money/MoneyText").GetComponent<engine::ui::Text>()->GetText(), "120");
    EXPECT_EQ(hud->GetMoneyRoot(), &Part(*hud, "Money/MoneyText"));
    float largest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        hud->PlayMoneyFlyAnim();
        EXPECT_EQ(Scale("Money"), 1.0f);
        // Six frames are 0.1 s, half of a 0.2 s pulse, so the next call lands near the peak. If a
        // restart kept the current scale, the growth would add up past 1.1 over the four rounds.
        for (int frame = 0; frame < 6; ++frame) {
            world.Step(1.0f / 60);
            largest = std::max(largest, Scale("Money"));
        }
    }
    EXPECT_LE(largest, 1.1f + 1e-5f);
    EXPECT_GT(largest, 1.05f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(Scale("Money"), 1.0f) << "grown and shrunk back within 0.2 s";
    EXPECT_FALSE(hud->OnPlayerCoinChange(std::any(5)).has_value());
}

} // namespace
