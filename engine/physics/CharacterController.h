// An upright capsule moved by Move(delta): it collides, slides along what it hits, climbs steps up
// to its step offset, and reports whether it is standing on something.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

#include <glm/glm.hpp>

#include <limits>
#include <optional>

namespace engine {

// Which sides of the capsule touched something during a move.
enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
}

// The capsule keeps a gap of `SkinWidth` from what it touches, so it rests that far above a floor;
// a step is climbed when its top is at most `StepOffset` above that floor, not above the foot.
// Surfaces steeper than `SlopeLimit` degrees act as walls when walked into. Other colliders see it
// as a solid capsule; it enters triggers like any collider.
class CharacterController final : public Collider {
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
    float SkinWidth() const { return m_skinWidth; }
    void SetSkinWidth(float skinWidth) { m_skinWidth = skinWidth; }
    float StepOffset() const { return m_stepOffset; }
    void SetStepOffset(float stepOffset) { m_stepOffset = stepOffset; }
    float SlopeLimit() const { return m_slopeLimit; }
    void SetSlopeLimit(float degrees) { m_slopeLimit = degrees; }

    // Touched something below during the last move.
    bool IsGrounded() const { return m_grounded; }

    // Moves the object by `delta` (world units) as far as solid colliders let it, sliding along
    // them. Does nothing on a controller that is not live.
    CollisionFlags Move(const glm::vec3& delta);

    ColliderShape WorldShape() const override;
    bool Upright() const override { return true; }

    static void Reflect(TypeBuilder<CharacterController>& t);

private:
    enum class Pass { Up, Side, Down };
    // What the downward pass came to rest on.
    struct Landing {
        bool steep = false;
        float height = -std::numeric_limits<float>::infinity();
    };

    glm::vec3 Passes(PhysicsSystem& physics, glm::vec3 position, const glm::vec3& delta, float stepUp,
                     CollisionFlags& flags, Landing& landing) const;
    glm::vec3 Slide(PhysicsSystem& physics, glm::vec3 position, glm::vec3 motion, Pass pass,
                    CollisionFlags& flags, Landing& landing) const;
    // Something solid whose top is above `highest` lies less than a skin ahead of the capsule at
    // `centre` along the walk.
    bool TooHighWithinSkin(PhysicsSystem& physics, const glm::vec3& centre, const glm::vec3& delta,
                           float highest) const;
    // The surface just past a contact, seen from above.
    std::optional<PhysicsSystem::Hit> SurfaceUnder(PhysicsSystem& physics, const PhysicsSystem::Hit& hit,
                                                   const glm::vec3& centre) const;
    glm::vec3 Depenetrate(PhysicsSystem& physics, glm::vec3 position) const;

    float m_radius = 0.5f;
    float m_height = 2.0f;
    float m_skinWidth = 0.08f;
    float m_stepOffset = 0.3f;
    float m_slopeLimit = 45.0f;
    bool m_grounded = false;
};

} // namespace engine
