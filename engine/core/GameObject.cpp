/*
 * Builds an object around its transform, which takes the first component slot, and passes
 * activation changes and added components on to the world. Template objects keep the same data,
 * but the world is not told of their changes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, bool isTemplate, std::unique_ptr<Transform> transform)
    : m_world(&world), m_isTemplate(isTemplate) {
    SetName(std::move(name));
    if (transform == nullptr) {
        transform = std::make_unique<Transform>();
    }
    m_transform = transform.get();
    m_transform->m_gameObject = this;
    m_transform->m_created = true;
    // Room for the transform and one more, which most objects carry: one allocation, not two.
    m_components.reserve(2);
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // The reverse of the order they were added in, so the transform (always first) goes last.
    while (!m_components.empty()) {
        m_components.pop_back();
    }
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    if (m_isTemplate) {
        return;
    }
    const Transform* parent = m_transform->Parent();
    // The top of a detached tree only records the flag.
    if (parent == nullptr && !m_isRoot) {
        return;
    }
    // The parent's effective state is passed along, so activating a child under an inactive parent
    // does not make it active in the hierarchy.
    m_world->RefreshActive(*this, parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* type = TypeRegistry::Instance().Find(typeName);
    if (type == nullptr || !type->create || type->isTransform) {
        return nullptr;
    }
    auto component = type->create();
    Component* ref = component.get();
    Attach(std::move(component));
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // The owner and the list entry are set before the world is told, since the component's own
    // lookups go through m_gameObject.
    ref.m_gameObject = this;
    m_components.push_back(std::move(component));
    if (!m_isTemplate) {
        m_world->OnComponentAttached(ref);
    }
}

} // namespace engine
