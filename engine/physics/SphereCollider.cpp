/*
 * Registers the sphere collider with its radius as a non-negative field, and works out its
 * world-space size from the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider, "SphereCollider");

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    ReflectCollider(t);
    t.Field("Radius", &SphereCollider::m_radius).NonNegative();
}

ColliderShape SphereCollider::WorldShape() const {
    const glm::vec3 scale = glm::abs(GetTransform().LossyScale());
    // With a radius of 0.5, a scale of (1, -3, 2) gives 1.5.
    const float radius = std::fabs(m_radius) * std::max({scale.x, scale.y, scale.z});
    return {ColliderShape::Kind::Sphere, glm::vec3(radius, 0.0f, 0.0f)};
}

} // namespace engine
