// The world's collision physics on Bullet: keeps live colliders in a collision world, reports trigger
// entries in the physics phase, and answers the sweeps and contact tests of character controllers.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct btBroadphasePair;

namespace engine {

class Collider;
struct PhysicsBody;

// Colliders are synced only when their transform's version or their own fields changed. Trigger
// overlaps are kept per pair of colliders whose bounds meet; a pair is tested again only when its two
// shapes moved relative to each other or one changed, otherwise its last answer stands. Once the
// buffers have grown to the scene, a step allocates nothing.
class PhysicsSystem final : public System {
public:
    explicit PhysicsSystem(World& world);
    int Order() const override { return SystemOrder::Physics; }
    ~PhysicsSystem() override;

    // Syncs every collider, then reports the trigger entries of this step.
    void StepPhysics() override;
    // Every body belongs to a live collider of the world that points back at it, and every live
    // collider has a body.
    void Validate(std::vector<std::string>& problems) const override;

    // Brings every live collider's placement, shape and trigger flag up to date with its object,
    // skipping those whose transform and own fields have not changed since they were last synced.
    void Sync();
    // The same for one live collider, whether or not it changed: its body goes back to where its
    // object puts it (after contact tests tried it elsewhere, for instance).
    void Sync(const Collider& collider);
    int ColliderCount() const { return static_cast<int>(m_bodies.size()); }
    // The physics that holds the collider while it is live; null when it is not.
    static PhysicsSystem* Of(const Collider& collider);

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
    // Places the collider's shape at `at` and returns its deepest overlap with a solid, if any. The
    // shape stays there until Sync(collider) puts it back.
    std::optional<Penetration> DeepestPenetration(const Collider& mover, const glm::vec3& at);

    // Where the collider's shape centre is in the physics world.
    glm::vec3 BodyCentre(const Collider& collider) const;

    // Running totals of the work done in the collision world, for profiling.
    struct Counters {
        std::uint64_t sweeps = 0;
        std::uint64_t raycasts = 0;
        std::uint64_t overlapTests = 0; // a shape against every solid near it
        std::uint64_t pairTests = 0;    // one trigger pair
        std::uint64_t placements = 0;   // bodies moved in the broadphase
    };
    const Counters& GetCounters() const { return m_counters; }

private:
    friend class Collider;
    friend struct detail::InvariantBreaker;
    struct Bullet;
    struct PairState;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    static bool IsCurrent(const PhysicsBody& body);
    void SyncBody(PhysicsBody& body);
    void Place(PhysicsBody& body, const glm::vec3& position, const glm::quat& rotation);
    void LeaveWorld(PhysicsBody& body);
    PairState& StateOf(btBroadphasePair& pair);
    PairState& NewState(btBroadphasePair& pair);
    void FreeState(btBroadphasePair& pair);
    void CollectTriggerEntries();
    bool Overlapping(PhysicsBody& a, PhysicsBody& b);
    void MarkInside(PhysicsBody& trigger, PhysicsBody& other);
    void ReportTriggerEntries();

    const World& m_world;
    std::unique_ptr<Bullet> m_bullet;
    std::vector<std::unique_ptr<PhysicsBody>> m_bodies;
    std::uint64_t m_nextOrder = 0;
    Counters m_counters;

    // Pair states live here; a pair in the cache holds its slot number, counted from 1.
    std::vector<PairState> m_states;
    std::vector<std::uintptr_t> m_freeStates;

    struct Entry {
        std::uint64_t triggerOrder;
        int otherId;
        Handle<Collider> trigger;
        Handle<Collider> other;
    };
    std::vector<Entry> m_entries;
    // Kept between steps so that a step reuses their memory.
    std::vector<Entry> m_spareEntries;
    std::vector<Handle<Component>> m_receivers;
};

} // namespace engine
