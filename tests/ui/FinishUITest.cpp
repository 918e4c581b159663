/*
 * Plays the finish window through a defeat, a win and a second start, checking its state at exact
 * frames. Each test calls Init, which sets picture, title and coin text at once, then steps the
 * world with Run so that the panel's drop and the coin count can advance. The helpers read the
 * live parts of the window by path, so a renamed part in the template fails here. The continue
 * button's message is read back from the fixture's record, where its payload is a bool that is
 * true for a win.
 */
#include "ui/FinishUI.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/WindowFixture.h"
#include "ui/UIConsts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FinishScreen : public topple::test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Record(UIConsts::MainGame_OnNextLevelClick);
        // The pointer is kept for the whole test and used again after CloseUI, which relies on
        // closing to hide the window and not destroy it.
        finish = manager->ShowUI<FinishUI>("FinishUI");
        ASSERT_NE(finish, nullptr);
    }

    std::string Title() const {
        return Part(*finish, "Panel/Title").GetComponent<engine::ui::Text>()->GetText();
    }
    std::string Coins() const {
        return Part(*finish, "Panel/Coins/CoinText").GetComponent<engine::ui::Text>()->GetText();
    }
    std::string Picture() const {
        return Part(*finish, "Panel").GetComponent<engine::ui::Image>()->SpriteName();
    }
    bool ContinueActive() const { return Active(*finish, "Panel/Continue"); }
    bool EffectActive() const { return Active(*finish, "Panel/Victory"); }
    void ClickContinue() { Part(*finish, "Panel/Continue").GetComponent<engine::ui::Button>()->Click(); }

    FinishUI* finish = nullptr;
};

TEST_F(FinishScreen, ADefeatDropsThePanelThenOffersTheButton) {
    finish->Init(false, 0);
    EXPECT_EQ(Picture(), "PanelLose");
    EXPECT_EQ(Title(), "So close...");
    EXPECT_EQ(Coins(), "0");
    EXPECT_EQ(Part(*finish, "Panel").LocalPosition().y, 1500.0f);
    EXPECT_FALSE(ContinueActive());
    // Three steps of 0.125 s, one short of the landing; the next single step reaches 0.5 s.
    Run(0.375f);
    EXPECT_FALSE(ContinueActive());
    Run(0.125f);
    EXPECT_TRUE(ContinueActive()) << "active once the panel has landed, 0.5 s in";
    EXPECT_EQ(Part(*finish, "Panel").LocalPosition().y, Part(*finish, "PanelRest").LocalPosition().y);
    Run(2.0f);
    EXPECT_FALSE(EffectActive());

    ClickContinue();
    EXPECT_FALSE(ContinueActive());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(std::any_cast<bool>(sent[0].payload));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(FinishScreen, AWinCountsTheCoinsUpFastAtFirstAndSlowAtTheEnd) {
    finish->Init(true, 25);
    EXPECT_EQ(Picture(), "PanelWin");
    EXPECT_EQ(Title(), "You Win");
    Run(0.5f);
    EXPECT_TRUE(EffectActive());
    EXPECT_TRUE(ContinueActive()) << "at the start of the count, not after it";
    EXPECT_EQ(Coins(), "0");
    Run(0.25f);
    const int quarter = std::stoi(Coins());
    // Two of the count's eight frames have passed. A steady count would show 25 * 2 / 8 = 6, so
    // asking for more than 8 leaves a margin over it.
    EXPECT_GT(quarter, 25 / 4 + 2) << "an ease-out count is ahead of a steady one";
    EXPECT_LT(quarter, 25);
    Run(0.75f);
    EXPECT_EQ(Coins(), "25");
    const auto& asked =
        dynamic_cast<engine::SilentAudio&>(world.GetSystem<engine::AudioSystem>().Backend()).Requests();
    const auto ticks =
        std::count_if(asked.begin(), asked.end(), [](const auto& r) { return r.name == "CoinTick"; });
    EXPECT_GE(ticks, 6) << "a tick on each of the count's eight frames that shows a new number";
    EXPECT_LE(ticks, 8);
    EXPECT_GT(asked.back().pitch, asked.front().pitch) << "rising";

    ClickContinue();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(sent[0].payload));
}

TEST_F(FinishScreen, HidingKeepsTheCountGoingAndANewInitStartsAfresh) {
    finish->Init(true, 0);
    Run(0.5f);
    EXPECT_TRUE(EffectActive());
    EXPECT_EQ(Coins(), "0") << "a win of no coins stays at 0";

    finish->Init(true, 40);
    // The drop takes 0.5 s and the count has run 0.25 s of its 1 s, so the 1 s spent hidden is
    // more than the 0.75 s it still needs.
    Run(0.75f);
    manager->CloseUI("FinishUI");
    Run(1.0f);
    EXPECT_EQ(Coins(), "40") << "the count went on while hidden";

    manager->ShowUI<FinishUI>("FinishUI");
    finish->Init(true, 40);
    Run(0.75f); // the panel has landed and the new count is a quarter in
    finish->Init(false, 0);
    EXPECT_EQ(Coins(), "0");
    EXPECT_FALSE(EffectActive());
    EXPECT_FALSE(ContinueActive());
    // Long enough for the new drop to end and for the rest of the interrupted count to show itself
    // if it were still running.
    Run(2.0f);
    EXPECT_EQ(Coins(), "0") << "the count of the earlier Init does not run on";
    EXPECT_FALSE(EffectActive());
    EXPECT_TRUE(ContinueActive());
}

} // namespace
