// Marking objects and components for destruction, and the end-of-frame destruction step.
#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void World::MarkSubtree(GameObject& root) {
    VisitSubtree(root, [](GameObject& object) {
        object.m_markedForDestroy = true;
        for (const auto& component : object.m_components) {
            component->m_markedForDestroy = true;
        }
        return true;
    });
}

void World::Destroy(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        if (gameObject->IsTemplate()) {
            Log::Error("[World] - Templates cannot be destroyed: \"" + gameObject->Name() + "\".");
            return;
        }
        MarkSubtree(*gameObject);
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
    if (m_destroyQueue.empty()) {
        return;
    }
    const StepGuard guard(*this);
    // Steps of the doomed may destroy more, or add to what is going; keep on until all is settled.
    for (;;) {
        if (!m_destroyQueue.empty()) {
            m_destroySpare.swap(m_destroyQueue);
            for (std::size_t i = 0; i < m_destroySpare.size(); ++i) {
                Object* object = m_destroySpare[i].Get();
                if (object == nullptr) {
                    continue;
                }
                if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
                    if (!gameObject->m_doomed) {
                        const std::size_t from = m_doomedObjects.size();
                        Doom(*gameObject);
                        RunDoomSteps(from);
                    }
                } else if (auto* component = static_cast<Component*>(object);
                           !component->m_doomed && !component->GetGameObject().m_doomed) {
                    component->m_doomed = true;
                    m_doomedComponents.push_back(component);
                    MakeDormant(*component);
                    if (component->m_created) {
                        component->m_created = false;
                        component->OnDestroy();
                    }
                }
            }
            m_destroySpare.clear();
            continue;
        }
        if (m_doomChanges == 0) {
            break;
        }
        // Something joined a doomed object after that object's steps had run.
        m_doomChanges = 0;
        RunDoomSteps(0);
    }
    FreeDoomed();
}

void World::Doom(GameObject& root) {
    VisitSubtree(root, [this](GameObject& object) {
        // A doomed subtree moved under this one is in the list already.
        if (object.m_doomed) {
            return false;
        }
        object.m_doomed = true;
        object.m_markedForDestroy = true;
        for (const auto& component : object.m_components) {
            component->m_markedForDestroy = true;
            component->m_doomed = true;
        }
        m_doomedObjects.push_back(&object);
        return true;
    });
}

void World::RunDoomSteps(std::size_t from) {
    // Indices, not iterators: the steps may add components and doomed children as they run.
    for (std::size_t i = from; i < m_doomedObjects.size(); ++i) {
        GameObject& object = *m_doomedObjects[i];
        for (std::size_t j = 0; j < object.m_components.size(); ++j) {
            MakeDormant(*object.m_components[j]);
        }
    }
    for (std::size_t i = from; i < m_doomedObjects.size(); ++i) {
        GameObject& object = *m_doomedObjects[i];
        for (std::size_t j = 0; j < object.m_components.size(); ++j) {
            Component& component = *object.m_components[j];
            // Live only if it was put under the doomed object after the disable pass above.
            MakeDormant(component);
            if (component.m_created && &component != object.m_transform) {
                component.m_created = false;
                component.OnDestroy();
            }
        }
    }
}

void World::FreeDoomed() {
    auto gone = [](const Component* component) { return component->m_doomed; };
    std::erase_if(m_updateList, gone);
    std::erase_if(m_lateList, gone);
    std::erase_if(m_startQueue, gone);
    for (detail::IndexBucket* bucket : m_bucketList) {
        if (std::erase_if(bucket->entries,
                          [](const detail::IndexEntry& e) { return e.component->m_doomed; }) > 0) {
            ++bucket->changes;
        }
    }
    for (Component* component : m_doomedComponents) {
        GameObject& owner = component->GetGameObject();
        if (!owner.m_doomed) {
            std::erase_if(owner.m_components,
                          [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
        }
    }
    m_doomedComponents.clear();
    // A doomed object whose parent stays (a step may have moved it there) is the top of a doomed
    // subtree; everything below it is doomed too. Find them all before anything is freed.
    for (GameObject* object : m_doomedObjects) {
        const Transform* parent = object->GetTransform().m_parent;
        if (parent == nullptr || !parent->GetGameObject().m_doomed) {
            m_doomedRoots.push_back(object);
        }
    }
    m_doomedObjects.clear();
    for (GameObject* root : m_doomedRoots) {
        DetachFromParent(root->GetTransform());
        FreeTree(*root);
    }
    m_doomedRoots.clear();
}

void World::FreeTree(GameObject& root) {
    // The reverse of the depth-first order puts every object after all of its descendants.
    const std::size_t from = m_freeScratch.size();
    VisitSubtree(root, [this](GameObject& object) {
        m_freeScratch.push_back(&object);
        return true;
    });
    for (std::size_t i = m_freeScratch.size(); i-- > from;) {
        m_objects.erase(m_freeScratch[i]->GetInstanceID());
    }
    m_freeScratch.resize(from);
}

} // namespace engine
