#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Checks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// What the physics world keeps of a live collider.
struct PhysicsBody {
    PhysicsSystem* system = nullptr; // the owner, which outlives the body
    Handle<Collider> collider;
    int id = 0;
    // When the body joined: triggers are gone through in this order, the same on every run.
    std::uint64_t order = 0;
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    ColliderShape shapeKey;
    bool trigger = false;
    bool placed = false;
    // What the last sync saw (a body is synced as it joins); while both stay the same the body is up
    // to date.
    std::uint64_t version = 0;
    std::uint32_t revision = 0;
    // Since the last trigger pass: placed anew, and given another shape.
    bool moved = true;
    bool reshaped = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What the trigger pass knows of a pair of bodies whose bounds meet. A and B are the pair cache's
// first and second proxy.
struct PhysicsSystem::PairState {
    bool sameObject = false; // two colliders of one object never report each other
    bool tested = false;
    bool overlapping = false;
    // B is inside A as far as entries go (reported, or still inside since), and the other way.
    bool aHasB = false;
    bool bHasA = false;
    // B's pose in A's frame when the pair was last tested: the answer holds while it stays.
    btTransform relative = btTransform::getIdentity();
};

namespace {

constexpr int kSolidGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
// Bullet's default collision margin; thin boxes get a thinner one so that they keep their size.
constexpr float kMargin = 0.04f;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

std::unique_ptr<btConvexShape> MakeShape(const ColliderShape& shape) {
    switch (shape.kind) {
    case ColliderShape::Kind::Box: {
        const glm::vec3 half = glm::max(shape.size * 0.5f, glm::vec3(1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        box->setMargin(std::min(kMargin, 0.5f * std::min({half.x, half.y, half.z})));
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(shape.size.x, 1e-4f));
    case ColliderShape::Kind::Capsule: {
        const float radius = std::max(shape.size.x, 1e-4f);
        return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, shape.size.y - 2.0f * radius));
    }
    }
    return nullptr;
}

PhysicsBody* BodyOf(const btCollisionObject* object) {
    return static_cast<PhysicsBody*>(object->getUserPointer());
}
PhysicsBody* BodyOf(const btBroadphaseProxy* proxy) {
    return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// A collider takes its body out when it stops being live, so a body always has its collider.
Collider& ColliderOf(const PhysicsBody& body) {
    Collider* collider = body.collider.Get();
    ENGINE_CHECK(
        collider != nullptr,
        "[PhysicsSystem] - A body's collider is gone: it stopped being live without removing its body.");
    return *collider;
}

// Colliders on the mover's own object or below it never stop it.
bool IsOwnPart(const PhysicsBody& body, const Transform& mover) {
    return ColliderOf(body).GetTransform().IsChildOf(mover);
}

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Transform& mover)
        : ClosestConvexResultCallback(from, to), m_mover(mover) {
        m_collisionFilterGroup = kSolidGroup;
        m_collisionFilterMask = kSolidGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestConvexResultCallback::needsCollision(proxy) && !IsOwnPart(*BodyOf(proxy), m_mover);
    }
    const Transform& m_mover;
};

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const Transform* ignore)
        : ClosestRayResultCallback(from, to), m_ignore(ignore) {
        m_collisionFilterGroup = kSolidGroup;
        m_collisionFilterMask = kSolidGroup;
        // Bullet's default test of a ray against a convex shape is off by up to about a centimetre;
        // the GJK cast finds the surface itself.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestRayResultCallback::needsCollision(proxy) &&
               (m_ignore == nullptr || !IsOwnPart(*BodyOf(proxy), *m_ignore));
    }
    const Transform* m_ignore;
};

glm::vec3 Facing(const btVector3& normal, const glm::vec3& motion) {
    glm::vec3 n = ToGlm(normal);
    const float length = glm::length(n);
    n = length > 0.0f ? n / length : glm::vec3(0.0f);
    return glm::dot(n, motion) > 0.0f ? -n : n;
}

// Finds the deepest overlap of `self` with what it is tested against: only real overlaps (negative
// distance) count, not the near misses within the margin that Bullet also reports.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    // With `mover`, the colliders of its own tree are left out.
    OverlapCallback(const btCollisionObject& self, int group, int mask, const Transform* mover)
        : m_self(self), m_mover(mover) {
        m_collisionFilterGroup = group;
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               (m_mover == nullptr || !IsOwnPart(*BodyOf(proxy), *m_mover));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float distance = point.getDistance();
        if (distance >= 0.0f) {
            return 0;
        }
        // The normal points from B towards A.
        const bool selfIsA = a->getCollisionObject() == &m_self;
        const glm::vec3 out = ToGlm(point.m_normalWorldOnB) * (selfIsA ? 1.0f : -1.0f);
        if (!m_deepest || distance < -m_deepest->depth) {
            m_deepest = PhysicsSystem::Penetration{-distance, out};
        }
        return 0;
    }
    const btCollisionObject& m_self;
    const Transform* m_mover;
    std::optional<PhysicsSystem::Penetration> m_deepest;
};

// Overlap depends only on where two shapes are relative to each other; pairs that moved together
// (a trigger on a turning page and the page) keep their answer. The tolerance, in world units, is
// far above float noise and far below anything a player can see.
constexpr float kSamePlacement = 1e-4f;

bool SamePlacement(const btTransform& a, const btTransform& b) {
    constexpr float limit = kSamePlacement * kSamePlacement;
    if ((a.getOrigin() - b.getOrigin()).length2() > limit) {
        return false;
    }
    for (int row = 0; row < 3; ++row) {
        if ((a.getBasis()[row] - b.getBasis()[row]).length2() > limit) {
            return false;
        }
    }
    return true;
}

} // namespace

struct PhysicsSystem::Bullet {
    // The pair cache keeps only pairs with a trigger in them; solids meeting solids report nothing.
    struct TriggerPairs final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            return ((a->m_collisionFilterGroup | b->m_collisionFilterGroup) & kTriggerGroup) != 0;
        }
    };

    Bullet() { pairs.setOverlapFilterCallback(&triggerPairs); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // Queries walk the broadphase tree themselves; the pairs are the triggers' candidates. The
    // broadphase adds a pair as soon as two bodies' padded bounds meet; dropping pairs whose bounds
    // parted is left to the trigger pass.
    TriggerPairs triggerPairs;
    btHashedOverlappingPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

PhysicsSystem::PhysicsSystem(World& world) : m_world(world), m_bullet(std::make_unique<Bullet>()) {
    m_bullet->world.setForceUpdateAllAabbs(false);
}

PhysicsSystem::~PhysicsSystem() {
    for (const auto& body : m_bodies) {
        m_bullet->world.removeCollisionObject(&body->object);
        if (Collider* collider = body->collider.Get()) {
            collider->m_body = nullptr;
        }
    }
}

void PhysicsSystem::Validate(std::vector<std::string>& problems) const {
    for (const auto& body : m_bodies) {
        const Collider* collider = body->collider.Get();
        if (collider == nullptr) {
            problems.push_back("[PhysicsSystem] - A body outlived its collider (" + std::to_string(body->id) +
                               ").");
        } else if (collider->m_body != body.get()) {
            problems.push_back("[PhysicsSystem] - A body of " + collider->ToString() +
                               " is not the one the collider knows.");
        } else if (!collider->IsLive()) {
            problems.push_back("[PhysicsSystem] - " + collider->ToString() +
                               " keeps a body while it is not enabled.");
        }
    }
    for (const Collider* collider : m_world.Each<Collider>(ComponentFilter::All)) {
        if (collider->IsLive() && collider->m_body == nullptr) {
            problems.push_back("[PhysicsSystem] - " + collider->ToString() + " is enabled but has no body.");
        }
    }
}

void PhysicsSystem::Add(Collider& collider) {
    if (collider.m_body != nullptr) {
        return;
    }
    auto body = std::make_unique<PhysicsBody>();
    body->system = this;
    body->collider = &collider;
    body->id = collider.GetInstanceID();
    body->order = m_nextOrder++;
    body->object.setUserPointer(body.get());
    body->trigger = collider.IsTrigger();
    body->shapeKey = collider.WorldShape();
    body->shape = MakeShape(body->shapeKey);
    body->object.setCollisionShape(body->shape.get());
    collider.m_body = body.get();
    SyncBody(*body);
    m_bullet->world.addCollisionObject(&body->object, body->trigger ? kTriggerGroup : kSolidGroup,
                                       btBroadphaseProxy::AllFilter);
    m_bodies.push_back(std::move(body));
}

void PhysicsSystem::Remove(Collider& collider) {
    PhysicsBody* body = collider.m_body;
    if (body == nullptr) {
        return;
    }
    collider.m_body = nullptr;
    LeaveWorld(*body);
    std::erase_if(m_bodies, [body](const std::unique_ptr<PhysicsBody>& b) { return b.get() == body; });
}

void PhysicsSystem::LeaveWorld(PhysicsBody& body) {
    // The broadphase drops the body's pairs with it; their states go back to the pool first.
    const btBroadphaseProxy* proxy = body.object.getBroadphaseHandle();
    btBroadphasePairArray& pairs = m_bullet->pairs.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        if (pairs[i].m_pProxy0 == proxy || pairs[i].m_pProxy1 == proxy) {
            FreeState(pairs[i]);
        }
    }
    m_bullet->world.removeCollisionObject(&body.object);
}

PhysicsSystem::PairState& PhysicsSystem::StateOf(btBroadphasePair& pair) {
    const auto slot = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
    return slot != 0 ? m_states[slot - 1] : NewState(pair);
}

PhysicsSystem::PairState& PhysicsSystem::NewState(btBroadphasePair& pair) {
    std::uintptr_t slot = 0;
    if (m_freeStates.empty()) {
        m_states.emplace_back();
        slot = m_states.size();
    } else {
        slot = m_freeStates.back();
        m_freeStates.pop_back();
        m_states[slot - 1] = PairState{};
    }
    pair.m_internalInfo1 = reinterpret_cast<void*>(slot);
    return m_states[slot - 1];
}

void PhysicsSystem::FreeState(btBroadphasePair& pair) {
    if (const auto slot = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1); slot != 0) {
        m_freeStates.push_back(slot);
        pair.m_internalInfo1 = nullptr;
    }
}

void PhysicsSystem::Place(PhysicsBody& body, const glm::vec3& position, const glm::quat& rotation) {
    if (body.placed && position == body.position && rotation == body.rotation) {
        return;
    }
    body.placed = true;
    body.moved = true;
    body.position = position;
    body.rotation = rotation;
    btTransform pose(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBt(position));
    body.object.setWorldTransform(pose);
    if (body.object.getBroadphaseHandle() != nullptr) {
        m_bullet->world.updateSingleAabb(&body.object);
        ++m_counters.placements;
    }
}

bool PhysicsSystem::IsCurrent(const PhysicsBody& body) {
    const Collider& collider = ColliderOf(body);
    return body.revision == collider.m_revision &&
           body.version == collider.GetGameObject().GetTransform().Version();
}

void PhysicsSystem::SyncBody(PhysicsBody& body) {
    const Collider& collider = ColliderOf(body);
    const Transform& transform = collider.GetTransform();
    body.version = transform.Version();
    body.revision = collider.m_revision;
    const ColliderShape shape = collider.WorldShape();
    const bool inWorld = body.object.getBroadphaseHandle() != nullptr;
    if (!(shape == body.shapeKey)) {
        body.shapeKey = shape;
        body.shape = MakeShape(shape);
        body.object.setCollisionShape(body.shape.get());
        body.placed = false;
        body.reshaped = true;
    }
    if (collider.IsTrigger() != body.trigger && inWorld) {
        body.trigger = collider.IsTrigger();
        LeaveWorld(body);
        m_bullet->world.addCollisionObject(&body.object, body.trigger ? kTriggerGroup : kSolidGroup,
                                           btBroadphaseProxy::AllFilter);
        body.placed = false;
    }
    const glm::quat rotation = collider.Upright() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : transform.Rotation();
    Place(body, transform.TransformPoint(collider.Center()), rotation);
}

void PhysicsSystem::Sync() {
    for (const auto& body : m_bodies) {
        if (!IsCurrent(*body)) {
            SyncBody(*body);
        }
    }
}

void PhysicsSystem::Sync(const Collider& collider) {
    if (collider.m_body != nullptr) {
        SyncBody(*collider.m_body);
    }
}

PhysicsSystem* PhysicsSystem::Of(const Collider& collider) {
    return collider.m_body != nullptr ? collider.m_body->system : nullptr;
}

glm::vec3 PhysicsSystem::BodyCentre(const Collider& collider) const {
    return collider.m_body != nullptr ? collider.m_body->position
                                      : collider.GetTransform().TransformPoint(collider.Center());
}

void PhysicsSystem::StepPhysics() {
    Sync();
    CollectTriggerEntries();
    ReportTriggerEntries();
}

void PhysicsSystem::CollectTriggerEntries() {
    m_entries.clear();
    btBroadphasePairArray& pairs = m_bullet->pairs.getOverlappingPairArray();
    // Backwards, because a removed pair's place is taken by the last one.
    for (int i = pairs.size() - 1; i >= 0; --i) {
        btBroadphasePair& pair = pairs[i];
        auto* proxyA = static_cast<btDbvtProxy*>(pair.m_pProxy0);
        auto* proxyB = static_cast<btDbvtProxy*>(pair.m_pProxy1);
        PhysicsBody& a = *BodyOf(proxyA);
        PhysicsBody& b = *BodyOf(proxyB);
        // Bounds change only when a body is placed, so a pair of two unmoved bodies keeps them.
        const bool moved = a.moved || b.moved;
        if (moved && !Intersect(proxyA->leaf->volume, proxyB->leaf->volume)) {
            FreeState(pair);
            m_bullet->pairs.removeOverlappingPair(proxyA, proxyB, &m_bullet->dispatcher);
            continue;
        }
        PairState& state = StateOf(pair);
        if (!state.tested && &ColliderOf(a).GetGameObject() == &ColliderOf(b).GetGameObject()) {
            state.sameObject = state.tested = true;
        }
        if (state.sameObject) {
            continue;
        }
        if (!state.tested || moved) {
            const btTransform relative =
                a.object.getWorldTransform().inverseTimes(b.object.getWorldTransform());
            if (!state.tested || a.reshaped || b.reshaped || !SamePlacement(relative, state.relative)) {
                state.tested = true;
                state.relative = relative;
                state.overlapping = Overlapping(a, b);
            }
        }
        if (!state.overlapping) {
            state.aHasB = state.bHasA = false;
            continue;
        }
        if (a.trigger && !state.aHasB) {
            m_entries.push_back({a.order, b.id, a.collider, b.collider});
        }
        if (b.trigger && !state.bHasA) {
            m_entries.push_back({b.order, a.id, b.collider, a.collider});
        }
    }
    for (const auto& body : m_bodies) {
        body->moved = body->reshaped = false;
    }
    // The pair cache's order depends on its hashing; bodies' join order and ids give the same order
    // on every run.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& x, const Entry& y) {
        return x.triggerOrder != y.triggerOrder ? x.triggerOrder < y.triggerOrder : x.otherId < y.otherId;
    });
}

void PhysicsSystem::MarkInside(PhysicsBody& trigger, PhysicsBody& other) {
    btBroadphaseProxy* t = trigger.object.getBroadphaseHandle();
    btBroadphaseProxy* o = other.object.getBroadphaseHandle();
    if (btBroadphasePair* pair = m_bullet->pairs.findPair(t, o)) {
        PairState& state = StateOf(*pair);
        (pair->m_pProxy0 == t ? state.aHasB : state.bHasA) = true;
    }
}

bool PhysicsSystem::Overlapping(PhysicsBody& a, PhysicsBody& b) {
    const btBroadphaseProxy& boundsA = *a.object.getBroadphaseHandle();
    const btBroadphaseProxy& boundsB = *b.object.getBroadphaseHandle();
    if (!TestAabbAgainstAabb2(boundsA.m_aabbMin, boundsA.m_aabbMax, boundsB.m_aabbMin, boundsB.m_aabbMax)) {
        return false;
    }
    ++m_counters.pairTests;
    OverlapCallback overlap(a.object, kTriggerGroup, btBroadphaseProxy::AllFilter, nullptr);
    m_bullet->world.contactPairTest(&a.object, &b.object, overlap);
    return overlap.m_deepest.has_value();
}

void PhysicsSystem::ReportTriggerEntries() {
    // Callbacks may disable, destroy or move colliders, or even step again: the entries and the
    // receivers are taken out for the loop, and their buffers given back after it.
    std::vector<Entry> entries = std::exchange(m_entries, std::move(m_spareEntries));
    std::vector<Handle<Component>> receivers = std::move(m_receivers);
    auto live = [](const Collider* c) {
        return c != nullptr && c->m_body != nullptr && !c->IsMarkedForDestroy();
    };
    for (const Entry& entry : entries) {
        Collider* trigger = entry.trigger.Get();
        const Collider* entering = entry.other.Get();
        if (!live(trigger) || !live(entering)) {
            continue;
        }
        MarkInside(*trigger->m_body, *entering->m_body);
        receivers.clear();
        for (const auto& component : trigger->GetGameObject().Components()) {
            receivers.emplace_back(component.get());
        }
        for (const Handle<Component>& receiver : receivers) {
            Component* component = receiver.Get();
            Collider* other = entry.other.Get();
            if (other == nullptr) {
                break;
            }
            if (component != nullptr && !component->IsMarkedForDestroy()) {
                component->OnTriggerEnter(*other);
            }
        }
    }
    entries.clear();
    m_spareEntries = std::move(entries);
    receivers.clear();
    m_receivers = std::move(receivers);
}

std::optional<PhysicsSystem::Hit> PhysicsSystem::Sweep(const Collider& mover, const glm::vec3& from,
                                                       const glm::vec3& to) {
    PhysicsBody* body = mover.m_body;
    if (body == nullptr || from == to) {
        return std::nullopt;
    }
    const btQuaternion rotation(body->rotation.x, body->rotation.y, body->rotation.z, body->rotation.w);
    const btTransform start(rotation, ToBt(from));
    const btTransform end(rotation, ToBt(to));
    SweepCallback sweep(start.getOrigin(), end.getOrigin(), mover.GetTransform());
    ++m_counters.sweeps;
    m_bullet->world.convexSweepTest(body->shape.get(), start, end, sweep);
    if (!sweep.hasHit()) {
        return std::nullopt;
    }
    return Hit{sweep.m_closestHitFraction, ToGlm(sweep.m_hitPointWorld),
               Facing(sweep.m_hitNormalWorld, to - from), &ColliderOf(*BodyOf(sweep.m_hitCollisionObject))};
}

std::optional<PhysicsSystem::Hit> PhysicsSystem::Raycast(const glm::vec3& from, const glm::vec3& to,
                                                         const Transform* ignore) {
    if (from == to) {
        return std::nullopt;
    }
    RayCallback ray(ToBt(from), ToBt(to), ignore);
    ++m_counters.raycasts;
    m_bullet->world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (!ray.hasHit()) {
        return std::nullopt;
    }
    return Hit{ray.m_closestHitFraction, ToGlm(ray.m_hitPointWorld), Facing(ray.m_hitNormalWorld, to - from),
               &ColliderOf(*BodyOf(ray.m_collisionObject))};
}

std::optional<PhysicsSystem::Penetration> PhysicsSystem::DeepestPenetration(const Collider& mover,
                                                                            const glm::vec3& at) {
    PhysicsBody* body = mover.m_body;
    if (body == nullptr) {
        return std::nullopt;
    }
    Place(*body, at, body->rotation);
    OverlapCallback overlaps(body->object, kSolidGroup, kSolidGroup, &mover.GetTransform());
    ++m_counters.overlapTests;
    m_bullet->world.contactTest(&body->object, overlaps);
    return overlaps.m_deepest;
}

} // namespace engine
