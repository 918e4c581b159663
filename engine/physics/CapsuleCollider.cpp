/*
 * Registers the capsule component and works out its world size with a function that other
 * capsule-shaped colliders can share.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider");

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    ReflectCollider(t);
    t.Field("Radius", &CapsuleCollider::m_radius)
        .NonNegative()
        .Field("Height", &CapsuleCollider::m_height)
        .NonNegative();
}

ColliderShape ScaledCapsule(float radius, float height, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    const float r = std::fabs(radius) * std::max(s.x, s.z);
    // Never shorter than its two caps: radius 0.5 and height 2 under scale (1, 0.25, 3) give r 1.5
    // and h 3, a sphere.
    const float h = std::max(std::fabs(height) * s.y, 2.0f * r);
    return {ColliderShape::Kind::Capsule, glm::vec3(r, h, 0.0f)};
}

ColliderShape CapsuleCollider::WorldShape() const {
    return ScaledCapsule(m_radius, m_height, GetTransform().LossyScale());
}

} // namespace engine
