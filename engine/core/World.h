// The running game world: owns every scene object, runs the frame, loads scenes and templates.
#pragma once

#include "engine/core/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

#include <tsl/robin_map.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class AssetCache;
class ContentSource;
class ResourceCache;
struct RemapTable;

namespace detail {
// The validation's own test breaks the invariants it checks through this.
struct InvariantBreaker;
} // namespace detail

// Builds made for finding faults validate the world at the end of every frame, or of every Nth
// (ENGINE_VALIDATE_WORLD=N: 1 in dev builds, 4 in sanitizer builds); others only when asked.
#ifdef ENGINE_VALIDATE_WORLD
inline constexpr int kValidateEveryByDefault = ENGINE_VALIDATE_WORLD;
#else
inline constexpr int kValidateEveryByDefault = 0;
#endif

struct WorldSettings {
    std::filesystem::path contentDir = "content";
    // Where the files under contentDir are read from; null reads them from disk.
    std::shared_ptr<const ContentSource> contentSource;
    // Where the store's file lives; empty keeps the store in memory.
    std::filesystem::path storeFile;
    std::uint64_t seed = 1;
    // Objects one scene or template load may create, its template copies included.
    std::size_t maxObjectsPerLoad = 100000;
    // Every how many frames the world validates itself at the end of a frame, stopping the program
    // with the broken invariants named when one fails (see World::Validate); 0 never.
    int validateEvery = kValidateEveryByDefault;
};

// The frame, in this order (systems in each phase by their SystemOrder):
//   1. the clock advances;
//   2. systems read input (ReadInput: input, then UI events);
//   3. components that have not started get OnStart;
//   4. OnUpdate of every enabled component on an active object;
//   5. physics syncs colliders and reports trigger entries (StepPhysics);
//   6. tweens, delayed calls and timers advance (Animate: tweens, then timers);
//   7. OnLateUpdate;
//   8. objects and components marked for destruction are destroyed;
//   9. a requested scene load happens;
//  10. systems draw (Draw: the scene, then the UI), unless the host draws once after several steps;
//  11. end-of-frame callbacks run.
//
// The scene's components are indexed by type: the first query for a type makes its bucket with
// one scan, and from then on every component that joins the scene is tested against each bucket
// once and leaves it when it is destroyed. A component joins when it is added to a scene object,
// or when its object becomes part of the scene (created, cloned or loaded); templates are not
// indexed. Each type's components are kept in the order of their objects' creation, then of their
// own: for trees built from the top down (loaded scenes, clones, objects created under an
// existing parent) that is depth-first tree order, parents before children; an object moved to
// another parent later keeps its place.
class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that class-wide accessors (Time, Random, Store, finds) use: the newest live one.
    // Current() without a live world stops a debug build.
    static World& Current();
    static World* TryCurrent() { return s_current; }
    // `forget` runs each time the current world changes (one is made or destroyed), for caches of
    // something that belongs to the current one. Adding the same function again changes nothing.
    static void OnCurrentChange(void (*forget)());

    const WorldSettings& Settings() const { return m_settings; }
    // The settings' content source, or the disk.
    const ContentSource& Content() const;
    Clock& GetClock() { return m_clock; }
    RandomSource& GetRandom() { return m_random; }
    Store& GetStore() { return m_store; }
    ResourceCache& Resources() { return *m_resources; }
    AssetCache& Assets() { return *m_assets; }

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

    // Loads "content/scenes/NAME.json" at the end of the frame, replacing the current scene: once
    // the file reads as a scene, the old scene's objects are destroyed, then the new ones are made.
    void LoadScene(std::string name);
    // Loads a scene now when called between frames; inside a frame, or from a lifecycle step run
    // between frames, it waits for the end of the (next) frame. False, with a log error, when it
    // cannot be read or is not a scene; the current scene then stays.
    bool LoadSceneNow(const std::string& name);
    const std::string& SceneName() const { return m_sceneName; }
    bool SceneExists(const std::string& name) const;

    // The scene's components of T (T may be any base the components have), in the index order.
    // The first query of T makes its bucket; after that a view allocates nothing. Nothing may
    // bring a component of T into the scene while the walk goes on (destroying is fine: components
    // leave at the frame's destruction step).
    template <class T>
    ComponentView<T> Each(ComponentFilter filter = ComponentFilter::Active) const {
        return ComponentView<T>(Bucket(detail::IndexSlot<T>(), &detail::MatchAs<T>), filter);
    }
    // The first component of T, in the index order, on an object active in the hierarchy (or on
    // any scene object).
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (T* found : Each<T>(includeInactive ? ComponentFilter::All : ComponentFilter::Active)) {
            return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        const ComponentView<T> view =
            Each<T>(includeInactive ? ComponentFilter::All : ComponentFilter::Active);
        std::vector<T*> all;
        all.reserve(view.IndexedCount());
        for (T* found : view) {
            all.push_back(found);
        }
        return all;
    }
    std::vector<GameObject*> RootObjects() const;

    // Runs one frame of `unscaledDelta` seconds; a live host that runs several steps per drawn
    // frame skips the drawing and calls Draw after the last.
    enum class FrameDrawing { Draw, Skip };
    void Step(float unscaledDelta, FrameDrawing drawing = FrameDrawing::Draw);
    // Draws the world as the last step left it (the Draw phase alone), between steps.
    void Draw();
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

    // The broken invariants of the world's bookkeeping and of its systems' (System::Validate), one
    // line each with the class in brackets; empty when all hold. Checked: the update and late
    // lists hold only components of this world's scene objects, none of them doomed; every type
    // bucket equals a fresh scan of the scene; roots have no parent and every child is listed by
    // its parent; nothing doomed outlives the destruction step, and whatever is marked for
    // destruction waits in the queue. Allocates nothing once its buffers have grown to the scene.
    std::vector<std::string> Validate() const;

    // A hash of every live object's path, active flag and world placement, in tree order; objects
    // that are only a look, and what is under them, are left out.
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
    // Frees a detached tree that never went live (a template cut short); returns its object count.
    std::size_t DiscardDetached(GameObject& root);

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend struct detail::InvariantBreaker;

    // Counts the lifecycle walks in progress: objects are never freed while one runs, so a scene
    // load asked for from a step waits for the frame's end.
    class StepGuard {
    public:
        explicit StepGuard(World& world) : m_world(world) { ++m_world.m_stepDepth; }
        ~StepGuard() { --m_world.m_stepDepth; }
        StepGuard(const StepGuard&) = delete;
        StepGuard& operator=(const StepGuard&) = delete;

    private:
        World& m_world;
    };

    // Calls `visit` on the object and its descendants, depth first, parents before children and
    // siblings in order, going below an object only when `visit` returns true. Without recursion,
    // so deep chains cannot exhaust the stack; `visit` must not change the tree.
    template <class Visit>
    void VisitSubtree(GameObject& root, Visit visit) {
        const std::size_t base = m_visitStack.size();
        m_visitStack.push_back(&root);
        while (m_visitStack.size() > base) {
            GameObject& object = *m_visitStack.back();
            m_visitStack.pop_back();
            if (visit(object)) {
                const std::vector<Transform*>& children = object.GetTransform().m_children;
                for (std::size_t i = children.size(); i-- > 0;) {
                    m_visitStack.push_back(&children[i]->GetGameObject());
                }
            }
        }
    }
    void AddSystem(std::type_index type, std::unique_ptr<System> system);
    void RunPhase(void (System::*phase)());
    Component* CloneFor(const Component& component, Transform* parent);

    // Lifecycle plumbing shared by activation, enabling and destruction.
    void RefreshActive(GameObject& object, bool parentActive);
    void MakeLive(Component& component);
    void MakeDormant(Component& component);
    void RegisterForUpdate(Component& component);
    void OnComponentAttached(Component& component);
    void DetachFromParent(Transform& transform);
    void AttachToParent(Transform& transform, Transform* parent, int index = -1);

    // The type index.
    const detail::IndexBucket& Bucket(int slot, void* (*match)(Component&)) const;
    void JoinScene(GameObject& object);
    void Index(Component& component) const;

    // Destruction: marks a subtree as going in this step, runs the steps of the doomed, frees them.
    void MarkSubtree(GameObject& root);
    void DestroyMarked();
    void Doom(GameObject& object);
    void RunDoomSteps(std::size_t from);
    void FreeDoomed();
    void FreeTree(GameObject& object);
    GameObject& CopyNode(const GameObject& original, Transform* parent, bool asTemplate, RemapTable& remap,
                         std::vector<std::pair<const Component*, Component*>>& pairs);
    bool ReplaceScene(const std::string& name);
    // The validation: one pass over every object (destruction flags, and what the lists, buckets
    // and tree should hold), then the lists, the buckets and the tree against it.
    struct ValidationCounts {
        std::size_t updates = 0;
        std::size_t lates = 0;
        std::size_t inScene = 0;
    };
    ValidationCounts ValidateObjects(std::vector<std::string>& problems) const;
    void ValidateLists(std::vector<std::string>& problems, const ValidationCounts& counts) const;
    void ValidateBuckets(std::vector<std::string>& problems) const;
    void ValidateTree(std::vector<std::string>& problems, const ValidationCounts& counts) const;
    // Which of the first kMaskedBuckets buckets a component of this dynamic type belongs in.
    std::uint64_t BucketMask(Component& component) const;
    static constexpr std::size_t kMaskedBuckets = 64;

    WorldSettings m_settings;
    Clock m_clock;
    RandomSource m_random;
    Store m_store;
    std::unique_ptr<ResourceCache> m_resources;
    std::unique_ptr<AssetCache> m_assets;

    // Every object by instance id, live, detached or template; open addressing keeps an object's
    // creation to its own allocations.
    tsl::robin_map<int, std::unique_ptr<GameObject>> m_objects;
    std::vector<Transform*> m_roots;
    std::vector<Component*> m_updateList;
    std::vector<Component*> m_lateList;
    std::vector<System*> m_systemScratch;
    // Each queue is swapped with its spare while it is worked off, so both keep their storage.
    std::vector<Component*> m_startQueue;
    std::vector<Component*> m_startSpare;
    std::vector<Handle<Object>> m_destroyQueue;
    std::vector<Handle<Object>> m_destroySpare;
    std::optional<std::string> m_pendingScene;
    std::string m_sceneName;
    std::vector<std::function<void()>> m_endOfFrame;
    std::vector<std::function<void()>> m_endOfFrameSpare;

    // The objects an activation change has still to visit.
    struct ActivationEntry {
        Transform* transform;
        Transform* parent; // where the object was when it was stacked; null for the walk's root
        bool parentActive;
    };
    std::vector<ActivationEntry> m_activationStack;
    std::vector<GameObject*> m_visitStack;
    std::vector<GameObject*> m_freeScratch;
    // This destruction step's objects (every subtree parents first) and lone components.
    std::vector<GameObject*> m_doomedObjects;
    std::vector<Component*> m_doomedComponents;
    std::vector<GameObject*> m_doomedRoots;
    // Counts what was added to or put under a doomed object since its steps ran.
    int m_doomChanges = 0;
    int m_stepDepth = 0;

    // Buckets by IndexSlot; m_bucketList holds the ones made so far, in the order they were made.
    mutable std::vector<std::unique_ptr<detail::IndexBucket>> m_buckets;
    mutable std::vector<detail::IndexBucket*> m_bucketList;
    // For each dynamic component type seen, which of the first 64 buckets it belongs to, so that a
    // joining component is cast only for the buckets it matches. Cleared when a bucket is made.
    mutable std::unordered_map<const std::type_info*, std::uint64_t> m_bucketMatches;

    // The newest live world, kept by construction and destruction.
    static inline World* s_current = nullptr;

    std::vector<std::unique_ptr<System>> m_systems;
    std::unordered_map<std::type_index, System*> m_systemIndex;
    bool m_inFrame = false;
    // Frames until the next validation; the first frame validates, so its buffers grow early.
    int m_framesToValidation = 1;

    // The validation's buffers, kept so that a frame's check allocates nothing: what waits for
    // destruction (sorted), each dynamic type's buckets (sorted, for m_checkTypesBuckets buckets)
    // and a tree walk.
    mutable std::vector<const Object*> m_checkQueued;
    mutable std::vector<std::pair<const std::type_info*, std::uint64_t>> m_checkTypes;
    mutable std::size_t m_checkTypesBuckets = 0;
    mutable std::vector<const Transform*> m_checkStack;
};

} // namespace engine
