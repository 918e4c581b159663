/*
 * Builds the worlds that game tests run in: one over a temporary content folder fed by queued
 * input events, the other fed by a stored replay. In both, the settings are complete before the
 * world is constructed, and the replay object that supplies input is handed over to the
 * InputSystem. GameWorld keeps a plain pointer to its replay so that later events still reach it,
 * while ReplayRun copies the start and length out first and from then on only counts frames.
 */
#include "tests/game/GameFixture.h"

#include "engine/input/InputSystem.h"
#include "game/flow/Consts.h"
#include "game/flow/InitScene.h"
#include "game/flow/PlayerDataManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace topple::test {

GameWorld::GameWorld(std::initializer_list<std::pair<std::string, std::string>> files) {
    m_folder.Write("resources/BookLevel/BookLevel_1.json",
                   R"({"name": "BookLevel_1", "components": [{"type": "BookLevel"}]})");
    m_folder.Write("resources/RunnerLevel/RunnerLevel_1.json",
                   R"({"name": "RunnerLevel_1", "components": [{"type": "RunnerLevel"}]})");
    for (const auto& [path, text] : files) {
        m_folder.Write(path, text);
    }
    engine::WorldSettings settings;
    settings.contentDir = m_folder.Path();
    m_world = std::make_unique<engine::World>(settings);
    // Attach takes ownership, so m_script is usable only as long as the InputSystem keeps this
    // replay.
    m_script = &m_world->GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
    m_script->SetScreen({1080, 1920, 72.0f});
}

MainGameManager& GameWorld::AddManager(Player::ControllerType scheme) {
    engine::GameObject& object = m_world->CreateGameObject("Game");
    // The object stays inactive until the control scheme is set, so the manager never becomes
    // active with the default one.
    object.SetActive(false);
    auto& manager = object.AddComponent<MainGameManager>();
    manager.m_controllerType = scheme;
    object.SetActive(true);
    Frame();
    return manager;
}

void GameWorld::SetScreen(const engine::ScreenInfo& screen) {
    m_script->SetScreen(screen);
}

void GameWorld::Queue(const engine::InputEvent& event) {
    m_script->Queue(event);
}

void GameWorld::Frame(std::initializer_list<engine::InputEvent> events, float step) {
    for (const engine::InputEvent& event : events) {
        m_script->Queue(event);
    }
    m_world->Step(step);
}

void GameWorld::Seconds(float seconds, float step) {
    // Rounds to the nearest frame, because the float quotient can fall just below a whole number:
    // 0.5 s at 1/60 s gives 30 frames, not 29.
    const auto frames = static_cast<int>(std::lround(seconds / step));
    m_world->Run(frames, step);
}

ReplayRun::ReplayRun(const std::string& name, const std::filesystem::path& contentDir) {
    engine::Replay::LoadResult loaded = engine::Replay::Load(contentDir / "replays" / (name + ".json"));
    EXPECT_TRUE(loaded.replay) << loaded.error;
    // EXPECT_TRUE records the failure but lets the constructor go on, so an empty replay stands in
    // to keep the lines below from using null.
    if (!loaded.replay) {
        loaded.replay = std::make_unique<engine::Replay>();
    }
    m_start = loaded.replay->Start();
    m_length = loaded.replay->Length();
    InitScene::SetTargetScene(m_start.mode == "runner" ? Consts::Scene::RunnerMainGame
                                                       : Consts::Scene::MainGame);
    engine::WorldSettings settings;
    settings.contentDir = contentDir;
    settings.seed = m_start.seed.value_or(1);
    m_world = std::make_unique<engine::World>(settings);
    // Filled before the scene loads, so that objects starting with it read the replay's values.
    for (const auto& [key, value] : m_start.store) {
        m_world->GetStore().SetInt(key, value);
    }
    EXPECT_TRUE(m_world->LoadSceneNow(m_start.scene.empty() ? "Boot" : m_start.scene));
    m_world->GetSystem<engine::InputSystem>().Attach(std::move(loaded.replay));
}

bool ReplayRun::Step() {
    // With a length of 3, the first three calls step and return true; the fourth returns false and
    // leaves the world on its last frame.
    if (m_frame >= m_length) {
        return false;
    }
    m_world->Step(1.0f / 60.0f);
    ++m_frame;
    return true;
}

std::int32_t ReplayRun::StoredLevel() {
    return m_world->GetStore().GetInt(PlayerDataManager::LEVEL_DATA_KEY, 1);
}

} // namespace topple::test
