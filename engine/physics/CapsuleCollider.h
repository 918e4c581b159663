// A capsule collider along its object's local y axis: `Radius`, and `Height` from cap to cap.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius) {
        m_radius = radius;
        Changed();
    }
    float Height() const { return m_height; }
    void SetHeight(float height) {
        m_height = height;
        Changed();
    }

    ColliderShape WorldShape() const override;

    static void Reflect(TypeBuilder<CapsuleCollider>& t);

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
};

// The capsule of a radius and height under a scale: the radius grows with the larger of x and z.
ColliderShape ScaledCapsule(float radius, float height, const glm::vec3& scale);

} // namespace engine
