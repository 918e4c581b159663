// A scene object: name, tag, layer, active flag, a transform and its other components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    Transform& GetTransform() const { return *m_transform; }

    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    // Only a look (a puff of dust, say) that play never reads: it and what is under it stay out
    // of the world's state hash, so adding or playing one leaves replays' hashes as they were.
    bool LookOnly() const { return m_lookOnly; }
    void SetLookOnly(bool lookOnly) { m_lookOnly = lookOnly; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Runs the creation, enable and disable steps that the change calls for, here and below.
    void SetActive(bool active);

    // Part of a loaded template rather than of the running scene: gets no lifecycle steps.
    bool IsTemplate() const { return m_isTemplate; }
    bool IsMarkedForDestroy() const { return m_markedForDestroy; }
    World& GetWorld() const { return *m_world; }

    // Adds a component; on an object active in the hierarchy its OnCreate and OnEnable run
    // before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(!std::is_base_of_v<Transform, T>,
                      "a transform kind is chosen when the object is created");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        detail::ComponentAccess::SetSteps(*component, detail::StepsOf<T>());
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Adds a component of a registered type by its name; null when the name is unknown, names an
    // abstract type or a transform kind (an object has one transform, chosen when it is created).
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // This object and its descendants, depth first, parents before children.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(*this, includeInactive, found);
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto found = GetComponentsInChildren<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = m_transform; t != nullptr; t = t->Parent()) {
            if (auto* found = t->GetGameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class World;
    friend class ContentReader;
    friend class Transform;
    friend struct detail::InvariantBreaker;

    // A null transform stands for a plain one.
    GameObject(World& world, std::string name, bool isTemplate, std::unique_ptr<Transform> transform);
    void Attach(std::unique_ptr<Component> component);

    template <class T>
    static void CollectInChildren(const GameObject& object, bool includeInactive, std::vector<T*>& found) {
        if (!includeInactive && !object.m_activeInHierarchy) {
            return;
        }
        for (const auto& component : object.m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                found.push_back(typed);
            }
        }
        for (const Transform* child : object.m_transform->Children()) {
            CollectInChildren<T>(child->GetGameObject(), includeInactive, found);
        }
    }

    World* m_world;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_lookOnly = false;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_isTemplate = false;
    bool m_markedForDestroy = false;
    bool m_survivesLoad = false;
    bool m_isRoot = false;  // at the top of the live tree (detached trees are not)
    bool m_inScene = false; // part of the live tree, so its components are indexed
    bool m_doomed = false;  // being destroyed in this frame's destruction step
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return m_gameObject->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

} // namespace engine
