// A world for game tests: temporary content with small level templates, scripted input, and a
// game manager that can be put into any state.
#pragma once

#include "engine/core/World.h"
#include "engine/input/Replay.h"
#include "game/flow/MainGameManager.h"
#include "tests/support/Fixtures.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace topple::test {

class GameWorld {
public:
    // Content holds "BookLevel/BookLevel_1" and "RunnerLevel/RunnerLevel_1", bare level roots,
    // plus whatever `files` adds (relative path under content, text).
    explicit GameWorld(std::initializer_list<std::pair<std::string, std::string>> files = {});

    engine::World& World() { return *m_world; }

    // A manager in its own object, started by one frame (so in INIT with level 1 built);
    // OnStartButtonClick puts it in PLAYING.
    MainGameManager& AddManager(Player::ControllerType scheme = Player::ControllerType::JoyStick);

    // The scripted input's screen (1080 x 1920 at 72 dots per inch until set).
    void SetScreen(const engine::ScreenInfo& screen);
    // Hands the event to the next step.
    void Queue(const engine::InputEvent& event);
    void Frame(std::initializer_list<engine::InputEvent> events = {}, float step = 1.0f / 60.0f);
    void Seconds(float seconds, float step = 1.0f / 60.0f);

private:
    TempFolder m_folder;
    std::unique_ptr<engine::World> m_world;
    engine::Replay* m_script = nullptr;
};

// A stored replay played as the application plays one headless: from what the replay says it
// started from, with the repository's content (or `contentDir`) and a store in memory.
class ReplayRun {
public:
    explicit ReplayRun(const std::string& name, const std::filesystem::path& contentDir = ContentDir());

    engine::World& World() { return *m_world; }
    const engine::ReplayStart& Start() const { return m_start; }
    int Length() const { return m_length; }
    // Runs the next frame; false once the replay has ended.
    bool Step();
    std::int32_t StoredLevel();

private:
    std::unique_ptr<engine::World> m_world;
    engine::ReplayStart m_start;
    int m_length = 0;
    int m_frame = 0;
};

} // namespace topple::test
