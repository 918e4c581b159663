/*
 * Registers the box component and gives physics its extents in world units.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider, "BoxCollider");

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    ReflectCollider(t);
    t.Field("Size", &BoxCollider::m_size).NonNegative();
}

ColliderShape BoxCollider::WorldShape() const {
    // Mirroring makes scale negative: size 2 at scale -3 gives 6.
    return {ColliderShape::Kind::Box, glm::abs(m_size * GetTransform().LossyScale())};
}

} // namespace engine
