// Scene loading and the objects that survive it.
#include "engine/core/World.h"

#include "engine/core/ContentReader.h"
#include "engine/core/ContentSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

void World::SurviveSceneLoads(GameObject& object) {
    Transform* root = object.GetTransform().Root();
    if (root != &object.GetTransform()) {
        Log::Warning("[World] - Only root objects survive scene loads; \"" + object.Name() +
                     "\" is not one.");
        return;
    }
    object.m_survivesLoad = true;
}

std::size_t World::DiscardDetached(GameObject& root) {
    std::size_t count = 0;
    VisitSubtree(root, [&count](GameObject&) {
        ++count;
        return true;
    });
    FreeTree(root);
    return count;
}

bool World::SceneExists(const std::string& name) const {
    if (!IsSafeContentPath(name)) {
        return false;
    }
    return Content().Has(m_settings.contentDir / "scenes" / (name + ".json"));
}

void World::LoadScene(std::string name) {
    m_pendingScene = std::move(name);
}

bool World::LoadSceneNow(const std::string& name) {
    // Inside a frame, or under a lifecycle walk, the objects being stepped must stay; the load
    // waits for the frame's end.
    if (m_inFrame || m_stepDepth > 0) {
        LoadScene(name);
        return SceneExists(name);
    }
    return ReplaceScene(name);
}

bool World::ReplaceScene(const std::string& name) {
    if (!IsSafeContentPath(name)) {
        Log::Error("[World] - \"" + name + "\" is not a scene name.");
        return false;
    }
    const std::filesystem::path file = m_settings.contentDir / "scenes" / (name + ".json");
    ContentReader reader(*this, file, false);
    if (!reader.OpenScene()) {
        std::string message = "[World] - Scene \"" + name + "\" could not be loaded";
        message += m_sceneName.empty() ? "." : "; the current scene stays.";
        Log::Error(message);
        return false;
    }
    // The old scene goes before the new one is made, so that the two never take memory at once.
    for (GameObject* root : RootObjects()) {
        if (!root->m_survivesLoad) {
            Destroy(*root);
        }
    }
    DestroyMarked();
    m_sceneName = name;
    for (GameObject* root : reader.ReadSceneObjects()) {
        Adopt(*root, nullptr);
    }
    return true;
}

} // namespace engine
