// Single services: a component made on first use, on a root object of its own that survives scene loads.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zor {

// T is a component type. Each world has its own service, and Instance answers for the current one
// (engine::World::TryCurrent), so a second live world neither borrows the first one's service nor
// loses its own when it stops being current. A service whose object was destroyed, or whose world
// is gone, reads as missing and is made again.
//
// Like everything that touches engine objects, these are called on the thread that runs the
// worlds. A read finds the service it last answered for without a lock, as long as its world is
// still the current one; only the look-up for another world and the test-and-create step take the
// reentrant lock of T.
//
// That read is one load from a fixed place: the cached service, which its destruction clears (its
// anchor tells the cache) and which is emptied whenever the current world changes, so it never
// answers for another world, nor for a new world made where a destroyed one was.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (T* instance = m_cached) [[likely]] {
            return *instance;
        }
        return Create();
    }

    static bool Has() {
        if (m_cached != nullptr) {
            return true;
        }
        std::lock_guard lock(m_lock);
        const Entry* entry = Find(engine::World::TryCurrent());
        return entry != nullptr && entry->instance.Get() != nullptr;
    }

    // The object goes at the end of the frame; the next Instance makes a new service at once.
    static void Remove() {
        std::lock_guard lock(m_lock);
        Entry* entry = Find(engine::World::TryCurrent());
        if (entry == nullptr) {
            return;
        }
        if (T* instance = entry->instance.Get()) {
            engine::GameObject& object = instance->GetGameObject();
            object.GetWorld().Destroy(object);
        }
        entry->instance.Reset();
        Forget();
    }

private:
    struct Entry {
        const engine::World* world;
        engine::Handle<T> instance;
    };

    static void Forget() {
        m_cached = nullptr;
        m_cachedObject = nullptr;
    }

    // Only the object is left to compare with: the service part of it has already gone.
    static void Gone(const engine::Object& object) {
        if (m_cachedObject == &object) {
            Forget();
        }
    }

    static void Remember(T& instance) {
        const engine::Object& object = instance;
        object.Anchor()->onGone = &Gone;
        m_cached = &instance;
        m_cachedObject = &object;
        engine::World::OnCurrentChange(&Forget);
    }

    static Entry* Find(const engine::World* world) {
        for (const auto& entry : m_entries) {
            if (entry->world == world) {
                return entry.get();
            }
        }
        return nullptr;
    }

    // Out of line and cold, so the read above stays one load and a test.
    [[gnu::cold, gnu::noinline]] static T& Create() {
        std::lock_guard lock(m_lock);
        engine::World& world = engine::World::Current();
        Entry* entry = Find(&world);
        if (entry == nullptr) {
            entry = m_entries.emplace_back(std::make_unique<Entry>(Entry{&world, {}})).get();
        }
        // Entries of other worlds whose service is gone (their world most likely with it).
        std::erase_if(m_entries, [entry](const std::unique_ptr<Entry>& other) {
            return other.get() != entry && other->instance.Get() == nullptr;
        });
        if (T* instance = entry->instance.Get()) {
            Remember(*instance);
            return *instance;
        }
        const std::string name = engine::TypeNameOf<T>();
        engine::GameObject& object = world.CreateGameObject("[Singleton] - " + name);
        world.SurviveSceneLoads(object);
        // OnCreate runs inside AddComponent, so the service is set up when this returns.
        T& instance = object.AddComponent<T>();
        entry->instance = instance;
        Remember(instance);
        engine::Log::Info("[Singleton] - \"" + name + "\" has set up.");
        return instance;
    }

    static inline std::recursive_mutex m_lock;
    // One entry per world that asked, under the lock.
    static inline std::vector<std::unique_ptr<Entry>> m_entries;
    // The service last answered for, read without the lock.
    static constinit inline T* m_cached = nullptr;
    static constinit inline const engine::Object* m_cachedObject = nullptr;
};

} // namespace Zor
