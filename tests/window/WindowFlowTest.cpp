#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/render/RenderSystem.h"
#include "game/flow/Consts.h"
#include "game/flow/InitScene.h"
#include "game/flow/MainGameManager.h"
#include "tests/support/Fixtures.h"
#include "tests/support/FrameStep.h"
#include "tests/support/Pixels.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using topple::test::CountPixels;
using topple::test::Rgb;

using topple::test::kStep;

// The logo's orange letters.
bool LogoOrange(Rgb c) {
    return c.r > 200 && c.g > 70 && c.g < 180 && c.b < 110;
}
bool Black(Rgb c) {
    return c.r + c.g + c.b < 30;
}
// The book's blue cover.
bool CoverBlue(Rgb c) {
    return c.b > c.r + 50 && c.b > c.g + 10 && c.b > 100;
}
// Hint pictures and outlined text are white; the paper and the sky are warmer.
bool White(Rgb c) {
    return c.r > 240 && c.g > 240 && c.b > 240;
}
// The win panel's rim and its stars.
bool Gold(Rgb c) {
    return c.r > 220 && c.g > 170 && c.g < 225 && c.b < 110;
}
// The finish panel's title.
bool Ink(Rgb c) {
    return c.r < 60 && c.g < 70 && c.b < 80;
}

// Counts `test` over the rectangle [x0, x1) x [y0, y1) of the picture, rows from the top, on
// every `stride`th pixel of every `stride`th row.
int CountIn(const engine::Image& image, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test,
            int stride = 1) {
    int count = 0;
    for (int y = y0; y < y1; y += stride) {
        for (int x = x0; x < x1; x += stride) {
            const std::uint8_t* p = image.At(x, y);
            count += test({p[0], p[1], p[2]}) ? 1 : 0;
        }
    }
    return count;
}

// The game as the app plays it in a window: from the boot scene (or where a replay starts), at a
// fixed step, with HOME (and so the desktop folder) in a fresh folder.
class WindowFlow : public ::testing::Test {
protected:
    void SetUp() override { TOPPLE_REQUIRE_DISPLAY(m_display); }

    // `replay` names one under content/replays; empty plays without input.
    void Start(const std::string& replay) {
        std::unique_ptr<engine::Replay> input = std::make_unique<engine::Replay>();
        input->SetScreen({540, 960, 0.0f});
        if (!replay.empty()) {
            auto loaded = engine::Replay::Load(topple::test::ContentDir() / "replays" / (replay + ".json"));
            ASSERT_TRUE(loaded.replay) << loaded.error;
            input = std::move(loaded.replay);
        }
        for (const auto& [frame, events] : input->Frames()) {
            for (const engine::InputEvent& event : events) {
                if (event.type == engine::InputEvent::Type::PointerDown) {
                    m_lastPress = frame + 1;
                }
            }
        }
        const engine::ReplayStart start = input->Start();
        InitScene::SetTargetScene(start.mode == "runner" ? Consts::Scene::RunnerMainGame
                                                         : Consts::Scene::MainGame);
        engine::WorldSettings settings;
        settings.contentDir = topple::test::ContentDir();
        settings.storeFile = m_home.Path() / "store.json";
        settings.seed = start.seed.value_or(1);
        m_world = std::make_unique<engine::World>(settings);
        m_frames = 0;
        for (const auto& [key, value] : start.store) {
            m_world->GetStore().SetInt(key, value);
        }
        ASSERT_TRUE(m_world->LoadSceneNow(start.scene.empty() ? "Boot" : start.scene));
        m_input = input.get();
        m_world->GetSystem<engine::InputSystem>().Attach(std::move(input));
    }

    // Plays frames without drawing them.
    void Skip(int frames) {
        m_world->Run(frames, kStep);
        m_frames += frames;
    }

    // Opens the window, then plays and draws `frames` frames, handing each one to `look` with
    // the number of frames played so far; `before` runs ahead of each frame.
    void Draw(int frames, const std::function<void(int, const engine::Image&)>& look,
              const std::function<void(int)>& before = nullptr) {
        std::string error;
        m_window = engine::GlfwPlatform::Open(engine::WindowSettings{}, error);
        ASSERT_NE(m_window, nullptr) << error;
        auto& render = m_world->GetSystem<engine::RenderSystem>();
        render.Attach(*m_window, topple::test::ContentDir());
        int drawn = 0;
        m_window->Run([&](float) {
            if (before) {
                before(m_frames + 1);
            }
            m_world->Step(kStep);
            render.FinishFrame();
            look(++m_frames, render.ReadFrame());
            return ++drawn < frames;
        });
    }

    topple::test::XvfbDisplay m_display;
    topple::test::TempFolder m_home;
    topple::test::ScopedEnv m_homeEnv{"HOME", m_home.Path().string()};
    topple::test::ScopedEnv m_config{"XDG_CONFIG_HOME", std::nullopt};
    // Declared before the world, which lets go of its window's resources first.
    std::unique_ptr<engine::GlfwPlatform> m_window;
    std::unique_ptr<engine::World> m_world;
    engine::Replay* m_input = nullptr;
    int m_frames = 0;
    // The frame in which the replay's last press comes (its events are polled from frame 1).
    int m_lastPress = 0;
};

// The boot shows the logo on its own background, covers it with black, and uncovers the game with
// the start overlay's hint; a space press there saves the screen to the desktop folder.
TEST_F(WindowFlow, TheBootShowsTheLogoThenFadesThroughBlackIntoTheGame) {
    Start("");
    constexpr int kPixels = 540 * 960;
    // Each frame is looked at on a grid of one pixel in four each way.
    constexpr int kSamples = kPixels / 16;
    const auto sampled = [](const engine::Image& picture, bool (*test)(Rgb)) {
        return CountIn(picture, 0, 0, 540, 960, test, 4);
    };
    constexpr int kPress = 170;
    int logoFrame = 0;
    int darkestFrame = 0;
    int darkest = 0;
    std::optional<engine::Image> logo;
    std::optional<engine::Image> game;
    Draw(
        175,
        [&](int frame, const engine::Image& picture) {
            ASSERT_EQ(picture.Width(), 540);
            if (logoFrame == 0 && sampled(picture, LogoOrange) > 3000 / 16) {
                logoFrame = frame;
            }
            // Fully faded in by now.
            if (frame == 40) {
                logo = picture;
            }
            if (const int dark = sampled(picture, Black); dark > darkest) {
                darkest = dark;
                darkestFrame = frame;
            }
            if (frame == kPress) {
                game = picture;
            }
        },
        [&](int frame) {
            if (frame == kPress) {
                m_input->Queue(engine::InputEvent::KeyDown(engine::Key::Space));
            }
        });
    ASSERT_TRUE(logo.has_value()) << "no frame showed the logo";
    ASSERT_TRUE(game.has_value());
    EXPECT_GT(logoFrame, 0);
    EXPECT_LT(logoFrame, 30);
    EXPECT_TRUE(topple::test::Near(topple::test::MeanColor(*logo, 0, 0, 540, 120), {253, 246, 227}, 6));
    // The word is outlined in ink and sits under the blue book.
    EXPECT_GT(CountIn(*logo, 0, 250, 540, 560, Ink), 6000);
    EXPECT_GT(CountIn(*logo, 0, 250, 540, 560, CoverBlue), 800);
    EXPECT_GT(darkestFrame, logoFrame + 60);
    EXPECT_LT(darkestFrame, kPress);
    EXPECT_GT(darkest, kSamples * 99 / 100);
    EXPECT_EQ(m_world->SceneName(), "MainGame");
    EXPECT_LT(CountPixels(*game, LogoOrange), 200);
    EXPECT_LT(CountPixels(*game, Black), kPixels / 100);
    EXPECT_GT(CountPixels(*game, CoverBlue), kPixels / 10);
    // The tap hint's hand and ring, and the white outlined words above them.
    EXPECT_GT(CountIn(*game, 150, 720, 390, 900, White), 2000);
    EXPECT_GT(CountIn(*game, 100, 660, 440, 720, White), 1500);

    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_home.Path())) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        ++shots;
        EXPECT_EQ(entry.path().filename().string().rfind("Topple_", 0), 0u) << entry.path();
        std::string error;
        const std::optional<engine::Image> shot = engine::Image::Load(entry.path(), error);
        ASSERT_TRUE(shot.has_value()) << error;
        EXPECT_EQ(shot->Width(), 540);
        EXPECT_EQ(shot->Height(), 960);
        EXPECT_GT(CountIn(*shot, 150, 720, 390, 900, White), 2000);
    }
    EXPECT_EQ(shots, 1);
}

// Just before the replay presses the finish screen's continue button, the panel is at rest above the
// middle with its title: gold with stars after a win, without them after a defeat.
TEST_F(WindowFlow, TheFinishPanelIsOnScreenAfterAReplaysResult) {
    struct Case {
        const char* replay;
        bool won;
    };
    for (const Case& c : {Case{"book_1", true}, Case{"book_lose", false}}) {
        SCOPED_TRACE(c.replay);
        Start(c.replay);
        Skip(m_lastPress - 12);
        std::optional<engine::Image> last;
        Draw(10, [&](int, const engine::Image& picture) { last = picture; });
        ASSERT_TRUE(last.has_value());
        // The panel: 450 by 220 pixels, a little above the middle, its title across it; the avatar
        // below it stays in sight.
        EXPECT_GT(CountIn(*last, 60, 335, 480, 535, White), 420 * 200 / 2);
        EXPECT_GT(CountIn(*last, 60, 395, 480, 475, Ink), 2500);
        const int gold = CountIn(*last, 0, 0, 540, 960, Gold);
        if (c.won) {
            EXPECT_GT(gold, 6000);
        } else {
            EXPECT_LT(gold, 500);
        }
        m_world.reset();
        m_window.reset();
    }
}

// The renderer keeps a level's frame lean: its vertex arrays, uniforms and switches are set once and
// changed only when they change, so a frame's GL calls stay within a few per draw.
TEST_F(WindowFlow, AFrameOfLevel6MakesAtMostSixGlCallsPerDraw) {
    Start("book_6");
    const auto playing = [] {
        const MainGameManager* manager = MainGameManager::Instance();
        return manager != nullptr && manager->InGameState(MainGameManager::GAME_STATE::PLAYING);
    };
    for (int frame = 0; frame < 4000 && !playing(); ++frame) {
        Skip(1);
    }
    ASSERT_TRUE(playing());
    Skip(60);
    auto& render = m_world->GetSystem<engine::RenderSystem>();
    int calls = 0;
    int draws = 0;
    const int first = m_frames;
    // The first frames make the GPU copies of meshes and textures.
    Draw(40, [&](int frame, const engine::Image&) {
        if (frame > first + 10) {
            calls += render.GlCalls();
            draws += render.DrawCalls();
        }
    });
    ASSERT_GT(draws, 0);
    EXPECT_LE(static_cast<double>(calls) / draws, 6.0) << calls << " GL calls for " << draws << " draws";
}

} // namespace
