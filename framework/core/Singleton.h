// Single services: a component made on first use, on a root object of its own that survives scene loads.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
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
// worlds. A read finds the service of the world it last answered for without a lock; only the
// look-up for another world and the test-and-create step take the reentrant lock of T.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (T* instance = Cached()) {
            return *instance;
        }
        return Create();
    }

    static bool Has() {
        if (Cached() != nullptr) {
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
    }

private:
    struct Entry {
        const engine::World* world;
        engine::Handle<T> instance;
    };

    static T* Cached() {
        const Entry* entry = m_last.load(std::memory_order_relaxed);
        if (entry == nullptr || entry->world != engine::World::TryCurrent()) {
            return nullptr;
        }
        return entry->instance.Get();
    }

    static Entry* Find(const engine::World* world) {
        for (const auto& entry : m_entries) {
            if (entry->world == world) {
                return entry.get();
            }
        }
        return nullptr;
    }

    static T& Create() {
        std::lock_guard lock(m_lock);
        engine::World& world = engine::World::Current();
        Entry* entry = Find(&world);
        if (entry == nullptr) {
            entry = m_entries.emplace_back(std::make_unique<Entry>(Entry{&world, {}})).get();
        }
        m_last.store(entry, std::memory_order_relaxed);
        // Entries of other worlds whose service is gone (their world most likely with it).
        std::erase_if(m_entries, [entry](const std::unique_ptr<Entry>& other) {
            return other.get() != entry && other->instance.Get() == nullptr;
        });
        if (T* instance = entry->instance.Get()) {
            return *instance;
        }
        const std::string name = engine::TypeNameOf<T>();
        engine::GameObject& object = world.CreateGameObject("[Singleton] - " + name);
        world.SurviveSceneLoads(object);
        // OnCreate runs inside AddComponent, so the service is set up when this returns.
        T& instance = object.AddComponent<T>();
        entry->instance = instance;
        engine::Log::Info("[Singleton] - \"" + name + "\" has set up.");
        return instance;
    }

    static inline std::recursive_mutex m_lock;
    // One entry per world that asked, under the lock; the one read last is also kept for reads
    // that take no lock.
    static inline std::vector<std::unique_ptr<Entry>> m_entries;
    static inline std::atomic<const Entry*> m_last{nullptr};
};

} // namespace Zor
