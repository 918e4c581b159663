// A box collider: full extents `Size` around its centre, turned and scaled with its object.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    const glm::vec3& Size() const { return m_size; }
    void SetSize(const glm::vec3& size) {
        m_size = size;
        Changed();
    }

    ColliderShape WorldShape() const override;

    static void Reflect(TypeBuilder<BoxCollider>& t);

private:
    glm::vec3 m_size{1.0f};
};

} // namespace engine
