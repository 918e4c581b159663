// The running game world: owns every scene object, runs the frame, loads scenes and templates.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/core/Time.h"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class ResourceCache;
struct RemapTable;

struct WorldSettings {
    std::filesystem::path contentDir = "content";
    // Where the store's file lives; empty keeps the store in memory.
    std::filesystem::path storeFile;
    std::uint64_t seed = 1;
};

// A service stepped at fixed points of the frame (input, physics, tweens, drawing).
// Lower `Order()` runs first within a phase.
class System {
public:
    virtual ~System() = default;
    virtual int Order() const { return 0; }
    virtual void ReadInput() {}
    virtual void StepPhysics() {}
    virtual void Animate() {}
    virtual void Draw() {}
};

// The frame, in this order:
//   1. the clock advances;
//   2. systems read input;
//   3. components that have not started get OnStart;
//   4. OnUpdate of every enabled component on an active object;
//   5. physics syncs colliders and reports trigger entries;
//   6. tweens, delayed calls and timers advance;
//   7. OnLateUpdate;
//   8. objects and components marked for destruction are destroyed;
//   9. a requested scene load happens;
//  10. systems draw;
//  11. end-of-frame callbacks run.
class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that class-wide accessors (Time, Random, Store, finds) use: the newest live one.
    static World& Current();
    static World* TryCurrent();

    const WorldSettings& Settings() const { return m_settings; }
    Clock& GetClock() { return m_clock; }
    RandomSource& GetRandom() { return m_random; }
    Store& GetStore() { return m_store; }
    ResourceCache& Resources() { return *m_resources; }

    // A new active object at the root, or under `parent` keeping local values.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // The same, with a transform of kind TKind (a subclass of Transform) as the object's transform.
    template <std::derived_from<Transform> TKind>
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr) {
        GameObject& object = CreateDetached(std::move(name), false, std::make_unique<TKind>());
        Adopt(object, parent);
        return object;
    }
    // Marks an object (with its subtree) or a component; it goes away at the end of the frame.
    // A transform cannot be destroyed on its own.
    void Destroy(Object& object);
    // Keeps a root object (and everything under it) alive across scene loads.
    void SurviveSceneLoads(GameObject& object);

    // Copies a live object or a template with every field, remapping references that point
    // inside the copied tree; runs OnCreate and OnEnable of its active objects before returning.
    // With a parent the copy keeps the original's local values under it.
    GameObject& Clone(const GameObject& original, Transform* parent = nullptr, RemapTable* remap = nullptr);
    // The copy's counterpart of `component`, after cloning the object that carries it.
    template <class T>
    T* Clone(const T& component, Transform* parent = nullptr) {
        return static_cast<T*>(CloneFor(component, parent));
    }

    // Loads "content/scenes/NAME.json" at the end of the frame, replacing the current scene.
    void LoadScene(std::string name);
    // Loads a scene now when called between frames (inside a frame it waits for the frame's end);
    // false, with a log error, when it cannot be read.
    bool LoadSceneNow(const std::string& name);
    const std::string& SceneName() const { return m_sceneName; }
    bool SceneExists(const std::string& name) const;

    // The first component of a type among the live objects, depth first from the roots.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const GameObject* root : RootObjects()) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> all;
        for (const GameObject* root : RootObjects()) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            all.insert(all.end(), found.begin(), found.end());
        }
        return all;
    }
    std::vector<GameObject*> RootObjects() const;

    // Runs one frame of `unscaledDelta` seconds.
    void Step(float unscaledDelta);
    // Runs `frames` frames of the fixed step.
    void Run(int frames, float step = 1.0f / 60.0f);

    void AtEndOfFrame(std::function<void()> callback);

    template <class T>
    T& GetSystem() {
        auto it = m_systemIndex.find(typeid(T));
        if (it != m_systemIndex.end()) {
            return static_cast<T&>(*it->second);
        }
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        AddSystem(typeid(T), std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = m_systemIndex.find(typeid(T));
        return it == m_systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // A hash of every live object's path, active flag and world placement, in tree order.
    std::uint64_t StateHash() const;
    std::size_t LiveObjectCount() const;

    // Used by the content reader: a detached object that belongs to no scene yet.
    // A null transform stands for a plain one.
    GameObject& CreateDetached(std::string name, bool isTemplate,
                               std::unique_ptr<Transform> transform = nullptr);
    // Makes a detached tree live at the root (or under a parent) and runs its lifecycle steps.
    void Adopt(GameObject& root, Transform* parent);
    // A detached copy of a tree with every reflected field, references into it remapped.
    GameObject& CopyDetached(const GameObject& original, bool asTemplate, RemapTable& remap);

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    // The object and its descendants, parents before children.
    static void PreOrder(GameObject& object, std::vector<GameObject*>& out);
    void AddSystem(std::type_index type, std::unique_ptr<System> system);
    Component* CloneFor(const Component& component, Transform* parent);

    // Lifecycle plumbing shared by activation, enabling and destruction.
    void RefreshActive(GameObject& object, bool parentActive);
    void MakeLive(Component& component);
    void MakeDormant(Component& component);
    void RegisterForUpdate(Component& component);
    void OnComponentAttached(Component& component);
    void DetachFromParent(Transform& transform);
    void AttachToParent(Transform& transform, Transform* parent, int index = -1);
    void DestroyMarked();
    GameObject& CopyNode(const GameObject& original, Transform* parent, bool asTemplate, RemapTable& remap,
                         std::vector<std::pair<const Component*, Component*>>& pairs);
    bool ReplaceScene(const std::string& name);

    WorldSettings m_settings;
    Clock m_clock;
    RandomSource m_random;
    Store m_store;
    std::unique_ptr<ResourceCache> m_resources;

    std::unordered_map<int, std::unique_ptr<GameObject>> m_objects;
    std::vector<Transform*> m_roots;
    std::vector<Component*> m_updateList;
    std::vector<Component*> m_lateList;
    std::vector<System*> m_systemScratch;
    std::vector<Component*> m_startQueue;
    std::vector<Handle<Object>> m_destroyQueue;
    std::optional<std::string> m_pendingScene;
    std::string m_sceneName;
    std::vector<std::function<void()>> m_endOfFrame;

    std::vector<std::unique_ptr<System>> m_systems;
    std::unordered_map<std::type_index, System*> m_systemIndex;
    bool m_inFrame = false;
    World* m_previous = nullptr;
};

} // namespace engine
