// World construction, the current-world link, systems and the frame.
#include "engine/core/World.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentSource.h"
#include "engine/core/Resources.h"

#include <algorithm>

namespace engine {
namespace {
// Every live world, oldest first; the newest is the current one.
std::vector<World*>& LiveWorlds() {
    // Built on first use, so a world constructed during static initialization still finds a ready
    // list.
    static std::vector<World*> worlds;
    return worlds;
}
std::vector<void (*)()>& CurrentChangeHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}
void CurrentChanged() {
    // A hook must not call OnCurrentChange: adding to the vector could move it under this walk.
    for (void (*forget)() : CurrentChangeHooks()) {
        forget();
    }
}
} // namespace

// m_settings is declared first and so is filled first; the members after it must read m_settings,
// since the parameter has been moved from. The two caches get *this while members declared below
// them, such as m_objects, do not exist yet.
World::World(WorldSettings settings)
    : m_settings(std::move(settings)), m_random(m_settings.seed), m_store(m_settings.storeFile),
      m_resources(std::make_unique<ResourceCache>(*this)), m_assets(std::make_unique<AssetCache>(*this)) {
    // The link is set before the hooks run, so a hook that asks for the current world gets this
    // one.
    LiveWorlds().push_back(this);
    s_current = this;
    CurrentChanged();
}

World::~World() {
    // Live trees leave through the ordinary destruction path while the systems still exist, so
    // their last steps can use them.
    for (Transform* root : m_roots) {
        Destroy(root->GetGameObject());
    }
    DestroyMarked();
    // What is left are templates and detached trees; free each tree from the leaves up.
    for (detail::IndexBucket* bucket : m_bucketList) {
        // The entries point at components about to be freed.
        bucket->entries.clear();
    }
    // The tops are gathered first, so freeing a tree may change m_objects without disturbing a
    // walk over it.
    std::vector<GameObject*> tops;
    for (const auto& [id, object] : m_objects) {
        if (object->GetTransform().m_parent == nullptr) {
            tops.push_back(object.get());
        }
    }
    for (GameObject* top : tops) {
        FreeTree(*top);
    }
    m_objects.clear();
    // The index holds bare pointers into m_systems, so it is emptied before their owner.
    m_systemIndex.clear();
    m_systems.clear();
    // Worlds may die in any order. With A, B and C live, destroying B leaves C current; destroying
    // C then makes A current. The hooks run in both cases.
    std::erase(LiveWorlds(), this);
    s_current = LiveWorlds().empty() ? nullptr : LiveWorlds().back();
    CurrentChanged();
}

void World::OnCurrentChange(void (*forget)()) {
    if (std::find(CurrentChangeHooks().begin(), CurrentChangeHooks().end(), forget) ==
        CurrentChangeHooks().end()) {
        CurrentChangeHooks().push_back(forget);
    }
}

const ContentSource& World::Content() const {
    return m_settings.contentSource ? *m_settings.contentSource : DiskContent();
}

World& World::Current() {
    ENGINE_CHECK(s_current != nullptr, "[World] - World::Current() was called with no live world.");
    return *s_current;
}

std::vector<GameObject*> World::RootObjects() const {
    // A snapshot: the caller may create or move roots while walking it.
    std::vector<GameObject*> roots;
    roots.reserve(m_roots.size());
    for (Transform* root : m_roots) {
        roots.push_back(&root->GetGameObject());
    }
    return roots;
}

void World::AddSystem(std::type_index type, std::unique_ptr<System> system) {
    // The bare pointer is taken before the move below empties `system`.
    m_systemIndex.emplace(type, system.get());
    const int order = system->Order();
    // Inserting before the first greater order keeps equal orders in creation order: with 10, 20,
    // 20 present, a new 10 goes second and a new 20 last.
    auto at = std::find_if(m_systems.begin(), m_systems.end(),
                           [order](const std::unique_ptr<System>& s) { return s->Order() > order; });
    m_systems.insert(at, std::move(system));
}

void World::AtEndOfFrame(std::function<void()> callback) {
    m_endOfFrame.push_back(std::move(callback));
}

void World::RunPhase(void (System::*phase)()) {
    // Systems created during a phase join from the next phase on.
    m_systemScratch.clear();
    // A system created during the phase inserts into m_systems and may shift it; the copied
    // pointers stay good because the systems themselves do not move. The scratch list is shared,
    // so a phase must not run another phase.
    for (const auto& system : m_systems) {
        m_systemScratch.push_back(system.get());
    }
    for (std::size_t i = 0; i < m_systemScratch.size(); ++i) {
        (m_systemScratch[i]->*phase)();
    }
}

void World::Step(float unscaledDelta, FrameDrawing drawing) {
    m_inFrame = true;
    m_clock.Advance(unscaledDelta);

    RunPhase(&System::ReadInput);

    // What an OnStart queues lands in m_startQueue while the spare is walked, and the next turn
    // starts it in this same frame, before the update pass.
    while (!m_startQueue.empty()) {
        m_startSpare.swap(m_startQueue);
        for (std::size_t i = 0; i < m_startSpare.size(); ++i) {
            Component* component = m_startSpare[i];
            // Tested at the moment of the call, as an earlier OnStart may have disabled or marked
            // this one. Setting m_started first makes a second entry for the same component
            // harmless.
            if (component->m_live && !component->m_started && !component->m_markedForDestroy) {
                component->m_started = true;
                component->OnStart();
            }
        }
        m_startSpare.clear();
    }

    // Components added during the pass wait for the next frame (they have not started yet).
    const std::size_t count = m_updateList.size();
    // Walked by index because OnUpdate may add to the list and move its storage. The list must not
    // shrink during the pass, since the count is already fixed.
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_updateList[i];
        if (component->m_live && component->m_started && !component->m_markedForDestroy) {
            component->OnUpdate();
        }
    }

    RunPhase(&System::StepPhysics);
    RunPhase(&System::Animate);

    // Read after the updates, so the list may hold components added by them; the m_started test
    // below passes over those.
    const std::size_t lateCount = m_lateList.size();
    for (std::size_t i = 0; i < lateCount; ++i) {
        Component* component = m_lateList[i];
        if (component->m_live && component->m_started && !component->m_markedForDestroy) {
            component->OnLateUpdate();
        }
    }

    DestroyMarked();

    if (m_pendingScene) {
        // The request is taken out and cleared before the load, so a LoadScene made while the new
        // scene comes up is kept for the next frame.
        const std::string name = std::move(*m_pendingScene);
        m_pendingScene.reset();
        ReplaceScene(name);
    }

    if (drawing == FrameDrawing::Draw) {
        RunPhase(&System::Draw);
    }

    // A callback added by a callback goes to the other list and runs at the end of the next frame.
    m_endOfFrameSpare.swap(m_endOfFrame);
    for (std::size_t i = 0; i < m_endOfFrameSpare.size(); ++i) {
        m_endOfFrameSpare[i]();
    }
    m_endOfFrameSpare.clear();
    m_inFrame = false;

    // The counter starts at 1, so with validateEvery at 4 the frames checked are 1, 5, 9 and so
    // on.
    if (m_settings.validateEvery > 0 && --m_framesToValidation <= 0) {
        m_framesToValidation = m_settings.validateEvery;
        const std::vector<std::string> problems = Validate();
        if (!problems.empty()) {
            std::string message;
            for (const std::string& problem : problems) {
                message += (message.empty() ? "" : "\n") + problem;
            }
            detail::CheckFailed(message);
        }
    }
}

void World::Draw() {
    // Marked as in a frame so that a LoadSceneNow made while drawing waits. The clock, destruction
    // and end-of-frame callbacks are untouched.
    m_inFrame = true;
    RunPhase(&System::Draw);
    m_inFrame = false;
}

void World::Run(int frames, float step) {
    for (int i = 0; i < frames; ++i) {
        Step(step);
    }
}

std::size_t World::LiveObjectCount() const {
    std::size_t count = 0;
    for (const auto& [id, object] : m_objects) {
        // Detached objects that are not templates count too, as do inactive ones.
        count += object->IsTemplate() ? 0 : 1;
    }
    return count;
}

std::uint64_t World::StateHash() const {
    std::uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // Order matters, and unsigned overflow wraps by definition. Changing either constant
            // changes every hash.
            hash ^= bytes[i];
            hash *= 1099511628211ULL;
        }
    };
    auto mixFloats = [&mix](const float* values, int count) {
        // Floats enter by their bits without rounding, so a difference in the last bit changes the
        // hash.
        for (int i = 0; i < count; ++i) {
            // +0 and -0 hash alike.
            const float value = values[i] == 0.0f ? 0.0f : values[i];
            mix(&value, sizeof value);
        }
    };
    // Depth first in tree order, without recursion, each path built on its parent's: a deep chain's
    // names are not joined again for every object below them.
    constexpr std::size_t kRoot = std::string::npos;
    std::string path;
    std::vector<std::pair<const Transform*, std::size_t>> stack;
    // Pushed in reverse, so the first root is popped first; the children below likewise.
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) {
        stack.emplace_back(*it, kRoot);
    }
    while (!stack.empty()) {
        const auto [transform, parentLength] = stack.back();
        stack.pop_back();
        const GameObject& object = transform->GetGameObject();
        if (object.LookOnly()) {
            continue;
        }
        // The marker tells a root from a child whose parent's path is empty, with length 0.
        if (parentLength == kRoot) {
            path.clear();
        } else {
            // Depth-first order keeps the parent's path as a prefix of `path`. After "A/B/C", a
            // child D of A has parentLength 1: cut to "A", then grown to "A/D".
            path.resize(parentLength);
            path += '/';
        }
        path += object.Name();
        mix(path.data(), path.size());
        const unsigned char active = object.ActiveSelf() ? 1 : 0;
        mix(&active, 1);
        const glm::vec3 position = transform->Position();
        const glm::quat rotation = transform->Rotation();
        const glm::vec3 scale = transform->LossyScale();
        mixFloats(&position.x, 3);
        // Spelled out because glm's memory order for quaternions depends on its configuration.
        const float q[4] = {rotation.w, rotation.x, rotation.y, rotation.z};
        mixFloats(q, 4);
        mixFloats(&scale.x, 3);
        const auto& children = transform->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.emplace_back(*it, path.size());
        }
    }
    return hash;
}

} // namespace engine
