// A sphere collider of radius `Radius` around its centre, scaled by its object's largest scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius) {
        m_radius = radius;
        Changed();
    }

    ColliderShape WorldShape() const override;

    static void Reflect(TypeBuilder<SphereCollider>& t);

private:
    float m_radius = 0.5f;
};

} // namespace engine
