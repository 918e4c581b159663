/*
 * Sets up a headless world that boots into a chosen level, advances it by a fixed step and keeps a
 * copy of all input as a replay. Press, MoveTo and Release go through Queue, which feeds the live
 * input source and files the same event in the recording under the current frame, so input has to
 * be queued before the Step meant to take it. The recording starts from the same scene, seed and
 * level as the world.
 */
#include "tools/solver/Session.h"

#include "engine/input/InputSystem.h"
#include "game/flow/Consts.h"
#include "game/flow/InitScene.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/flow/PlayerDataManager.h"

namespace solver {

Session::Session(const std::filesystem::path& contentDir, Kind kind, std::int32_t level, std::uint64_t seed)
    : m_kind(kind), m_level(level) {
    // The target scene and the stored level are both set before Boot is loaded, so the boot finds
    // them in place.
    InitScene::SetTargetScene(kind == Kind::Runner ? Consts::Scene::RunnerMainGame : Consts::Scene::MainGame);
    engine::WorldSettings settings;
    settings.contentDir = contentDir;
    settings.seed = seed;
    m_world = std::make_unique<engine::World>(settings);
    m_world->GetStore().SetInt(PlayerDataManager::LEVEL_DATA_KEY, level);
    m_world->LoadSceneNow("Boot");
    m_input = &m_world->GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
    engine::ReplayStart start;
    start.scene = "Boot";
    start.mode = kind == Kind::Runner ? "runner" : "book";
    start.seed = seed;
    // Has to match the value written to the world's store above, or a playback would start from
    // another level than the one recorded.
    start.store[PlayerDataManager::LEVEL_DATA_KEY] = level;
    m_recording.SetStart(start);
}

Session::~Session() = default;

void Session::Queue(const engine::InputEvent& event) {
    m_input->Queue(event);
    m_recording.Add(m_frame, event);
}

void Session::Press(glm::vec2 at) {
    Queue(engine::InputEvent::PointerDown(at));
    m_held = true;
    m_pointer = at;
}

void Session::MoveTo(glm::vec2 at) {
    Queue(engine::InputEvent::PointerMove(at));
    m_pointer = at;
}

void Session::Release() {
    Queue(engine::InputEvent::PointerUp(m_pointer));
    m_held = false;
}

void Session::Step() {
    m_world->Step(kStep);
    ++m_frame;
}

MainGameManager* Session::Manager() const {
    const std::string scene =
        m_kind == Kind::Runner ? Consts::Scene::RunnerMainGame : Consts::Scene::MainGame;
    // The scene name is checked first, so the instance is asked for only while the wanted game
    // scene is current.
    return m_world->SceneName() == scene ? MainGameManager::Instance() : nullptr;
}

MainGameManager* Session::Ready() const {
    MainGameManager* manager = Manager();
    const LoadingTransitionMgr* fader = LoadingTransitionMgr::Instance();
    // Having no fader, or a fader without a root, counts as not covered.
    const bool covered = fader != nullptr && fader->m_uiRoot && fader->m_uiRoot->ActiveSelf();
    return covered ? nullptr : manager;
}

engine::Transform* Session::Avatar() const {
    MainGameManager* manager = Manager();
    return manager != nullptr && manager->m_player ? &manager->m_player->GetTransform() : nullptr;
}

engine::Replay Session::Recording() const {
    // The length goes on a copy, so the session can go on recording afterwards.
    engine::Replay copy = m_recording;
    copy.SetLength(m_frame);
    return copy;
}

} // namespace solver
