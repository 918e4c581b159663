// The world's collision physics on Bullet: keeps live colliders in a collision world, reports trigger
// entries in the physics phase, and answers the sweeps and contact tests of character controllers.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Collider;
struct PhysicsBody;

class PhysicsSystem final : public System {
public:
    explicit PhysicsSystem(World& world);
    int Order() const override { return SystemOrder::Physics; }
    ~PhysicsSystem() override;

    // Syncs every collider, then reports the trigger entries of this step.
    void StepPhysics() override;

    // Brings every live collider's placement, shape and trigger flag up to date with its object.
    void Sync();
    int ColliderCount() const { return static_cast<int>(m_bodies.size()); }

    struct Hit {
        float fraction;   // of the way from start to end at first touch
        glm::vec3 point;  // where it touched, in world space
        glm::vec3 normal; // of what was hit, facing the way back
        Collider* collider;
    };
    // The first solid collider on the segment, leaving out those of `ignore`'s object and below.
    std::optional<Hit> Raycast(const glm::vec3& from, const glm::vec3& to, const Transform* ignore = nullptr);
    // Moves the collider's own shape from `from` to `to` (centres, in world space) through solid
    // colliders, ignoring triggers and the colliders of its own object and its descendants.
    std::optional<Hit> Sweep(const Collider& mover, const glm::vec3& from, const glm::vec3& to);

    struct Penetration {
        float depth;
        glm::vec3 normal; // the way out
    };
    // Places the collider's shape at `at` and returns its deepest overlap with a solid, if any.
    std::optional<Penetration> DeepestPenetration(const Collider& mover, const glm::vec3& at);

    // Where the collider's shape centre is in the physics world.
    glm::vec3 BodyCentre(const Collider& collider) const;

private:
    friend class Collider;
    struct Bullet;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void SyncBody(PhysicsBody& body);
    void Place(PhysicsBody& body, const glm::vec3& position, const glm::quat& rotation);
    void CollectTriggerEntries();
    void ReportTriggerEntries();

    std::unique_ptr<Bullet> m_bullet;
    std::vector<std::unique_ptr<PhysicsBody>> m_bodies;

    struct Entry {
        Handle<Collider> trigger;
        Handle<Collider> other;
        int otherId;
    };
    std::vector<Entry> m_entries;
};

} // namespace engine
