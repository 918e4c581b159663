// Single services: a component made on first use, on a root object of its own that survives scene loads.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <mutex>
#include <string>

namespace Zor {

// T is a component type. The instance is held through a handle, so a service whose object was
// destroyed, or that belonged to a world that is gone, reads as missing and is made again.
// Instance holds a reentrant lock for the whole test-and-create step, one lock per T;
// Has and Remove take none.
template <class T>
class Singleton {
public:
    static T& Instance() {
        std::lock_guard lock(m_lock);
        if (T* instance = m_instance.Get()) {
            return *instance;
        }
        const std::string name = engine::TypeNameOf<T>();
        engine::World& world = engine::World::Current();
        engine::GameObject& object = world.CreateGameObject("[Singleton] - " + name);
        world.SurviveSceneLoads(object);
        // OnCreate runs inside AddComponent, so the service is set up when this returns.
        T& instance = object.AddComponent<T>();
        m_instance = instance;
        engine::Log::Info("[Singleton] - \"" + name + "\" has set up.");
        return instance;
    }

    static bool Has() { return m_instance.Get() != nullptr; }

    // The object goes at the end of the frame; the next Instance makes a new service at once.
    static void Remove() {
        if (T* instance = m_instance.Get()) {
            engine::GameObject& object = instance->GetGameObject();
            object.GetWorld().Destroy(object);
        }
        m_instance.Reset();
    }

private:
    static inline std::recursive_mutex m_lock;
    static inline engine::Handle<T> m_instance;
};

} // namespace Zor
