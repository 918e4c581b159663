/*
 * Keeps a component's enabled flag in step with its live state in the world, and answers name, tag
 * and transform queries through its object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    // A transform ignores the call, so it can't be disabled.
    if (m_enabled == enabled || dynamic_cast<Transform*>(this) != nullptr) {
        return;
    }
    m_enabled = enabled;
    // Without an object, or on a template, only the flag changes.
    if (m_gameObject == nullptr || m_gameObject->IsTemplate()) {
        return;
    }
    World& world = m_gameObject->GetWorld();
    if (enabled) {
        // A component not yet created, dying or under an inactive object stays dormant despite the
        // flag.
        if (m_created && !m_markedForDestroy && m_gameObject->ActiveInHierarchy()) {
            world.MakeLive(*this);
        }
    } else {
        world.MakeDormant(*this);
    }
}

std::string Component::ToString() const {
    return GetGameObject().Name() + " (" + TypeName() + ")";
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject != nullptr && m_gameObject->ActiveInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const {
    return m_gameObject->CompareTag(tag);
}

} // namespace engine
