// Creating objects, placing them in the tree, and the create/enable/disable steps.
#include "engine/core/World.h"

namespace engine {

void World::PreOrder(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        PreOrder(child->GetGameObject(), out);
    }
}

GameObject& World::CreateDetached(std::string name, bool isTemplate, std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> object(
        new GameObject(*this, std::move(name), isTemplate, std::move(transform)));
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
    transform.MarkChanged();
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
    transform.MarkChanged();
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

} // namespace engine
