#include "engine/core/World.h"

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
World* g_current = nullptr;

void PreOrder(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        PreOrder(child->GetGameObject(), out);
    }
}
} // namespace

World::World(WorldSettings settings)
    : m_settings(std::move(settings)), m_random(m_settings.seed), m_store(m_settings.storeFile),
      m_resources(std::make_unique<ResourceCache>(*this)), m_previous(g_current) {
    g_current = this;
}

World::~World() {
    for (GameObject* root : RootObjects()) {
        Destroy(*root);
    }
    DestroyMarked();
    m_objects.clear();
    m_systemIndex.clear();
    m_systems.clear();
    g_current = m_previous;
}

World& World::Current() {
    return *g_current;
}
World* World::TryCurrent() {
    return g_current;
}

GameObject& World::CreateDetached(std::string name, bool isTemplate) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name), isTemplate));
    GameObject& ref = *object;
    m_objects.emplace(ref.GetInstanceID(), std::move(object));
    return ref;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    GameObject& object = CreateDetached(std::move(name), false);
    Adopt(object, parent);
    return object;
}

void World::Adopt(GameObject& root, Transform* parent) {
    AttachToParent(root.GetTransform(), parent);
    RefreshActive(root, parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
}

void World::AttachToParent(Transform& transform, Transform* parent, int index) {
    GameObject& object = transform.GetGameObject();
    std::vector<Transform*>* siblings = nullptr;
    if (parent != nullptr) {
        transform.m_parent = parent;
        siblings = &parent->m_children;
    } else if (!object.IsTemplate()) {
        object.m_isRoot = true;
        siblings = &m_roots;
    } else {
        return;
    }
    if (index < 0 || index > static_cast<int>(siblings->size())) {
        siblings->push_back(&transform);
    } else {
        siblings->insert(siblings->begin() + index, &transform);
    }
}

void World::DetachFromParent(Transform& transform) {
    GameObject& object = transform.GetGameObject();
    std::vector<Transform*>* siblings = nullptr;
    if (transform.m_parent != nullptr) {
        siblings = &transform.m_parent->m_children;
    } else if (object.m_isRoot) {
        siblings = &m_roots;
    }
    if (siblings != nullptr) {
        std::erase(*siblings, &transform);
    }
    transform.m_parent = nullptr;
    object.m_isRoot = false;
}

void World::RefreshActive(GameObject& object, bool parentActive) {
    const bool active = parentActive && object.m_activeSelf;
    if (active == object.m_activeInHierarchy || object.m_isTemplate) {
        return;
    }
    object.m_activeInHierarchy = active;
    // Steps may add components or children; walk what was there when the change began.
    std::vector<Component*> components;
    components.reserve(object.m_components.size());
    for (const auto& component : object.m_components) {
        components.push_back(component.get());
    }
    const Handle<GameObject> alive(object);
    for (Component* component : components) {
        if (!alive || object.m_activeInHierarchy != active) {
            break;
        }
        if (active) {
            if (!component->m_created) {
                component->m_created = true;
                component->OnCreate();
            }
            if (component->m_enabled && !component->m_markedForDestroy && object.m_activeInHierarchy) {
                MakeLive(*component);
            }
        } else {
            MakeDormant(*component);
        }
    }
    if (!alive || object.m_activeInHierarchy != active) {
        return;
    }
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) {
        if (child->m_parent == &object.GetTransform()) {
            RefreshActive(child->GetGameObject(), active);
        }
    }
}

void World::MakeLive(Component& component) {
    if (component.m_live || dynamic_cast<Transform*>(&component) != nullptr) {
        return;
    }
    component.m_live = true;
    component.OnEnable();
    RegisterForUpdate(component);
}

void World::MakeDormant(Component& component) {
    if (!component.m_live) {
        return;
    }
    component.m_live = false;
    component.OnDisable();
}

void World::RegisterForUpdate(Component& component) {
    if (!component.m_inUpdateList) {
        component.m_inUpdateList = true;
        if (component.m_steps & detail::kHasUpdate) {
            m_updateList.push_back(&component);
        }
        if (component.m_steps & detail::kHasLateUpdate) {
            m_lateList.push_back(&component);
        }
    }
    if (!component.m_started) {
        m_startQueue.push_back(&component);
    }
}

void World::OnComponentAttached(Component& component) {
    GameObject& object = component.GetGameObject();
    if (!object.m_activeInHierarchy) {
        return;
    }
    component.m_created = true;
    component.OnCreate();
    if (component.m_enabled && !component.m_markedForDestroy && object.m_activeInHierarchy) {
        MakeLive(component);
    }
}

void World::Destroy(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        if (gameObject->IsTemplate()) {
            Log::Error("[World] - Templates cannot be destroyed: \"" + gameObject->Name() + "\".");
            return;
        }
        std::vector<GameObject*> subtree;
        PreOrder(*gameObject, subtree);
        for (GameObject* doomed : subtree) {
            doomed->m_markedForDestroy = true;
            for (const auto& component : doomed->m_components) {
                component->m_markedForDestroy = true;
            }
        }
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(component) != nullptr) {
            Log::Error("[World] - A transform cannot be destroyed; destroy its object instead: \"" +
                       component->GetGameObject().Name() + "\".");
            return;
        }
        if (component->GetGameObject().IsTemplate()) {
            Log::Error("[World] - Templates cannot be changed: \"" + component->GetGameObject().Name() +
                       "\".");
            return;
        }
        component->m_markedForDestroy = true;
    } else {
        return;
    }
    m_destroyQueue.emplace_back(&object);
}

void World::SurviveSceneLoads(GameObject& object) {
    Transform* root = object.GetTransform().Root();
    if (root != &object.GetTransform()) {
        Log::Warning("[World] - Only root objects survive scene loads; \"" + object.Name() +
                     "\" is not one.");
        return;
    }
    object.m_survivesLoad = true;
}

void World::DestroyMarked() {
    std::vector<GameObject*> doomedObjects;
    std::vector<Component*> doomedComponents;
    // OnDestroy may destroy more; keep going until nothing is left to do.
    while (!m_destroyQueue.empty()) {
        std::vector<Handle<Object>> batch;
        batch.swap(m_destroyQueue);
        for (const Handle<Object>& handle : batch) {
            Object* object = handle.Get();
            if (object == nullptr) {
                continue;
            }
            if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
                if (gameObject->m_doomed) {
                    continue;
                }
                std::vector<GameObject*> subtree;
                PreOrder(*gameObject, subtree);
                for (GameObject* doomed : subtree) {
                    doomed->m_doomed = true;
                    doomed->m_markedForDestroy = true;
                    for (const auto& component : doomed->m_components) {
                        component->m_markedForDestroy = true;
                    }
                }
                for (GameObject* doomed : subtree) {
                    for (const auto& component : doomed->m_components) {
                        MakeDormant(*component);
                    }
                }
                for (GameObject* doomed : subtree) {
                    for (const auto& component : doomed->m_components) {
                        if (component->m_created && dynamic_cast<Transform*>(component.get()) == nullptr) {
                            component->m_created = false;
                            component->OnDestroy();
                        }
                    }
                }
                DetachFromParent(gameObject->GetTransform());
                doomedObjects.insert(doomedObjects.end(), subtree.begin(), subtree.end());
            } else if (auto* component = static_cast<Component*>(object);
                       !component->GetGameObject().m_doomed &&
                       std::find(doomedComponents.begin(), doomedComponents.end(), component) ==
                           doomedComponents.end()) {
                MakeDormant(*component);
                if (component->m_created) {
                    component->m_created = false;
                    component->OnDestroy();
                }
                doomedComponents.push_back(component);
            }
        }
    }
    if (doomedObjects.empty() && doomedComponents.empty()) {
        return;
    }
    auto gone = [](const Component* component) {
        return component->m_gameObject->m_doomed || component->m_markedForDestroy;
    };
    // Only components that are really going away are marked at this point.
    for (Component* component : doomedComponents) {
        component->m_markedForDestroy = true;
    }
    std::erase_if(m_updateList, gone);
    std::erase_if(m_lateList, gone);
    std::erase_if(m_startQueue, gone);
    for (Component* component : doomedComponents) {
        GameObject& owner = component->GetGameObject();
        if (owner.m_doomed) {
            continue;
        }
        std::erase_if(owner.m_components,
                      [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
    }
    for (GameObject* object : doomedObjects) {
        m_objects.erase(object->GetInstanceID());
    }
}

GameObject& World::CopyNode(const GameObject& original, Transform* parent, bool asTemplate, RemapTable& remap,
                            std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& copy = CreateDetached(original.Name(), asTemplate);
    copy.m_tag = original.m_tag;
    copy.m_layer = original.m_layer;
    copy.m_activeSelf = original.m_activeSelf;
    Transform& transform = copy.GetTransform();
    transform.m_localPosition = original.GetTransform().m_localPosition;
    transform.m_localRotation = original.GetTransform().m_localRotation;
    transform.m_localScale = original.GetTransform().m_localScale;
    if (parent != nullptr) {
        AttachToParent(transform, parent);
    }
    remap.map[&original] = &copy;
    remap.map[&original.GetTransform()] = &transform;

    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& component : original.m_components) {
        if (component.get() == original.m_transform) {
            continue;
        }
        const ComponentType* type = registry.Find(typeid(*component));
        if (type == nullptr) {
            Log::Error("[World] - \"" + original.Name() + "\" has a component of an unregistered type, " +
                       component->TypeName() + ", which a copy cannot carry.");
            continue;
        }
        auto created = type->create();
        Component* target = created.get();
        target->m_gameObject = &copy;
        target->m_enabled = component->m_enabled;
        copy.m_components.push_back(std::move(created));
        remap.map[component.get()] = target;
        pairs.emplace_back(component.get(), target);
    }
    for (const Transform* child : original.GetTransform().Children()) {
        CopyNode(child->GetGameObject(), &transform, asTemplate, remap, pairs);
    }
    return copy;
}

GameObject& World::CopyDetached(const GameObject& original, bool asTemplate, RemapTable& remap) {
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject& copy = CopyNode(original, nullptr, asTemplate, remap, pairs);
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& [source, target] : pairs) {
        const ComponentType* type = registry.Find(typeid(*source));
        for (const FieldInfo* field : registry.AllFields(*type)) {
            field->copy(*source, *target, remap);
        }
    }
    return copy;
}

GameObject& World::Clone(const GameObject& original, Transform* parent, RemapTable* remap) {
    RemapTable local;
    GameObject& copy = CopyDetached(original, false, remap != nullptr ? *remap : local);
    Transform& transform = copy.GetTransform();
    if (parent == nullptr && !original.IsTemplate()) {
        transform.m_localPosition = original.GetTransform().Position();
        transform.m_localRotation = original.GetTransform().Rotation();
    }
    Adopt(copy, parent);
    return copy;
}

Component* World::CloneFor(const Component& component, Transform* parent) {
    RemapTable remap;
    Clone(component.GetGameObject(), parent, &remap);
    auto it = remap.map.find(&component);
    return it == remap.map.end() ? nullptr : static_cast<Component*>(it->second);
}

bool World::SceneExists(const std::string& name) const {
    if (!IsSafeContentPath(name)) {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(m_settings.contentDir / "scenes" / (name + ".json"), error);
}

void World::LoadScene(std::string name) {
    m_pendingScene = std::move(name);
}

bool World::LoadSceneNow(const std::string& name) {
    // Inside a frame the objects being stepped must stay; the load waits for the frame's end.
    if (m_inFrame) {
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
    auto roots = reader.ReadScene();
    if (!roots) {
        Log::Error("[World] - Scene \"" + name + "\" could not be loaded; the current scene stays.");
        return false;
    }
    for (GameObject* root : RootObjects()) {
        if (!root->m_survivesLoad) {
            Destroy(*root);
        }
    }
    DestroyMarked();
    m_sceneName = name;
    for (GameObject* root : *roots) {
        Adopt(*root, nullptr);
    }
    return true;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(m_roots.size());
    for (Transform* root : m_roots) {
        roots.push_back(&root->GetGameObject());
    }
    return roots;
}

void World::AddSystem(std::type_index type, std::unique_ptr<System> system) {
    m_systemIndex.emplace(type, system.get());
    const int order = system->Order();
    auto at = std::find_if(m_systems.begin(), m_systems.end(),
                           [order](const std::unique_ptr<System>& s) { return s->Order() > order; });
    m_systems.insert(at, std::move(system));
}

void World::AtEndOfFrame(std::function<void()> callback) {
    m_endOfFrame.push_back(std::move(callback));
}

void World::Step(float unscaledDelta) {
    m_inFrame = true;
    m_clock.Advance(unscaledDelta);

    // Systems created during a phase join from the next phase on.
    auto eachSystem = [this](void (System::*phase)()) {
        m_systemScratch.clear();
        for (const auto& system : m_systems) {
            m_systemScratch.push_back(system.get());
        }
        for (std::size_t i = 0; i < m_systemScratch.size(); ++i) {
            (m_systemScratch[i]->*phase)();
        }
    };

    eachSystem(&System::ReadInput);

    while (!m_startQueue.empty()) {
        std::vector<Component*> queue;
        queue.swap(m_startQueue);
        for (Component* component : queue) {
            if (component->m_live && !component->m_started && !component->m_markedForDestroy) {
                component->m_started = true;
                component->OnStart();
            }
        }
    }

    // Components added during the pass wait for the next frame (they have not started yet).
    const std::size_t count = m_updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_updateList[i];
        if (component->m_live && component->m_started && !component->m_markedForDestroy) {
            component->OnUpdate();
        }
    }

    eachSystem(&System::StepPhysics);
    eachSystem(&System::Animate);

    const std::size_t lateCount = m_lateList.size();
    for (std::size_t i = 0; i < lateCount; ++i) {
        Component* component = m_lateList[i];
        if (component->m_live && component->m_started && !component->m_markedForDestroy) {
            component->OnLateUpdate();
        }
    }

    DestroyMarked();

    if (m_pendingScene) {
        const std::string name = std::move(*m_pendingScene);
        m_pendingScene.reset();
        ReplaceScene(name);
    }

    eachSystem(&System::Draw);

    std::vector<std::function<void()>> callbacks;
    callbacks.swap(m_endOfFrame);
    for (auto& callback : callbacks) {
        callback();
    }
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
        count += object->IsTemplate() ? 0 : 1;
    }
    return count;
}

std::uint64_t World::StateHash() const {
    std::uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ULL;
        }
    };
    auto mixFloats = [&mix](const float* values, int count) {
        for (int i = 0; i < count; ++i) {
            // +0 and -0 hash alike.
            const float value = values[i] == 0.0f ? 0.0f : values[i];
            mix(&value, sizeof value);
        }
    };
    std::vector<GameObject*> order;
    for (Transform* root : m_roots) {
        PreOrder(root->GetGameObject(), order);
    }
    for (const GameObject* object : order) {
        const Transform& transform = object->GetTransform();
        const std::string path = transform.Path();
        mix(path.data(), path.size());
        const unsigned char active = object->ActiveSelf() ? 1 : 0;
        mix(&active, 1);
        const glm::vec3 position = transform.Position();
        const glm::quat rotation = transform.Rotation();
        const glm::vec3 scale = transform.LossyScale();
        mixFloats(&position.x, 3);
        const float q[4] = {rotation.w, rotation.x, rotation.y, rotation.z};
        mixFloats(q, 4);
        mixFloats(&scale.x, 3);
    }
    return hash;
}

} // namespace engine
