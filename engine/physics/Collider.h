// Base of every collider: a shape placed by its object's transform, solid or a trigger.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

struct PhysicsBody;

// A collider's shape in world units, with its object's scale applied.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    // Box: full extents. Sphere: x is the radius. Capsule: x is the radius, y the whole height
    // along its local y axis, caps included.
    glm::vec3 size{1.0f};
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// A live collider (enabled, on an active object) is in its world's physics; it follows its object's
// transform at every physics step. Another collider that starts overlapping a trigger makes every
// component on the trigger's object get OnTriggerEnter with that collider.
// Physics resyncs a collider only when its transform's version or its own revision changed, so a
// setter of anything that shapes or places the collider calls Changed().
class Collider : public Component {
public:
    // Offset of the shape from the object's origin, in the object's own space.
    const glm::vec3& Center() const { return m_center; }
    void SetCenter(const glm::vec3& center) {
        m_center = center;
        Changed();
    }
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger) {
        m_isTrigger = isTrigger;
        Changed();
    }

    virtual ColliderShape WorldShape() const = 0;
    // An upright shape keeps world up whatever its object's rotation.
    virtual bool Upright() const { return false; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider() = default;

    template <class T>
    static void ReflectCollider(TypeBuilder<T>& t) {
        t.Field("Center", &Collider::m_center).Field("IsTrigger", &Collider::m_isTrigger);
    }
    void Changed() { ++m_revision; }

private:
    friend class PhysicsSystem;
    friend struct detail::InvariantBreaker;

    glm::vec3 m_center{0.0f};
    bool m_isTrigger = false;
    std::uint32_t m_revision = 0;
    PhysicsBody* m_body = nullptr; // owned by the physics system while the collider is live
};

} // namespace engine
