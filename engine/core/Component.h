// A piece of behaviour attached to a scene object, driven by the frame's lifecycle steps.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <type_traits>
#include <vector>

namespace engine {

class Collider;
class Component;
class GameObject;
class Transform;
class World;

namespace detail {
struct InvariantBreaker;
inline constexpr unsigned char kHasUpdate = 1;
inline constexpr unsigned char kHasLateUpdate = 2;

// Which per-frame steps T overrides, so the frame only calls the ones that do something.
template <class T>
constexpr unsigned char StepsOf() {
    unsigned char steps = 0;
    if (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) {
        steps |= kHasUpdate;
    }
    if (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) {
        steps |= kHasLateUpdate;
    }
    return steps;
}

struct ComponentAccess {
    static void SetSteps(Component& component, unsigned char steps);
};
} // namespace detail

// Lifecycle steps, each run by the world (see World.h for the frame order):
//   OnCreate       once, when the object is created, cloned or added to while active in the
//                  hierarchy, otherwise when it first becomes active in the hierarchy;
//   OnEnable       after OnCreate, and each time the component or its object becomes live again;
//   OnStart        once, before the component's first OnUpdate;
//   OnUpdate       every frame while enabled and active in the hierarchy;
//   OnLateUpdate   every frame after all OnUpdate steps, tweens and timers;
//   OnTriggerEnter when another collider starts overlapping a trigger on this object;
//   OnDisable      when it stops being live (disabled, deactivated, or about to be destroyed);
//   OnDestroy      once, at the end of the frame in which it (or its object) was destroyed,
//                  if its OnCreate ran.
// A component marked for destruction gets no further steps but OnDisable and OnDestroy.
// Whatever is added to a dying object, or put under it, in those steps dies with it.
//
// The destructor runs after OnDestroy, once the scene has let the component go: an object's
// children are freed before it, and its components in the reverse of the order they were added,
// the transform last. A destructor may read its own object, its transform and their ancestors,
// but changes nothing of the scene and reaches nothing else of it; clean-up that needs the scene
// belongs in OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // OnEnable has run and OnDisable has not run since.
    bool IsLive() const { return m_live; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    bool CompareTag(std::string_view tag) const;
    // "object name (Type)": a component goes by its object's name.
    std::string ToString() const override;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool IsMarkedForDestroy() const { return m_markedForDestroy; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend struct detail::InvariantBreaker;
    friend struct detail::ComponentAccess;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_live = false; // OnEnable ran and OnDisable has not run since
    bool m_markedForDestroy = false;
    bool m_doomed = false; // freed at the end of this destruction step
    bool m_inUpdateList = false;
    unsigned char m_steps = detail::kHasUpdate | detail::kHasLateUpdate;
};

inline void detail::ComponentAccess::SetSteps(Component& component, unsigned char steps) {
    component.m_steps = steps;
}

} // namespace engine
