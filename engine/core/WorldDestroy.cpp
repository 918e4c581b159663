// Marking objects and components for destruction, and the end-of-frame destruction step.
#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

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

} // namespace engine
