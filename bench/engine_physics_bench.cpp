// Physics steps of a level-sized scene beside raw Bullet doing the same queries.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/support/FrameStep.h"

#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

// RunEngine and RunPeer both build their scenes from these counts and the placement functions
// below, so a change here alters both sides of the comparison together.
constexpr int kPages = 5;
constexpr int kTriggersPerPage = 2;
constexpr int kStatic = 45; // with the pages and their triggers: 60 colliders
using topple::test::kStep;
// Frames stepped before the timed loop, so that the first landing of the character and the first
// test of each starting trigger pair stay out of the timing and the counters.
constexpr int kWarmUpFrames = 60;

// Nine columns by five rows, 2.5 apart. Box 13 is column 4, row 1, so it sits at x 0 and z -2.5.
// The boxes are 1 high and centred at -0.5, which puts their tops at y 0.
glm::vec3 StaticPlace(int i) {
    return {static_cast<float>(i % 9) * 2.5f - 10.0f, -0.5f, static_cast<float>(i / 9) * 2.5f - 5.0f};
}
// The pages are 0.1 thick and stacked 0.2 apart, which leaves a gap of 0.1 between neighbours
// lying flat.
glm::vec3 PagePlace(int page) {
    return {0.0f, 0.2f * static_cast<float>(page), 0.0f};
}
// An offset in the page's own space: x is -1 or 1, and z 2 is the page's edge. The trigger's lower
// half dips into the page, so each trigger overlaps the page that carries it.
glm::vec3 TriggerPlace(int trigger) {
    return {static_cast<float>(trigger) * 2.0f - 1.0f, 0.25f, 2.0f};
}
// Each page runs 40 frames ahead of the one before it. Page 1 starts at -18 and page 0 at 0, and a
// page turns to -134.55 before it jumps back to 0 on its 300th frame.
float PageAngle(long long frame, int page) {
    return -static_cast<float>((frame + page * 40) % 300) * 0.45f;
}
// The character walks a circle of radius 3.8 on the fixed boxes, clear of the pages so that it does the
// same work whether they turn or not, and is pulled down every frame: two moves a frame.
glm::vec3 WalkMove(long long frame) {
    // At 1.5 degrees a frame the heading comes full circle after 240 frames.
    const float heading = 1.5f * static_cast<float>(frame);
    return engine::math::FromEuler({0.0f, heading, 0.0f}) * glm::vec3(0.0f, 0.0f, 6.0f * kStep);
}
// The same drop every frame, with no speed carried over: falling does not accelerate in either
// scene.
const glm::vec3 kFallMove(0.0f, -9.8f * kStep * kStep, 0.0f);
const glm::vec3 kAvatarStart(3.0f, 0.1f, -2.0f);

// Per-step averages of the work each side did, so that the two can be seen to do the same.
struct Work {
    std::uint64_t sweeps = 0;
    std::uint64_t raycasts = 0;
    std::uint64_t overlapTests = 0;
    std::uint64_t pairTests = 0;
    std::uint64_t placements = 0;
};
// The values are matched to Work's fields by position and all share one type, so reordering the
// fields of Work would swap counts without a compile error.
Work WorkOf(const engine::PhysicsSystem::Counters& c) {
    return {c.sweeps, c.raycasts, c.overlapTests, c.pairTests, c.placements};
}
// Takes totals from before and after the timed loop. The difference leaves out the warm-up, and
// kAvgIterations divides it by the iteration count, so 300 sweeps over 100 iterations show as 3.
// One item is one whole step.
void Report(benchmark::State& state, const Work& before, const Work& after) {
    auto average = [](std::uint64_t count) {
        return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
    };
    state.counters["sweeps"] = average(after.sweeps - before.sweeps);
    state.counters["rays"] = average(after.raycasts - before.raycasts);
    state.counters["overlaps"] = average(after.overlapTests - before.overlapTests);
    state.counters["pairs"] = average(after.pairTests - before.pairTests);
    state.counters["placed"] = average(after.placements - before.placements);
    state.SetItemsProcessed(state.iterations());
}

// 45 fixed boxes, 5 turning pages of 2 triggers each, one walking character.
struct EngineScene {
    engine::World world;
    // Points at transforms that belong to objects in world, so these are valid no longer than the
    // scene itself.
    std::vector<engine::Transform*> pages;
    engine::CharacterController* character = nullptr;
    engine::PhysicsSystem* physics = nullptr;

    EngineScene() {
        for (int i = 0; i < kStatic; ++i) {
            engine::GameObject& box = world.CreateGameObject("Static");
            box.GetTransform().SetPosition(StaticPlace(i));
            box.AddComponent<engine::BoxCollider>().SetSize({2.4f, 1.0f, 2.4f});
        }
        for (int p = 0; p < kPages; ++p) {
            engine::GameObject& page = world.CreateGameObject("Page");
            page.GetTransform().SetPosition(PagePlace(p));
            page.AddComponent<engine::BoxCollider>().SetSize({4.0f, 0.1f, 4.0f});
            for (int t = 0; t < kTriggersPerPage; ++t) {
                // Parented to the page, so turning the page's transform carries the trigger along
                // and Step has no need to place triggers itself.
                engine::GameObject& obstacle = world.CreateGameObject("Obstacle", &page.GetTransform());
                obstacle.GetTransform().SetLocalPosition(TriggerPlace(t));
                auto& box = obstacle.AddComponent<engine::BoxCollider>();
                box.SetSize({0.5f, 0.5f, 0.5f});
                box.SetIsTrigger(true);
            }
            pages.push_back(&page.GetTransform());
        }
        engine::GameObject& avatar = world.CreateGameObject("Avatar");
        avatar.GetTransform().SetPosition(kAvatarStart);
        character = &avatar.AddComponent<engine::CharacterController>();
        // Lifts the capsule's centre 1 above the object's position. The Bullet scene adds the same
        // offset to kAvatarStart.
        character->SetCenter({0.0f, 1.0f, 0.0f});
        physics = &world.GetSystem<engine::PhysicsSystem>();
    }

    // Out of line, so that a profiler can count a step's instructions (callgrind: inclusive cost of
    // Step over its calls).
    [[gnu::noinline]] void Step(long long frame, bool pagesMove) {
        // With still pages the angles are set on frame 0 alone. That gives the pages the same
        // staggered starting pose in both benchmarks, after which their transforms are left
        // untouched.
        for (int p = 0; p < kPages && (pagesMove || frame == 0); ++p) {
            pages[p]->SetLocalEulerAngles({PageAngle(frame, p), 0.0f, 0.0f});
        }
        // The pages are turned first and the physics step comes last, the order the Bullet scene's
        // Step follows too. World::Step is not called, so the timing covers just these moves and
        // the physics step.
        character->Move(WalkMove(frame));
        character->Move(kFallMove);
        physics->StepPhysics();
    }
};

// The frame number runs on from the warm-up into the timed loop, so page angles and heading
// continue without a jump. WorkOf copies the counters, which keeps the totals taken before the
// loop fixed while the scene goes on counting.
void RunEngine(benchmark::State& state, bool pagesMove) {
    EngineScene scene;
    long long frame = 0;
    for (; frame < kWarmUpFrames; ++frame) {
        scene.Step(frame, pagesMove);
    }
    const Work before = WorkOf(scene.physics->GetCounters());
    for (auto _ : state) {
        scene.Step(frame++, pagesMove);
    }
    Report(state, before, WorkOf(scene.physics->GetCounters()));
}

void BM_Physics_Step60CollidersAndACharacter(benchmark::State& state) {
    RunEngine(state, true);
}
BENCHMARK(BM_Physics_Step60CollidersAndACharacter);

// The pages hold their frame 0 pose, so the difference from the benchmark above is the cost of
// turning five pages and their ten triggers.
void BM_Physics_StepOnlyTheCharacterMoves(benchmark::State& state) {
    RunEngine(state, false);
}
BENCHMARK(BM_Physics_StepOnlyTheCharacterMoves);

// The same scene written straight against Bullet: the same shapes, filter groups and pair cache of
// trigger pairs, the pages placed when they turn, the character walked by the same collide-and-slide
// (its sweeps, surface rays and overlap tests), and trigger pairs tested where one side moved
// relative to the other.
constexpr int kSolidGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

// Replaces the pair cache's default group and mask test. A pair is stored when at least one side
// is a trigger. Solid against solid is left out, because the character finds solids through
// sweeps, rays and contact tests that do not read the cache.
struct PeerTriggerPairs final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return ((a->m_collisionFilterGroup | b->m_collisionFilterGroup) & kTriggerGroup) != 0;
    }
};

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Takes full sizes, while Bullet wants half extents. The margin is capped at half the smallest
// half extent so that it fits inside thin boxes: a page with half thickness 0.05 gets 0.025, a
// fixed box gets 0.04. The caller must take ownership, which Add does.
btBoxShape* PeerBox(const glm::vec3& size) {
    const glm::vec3 half = size * 0.5f;
    auto* box = new btBoxShape(Bt(half));
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

class PeerScene {
public:
    PeerScene() {
        // Must come before the first Add, since adding an object can already put pairs into the
        // cache.
        m_pairs.setOverlapFilterCallback(&m_filter);
        for (int i = 0; i < kStatic; ++i) {
            Add(PeerBox({2.4f, 1.0f, 2.4f}), btTransform(btQuaternion::getIdentity(), Bt(StaticPlace(i))),
                kSolidGroup);
        }
        for (int p = 0; p < kPages; ++p) {
            const btTransform page = PagePose(0, p);
            m_pages.push_back(Add(PeerBox({4.0f, 0.1f, 4.0f}), page, kSolidGroup));
            for (int t = 0; t < kTriggersPerPage; ++t) {
                // Triggers are stored page after page, and Step relies on this order: trigger 1 of
                // page 2 is at index 2 * 2 + 1 = 5.
                m_triggers.push_back(Add(PeerBox({0.5f, 0.5f, 0.5f}), TriggerPose(page, t), kTriggerGroup));
            }
        }
        m_centre = kAvatarStart + glm::vec3(0.0f, 1.0f, 0.0f);
        // Bullet measures a capsule's height between the centres of its end spheres, so a total
        // height of 2 with radius 0.5 is passed as 1.
        m_avatar = Add(new btCapsuleShape(kRadius, kHeight - 2.0f * kRadius),
                       btTransform(btQuaternion::getIdentity(), Bt(m_centre)), kSolidGroup);
        m_placedAt = m_centre;
    }
    // The objects are declared after m_world and so are destroyed before it. Taking them out here
    // keeps the world's own destructor from reaching freed objects.
    ~PeerScene() {
        for (auto& object : m_objects) {
            m_world.removeCollisionObject(object.get());
        }
    }

    // Out of line, like the engine scene's.
    [[gnu::noinline]] void Step(long long frame, bool pagesMove) {
        // Bullet has no parent transforms, so each trigger's world pose is worked out from its
        // page. A turning frame makes 5 * (1 + 2) = 15 placements before the character moves. The
        // pair test runs last because it reads the moved marks these placements leave.
        for (int p = 0; p < kPages && pagesMove; ++p) {
            const btTransform page = PagePose(frame, p);
            Place(*m_pages[p], page);
            for (int t = 0; t < kTriggersPerPage; ++t) {
                Place(*m_triggers[p * kTriggersPerPage + t], TriggerPose(page, t));
            }
        }
        Move(WalkMove(frame));
        Move(kFallMove);
        TestTriggerPairs();
    }

    Work work;
    // Counts the moments a trigger starts to overlap something. A pair of two triggers adds 2, one
    // for each side.
    int entries = 0;

private:
    static constexpr float kRadius = 0.5f;
    static constexpr float kHeight = 2.0f;
    // The gap that Slide tries to keep between the capsule and any surface, and that Move restores
    // after pushing the capsule out of an overlap.
    static constexpr float kSkin = 0.08f;
    static constexpr float kStepOffset = 0.3f;
    static constexpr float kSlopeLimit = 45.0f;
    // Contact bits gathered over the passes of one move. Move reads kBelow to decide whether the
    // character is grounded for the next one.
    static constexpr unsigned kSides = 1;
    static constexpr unsigned kAbove = 2;
    static constexpr unsigned kBelow = 4;
    enum class Pass { Up, Side, Down };
    // The fraction runs from 0 to 1 along the whole queried segment, and the normal is turned to
    // face against the motion.
    struct Hit {
        float fraction;
        glm::vec3 point;
        glm::vec3 normal;
    };
    // What the downward pass met. The very low starting height lets the first contact win the max
    // in Slide, and keeps a move that lands on nothing from looking like a step that is too high.
    struct Landing {
        bool steep = false;
        float height = -1e30f;
    };

    static btTransform PagePose(long long frame, int page) {
        const glm::quat turn = engine::math::FromEuler({PageAngle(frame, page), 0.0f, 0.0f});
        return btTransform(btQuaternion(turn.x, turn.y, turn.z, turn.w), Bt(PagePlace(page)));
    }
    static btTransform TriggerPose(const btTransform& page, int trigger) {
        return btTransform(page.getBasis(), page * Bt(TriggerPlace(trigger)));
    }

    // Takes ownership of the shape. The returned pointer stays valid as m_objects grows, because
    // the vector holds owning pointers and not the objects themselves. The mask admits every
    // group, so a query's own mask decides what it meets.
    btCollisionObject* Add(btCollisionShape* shape, const btTransform& pose, int group) {
        m_shapes.emplace_back(shape);
        m_objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& object = *m_objects.back();
        object.setCollisionShape(shape);
        object.setWorldTransform(pose);
        object.setUserIndex(1); // moved since the last trigger pass
        m_world.addCollisionObject(&object, group, btBroadphaseProxy::AllFilter);
        return &object;
    }
    void Place(btCollisionObject& object, const btTransform& pose) {
        object.setWorldTransform(pose);
        object.setUserIndex(1);
        // The broadphase has to be told of the new pose, or queries and pairs would go on using
        // the old bounds.
        m_world.updateSingleAabb(&object);
        ++work.placements;
    }
    void PlaceAvatar(const glm::vec3& centre) {
        // Move calls this for each overlap check and once at the end, often with an unchanged
        // centre. Skipping the exact same place saves a bounds update and keeps the moved mark
        // clear, so the avatar's trigger pairs are not looked at again for nothing.
        if (centre != m_placedAt) {
            m_placedAt = centre;
            Place(*m_avatar, btTransform(btQuaternion::getIdentity(), Bt(centre)));
        }
    }

    // Each pair keeps its last answer with the relative pose it was found at, in a slot it names.
    struct PairState {
        bool tested = false;
        bool overlapping = false;
        bool reported = false;
        btTransform relative = btTransform::getIdentity();
    };
    // Compares squared lengths with a squared limit, for the origin and each row of the rotation.
    // A shift of 0.00005 counts as the same place, one of 0.0002 does not.
    static bool SamePlacement(const btTransform& a, const btTransform& b) {
        constexpr float limit = 1e-4f * 1e-4f;
        return (a.getOrigin() - b.getOrigin()).length2() <= limit &&
               (a.getBasis()[0] - b.getBasis()[0]).length2() <= limit &&
               (a.getBasis()[1] - b.getBasis()[1]).length2() <= limit &&
               (a.getBasis()[2] - b.getBasis()[2]).length2() <= limit;
    }
    // The slot number is kept in the pair's spare pointer, counted from 1 so that null can mean no
    // slot yet: slot 1 is m_states[0]. A reused slot is reset first, or a new pair would inherit
    // an old answer. The reference holds until the next call, which may grow m_states.
    PairState& StateOf(btBroadphasePair& pair) {
        auto slot = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
        if (slot == 0) {
            if (m_freeStates.empty()) {
                m_states.emplace_back();
                slot = m_states.size();
            } else {
                slot = m_freeStates.back();
                m_freeStates.pop_back();
                m_states[slot - 1] = PairState{};
            }
            pair.m_internalInfo1 = reinterpret_cast<void*>(slot);
        }
        return m_states[slot - 1];
    }

    void TestTriggerPairs() {
        btBroadphasePairArray& pairs = m_pairs.getOverlappingPairArray();
        // Runs from the back because removing a pair moves the last one into its place. Going
        // backwards, that last pair has already been handled.
        for (int i = pairs.size() - 1; i >= 0; --i) {
            btBroadphasePair& pair = pairs[i];
            auto* a = static_cast<btDbvtProxy*>(pair.m_pProxy0);
            auto* b = static_cast<btDbvtProxy*>(pair.m_pProxy1);
            // Nothing else in this scene drops pairs that have drifted apart, so it is done here.
            // The slot is handed back before the removal, since the pair is the only place that
            // knows its number.
            if (!Intersect(a->leaf->volume, b->leaf->volume)) {
                if (const auto slot = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1); slot != 0) {
                    m_freeStates.push_back(slot);
                    pair.m_internalInfo1 = nullptr;
                }
                m_pairs.removeOverlappingPair(a, b, &m_dispatcher);
                continue;
            }
            auto* objectA = static_cast<btCollisionObject*>(a->m_clientObject);
            auto* objectB = static_cast<btCollisionObject*>(b->m_clientObject);
            PairState& state = StateOf(pair);
            // A pair is looked at again if it is new or either side was placed since the last
            // pass. If both stood still, the old answer holds.
            if (!state.tested || objectA->getUserIndex() != 0 || objectB->getUserIndex() != 0) {
                const btTransform relative =
                    objectA->getWorldTransform().inverseTimes(objectB->getWorldTransform());
                // Two objects can move and still keep their places relative to each other, as a
                // page and its own trigger do, and then the narrow test is skipped. The stored
                // pose is the one last tested, not last frame's, so slow drift adds up until it
                // passes the limit.
                if (!state.tested || !SamePlacement(relative, state.relative)) {
                    state.tested = true;
                    state.relative = relative;
                    state.overlapping = false;
                    // The tree's volumes tested above can be larger than the real bounds. This
                    // tighter check spares a contact test, and apart bounds leave the answer at
                    // false.
                    if (TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
                        ++work.pairTests;
                        Overlaps overlaps(nullptr, kTriggerGroup);
                        m_world.contactPairTest(objectA, objectB, overlaps);
                        state.overlapping = overlaps.deepest.has_value();
                    }
                }
            }
            // Counts the change from apart to overlapping, so a pair that stays in contact for 100
            // steps adds to entries once.
            if (state.overlapping && !state.reported) {
                entries += (a->m_collisionFilterGroup == kTriggerGroup) +
                           (b->m_collisionFilterGroup == kTriggerGroup);
            }
            state.reported = state.overlapping;
        }
        // Cleared after the whole loop and not inside it, because one object can be part of
        // several pairs.
        for (auto& object : m_objects) {
            object->setUserIndex(0);
        }
    }

    // The character's collide-and-slide, query for query.
    struct Sweeping final : btCollisionWorld::ClosestConvexResultCallback {
        Sweeping(const btVector3& from, const btVector3& to, const btCollisionObject* self)
            : ClosestConvexResultCallback(from, to), m_self(self) {
            m_collisionFilterGroup = kSolidGroup;
            m_collisionFilterMask = kSolidGroup;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // The swept capsule also stands in the world as a collision object. Without the second
            // test it would hit itself at the start of every sweep.
            return ClosestConvexResultCallback::needsCollision(proxy) && proxy->m_clientObject != m_self;
        }
        const btCollisionObject* m_self;
    };
    struct Ray final : btCollisionWorld::ClosestRayResultCallback {
        Ray(const btVector3& from, const btVector3& to, const btCollisionObject* self)
            : ClosestRayResultCallback(from, to), m_self(self) {
            m_collisionFilterGroup = kSolidGroup;
            m_collisionFilterMask = kSolidGroup;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ClosestRayResultCallback::needsCollision(proxy) && proxy->m_clientObject != m_self;
        }
        const btCollisionObject* m_self;
    };
    struct Overlaps final : btCollisionWorld::ContactResultCallback {
        Overlaps(const btCollisionObject* self, int group) : m_self(self) {
            m_collisionFilterGroup = group;
            // The character's query meets solids alone, while a trigger's may meet any group.
            m_collisionFilterMask = group == kSolidGroup ? kSolidGroup : btBroadphaseProxy::AllFilter;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ContactResultCallback::needsCollision(proxy) && proxy->m_clientObject != m_self;
        }
        // Keeps the deepest penetration: of distances -0.02 and -0.05 it stores 0.05. Mere
        // touching at distance 0 is not an overlap. Bullet's normal points from B towards A, so it
        // is flipped when m_self is B, and the stored direction then leads m_self out of the other
        // object.
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            const float distance = point.getDistance();
            if (distance < 0.0f && (!deepest || -distance > deepest->first)) {
                const float side = a->getCollisionObject() == m_self ? 1.0f : -1.0f;
                deepest = std::make_pair(-distance, Glm(point.m_normalWorldOnB) * side);
            }
            return 0;
        }
        const btCollisionObject* m_self;
        std::optional<std::pair<float, glm::vec3>> deepest;
    };

    // Returns a unit normal that opposes the motion, so the caller can remove the blocked part
    // without checking signs. A zero normal stays zero instead of dividing by zero.
    static glm::vec3 Facing(const btVector3& normal, const glm::vec3& motion) {
        glm::vec3 n = Glm(normal);
        const float length = glm::length(n);
        n = length > 0.0f ? n / length : glm::vec3(0.0f);
        return glm::dot(n, motion) > 0.0f ? -n : n;
    }
    std::optional<Hit> Sweep(const glm::vec3& from, const glm::vec3& to) {
        // A query without length is answered here and not counted as work.
        if (from == to) {
            return std::nullopt;
        }
        const btTransform start(btQuaternion::getIdentity(), Bt(from));
        const btTransform end(btQuaternion::getIdentity(), Bt(to));
        Sweeping sweep(start.getOrigin(), end.getOrigin(), m_avatar);
        ++work.sweeps;
        m_world.convexSweepTest(static_cast<btConvexShape*>(m_avatar->getCollisionShape()), start, end,
                                sweep);
        if (!sweep.hasHit()) {
            return std::nullopt;
        }
        return Hit{sweep.m_closestHitFraction, Glm(sweep.m_hitPointWorld),
                   Facing(sweep.m_hitNormalWorld, to - from)};
    }
    std::optional<Hit> Raycast(const glm::vec3& from, const glm::vec3& to) {
        if (from == to) {
            return std::nullopt;
        }
        Ray ray(Bt(from), Bt(to), m_avatar);
        ++work.raycasts;
        m_world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        if (!ray.hasHit()) {
            return std::nullopt;
        }
        return Hit{ray.m_closestHitFraction, Glm(ray.m_hitPointWorld),
                   Facing(ray.m_hitNormalWorld, to - from)};
    }

    // Frees the capsule from any overlap, tries the move with a step up if allowed, and falls back
    // to a flat move if the step ends badly. The grounded state it leaves decides whether the next
    // call may step.
    void Move(const glm::vec3& delta) {
        glm::vec3 from = m_centre;
        // At most four pushes, each out of the deepest overlap. The avatar is placed first because
        // contactTest reads the object's own pose. A depth of 0.05 moves it 0.13, which leaves the
        // skin of 0.08 free.
        for (int i = 0; i < 4; ++i) {
            PlaceAvatar(from);
            Overlaps overlaps(m_avatar, kSolidGroup);
            ++work.overlapTests;
            m_world.contactTest(m_avatar, overlaps);
            if (!overlaps.deepest) {
                break;
            }
            from += overlaps.deepest->second * (overlaps.deepest->first + kSkin);
        }
        const bool walking = glm::length(glm::vec2(delta.x, delta.z)) > 1e-5f;
        // Stepping needs ground underfoot and sideways motion, so the separate fall move does not
        // lift the character.
        const float stepUp = m_grounded && walking ? kStepOffset : 0.0f;
        unsigned flags = 0;
        Landing landing;
        glm::vec3 end = Passes(from, delta, stepUp, flags, landing);
        // The height of the floor under a capsule at rest: a centre at 1.08 gives 0. With a step
        // of 0.3, landing at 0.25 is kept, while 0.35 or a steep landing repeats the move from the
        // same start without the step. The flags are cleared so that contacts of the dropped
        // attempt do not count.
        const float ground = from.y - kHeight * 0.5f - kSkin;
        if (stepUp > 0.0f && (landing.steep || landing.height - ground > stepUp)) {
            flags = 0;
            end = Passes(from, delta, 0.0f, flags, landing);
        }
        m_centre = end;
        PlaceAvatar(end);
        m_grounded = (flags & kBelow) != 0;
    }
    // Splits a move into up, across and down. The rise includes the step height, which the
    // downward pass gives back.
    glm::vec3 Passes(glm::vec3 position, const glm::vec3& delta, float stepUp, unsigned& flags,
                     Landing& landing) {
        const float startY = position.y;
        const float rise = stepUp + std::max(delta.y, 0.0f);
        if (rise > 0.0f) {
            position = Slide(position, {0.0f, rise, 0.0f}, Pass::Up, flags, landing);
        }
        const float lifted = position.y - startY;
        const glm::vec3 across(delta.x, 0.0f, delta.z);
        if (across != glm::vec3(0.0f)) {
            position = Slide(position, across, Pass::Side, flags, landing);
        }
        // Gives back no more than was really gained for the step. If a ceiling stops a lift of 0.3
        // at 0.1, the drop is 0.1 plus any fall in delta, so the character does not end lower than
        // it should.
        const float drop = std::min(lifted, stepUp) + std::max(-delta.y, 0.0f);
        if (drop > 0.0f) {
            position = Slide(position, {0.0f, -drop, 0.0f}, Pass::Down, flags, landing);
        }
        return position;
    }
    // Moves as far as the first hit allows, then turns what is left along the surface and tries
    // again, up to four times. Flags and landing collect what was touched.
    glm::vec3 Slide(glm::vec3 position, glm::vec3 motion, Pass pass, unsigned& flags, Landing& landing) {
        const float walkable =
            static_cast<float>(engine::math::Cos(static_cast<double>(kSlopeLimit) * engine::math::kDeg2Rad));
        for (int i = 0; i < 4; ++i) {
            const float length = glm::length(motion);
            if (length < 1e-5f) {
                break;
            }
            const glm::vec3 direction = motion / length;
            // Looks past the target by the skin and a little more, so a surface just beyond it
            // still counts as a contact. This is how a capsule resting one skin above the floor is
            // found to be grounded.
            const float reach = length + kSkin + 0.01f;
            const auto hit = Sweep(position, position + direction * reach);
            if (!hit) {
                position += motion;
                break;
            }
            // Stops a skin short of the hit. With length 0.1 the reach is 0.19, so a hit at
            // fraction 0.5 allows 0.095 - 0.08 = 0.015. A hit closer than the skin gives 0 instead
            // of a step back.
            const float travel = std::clamp(hit->fraction * reach - kSkin, 0.0f, length);
            position += direction * travel;
            motion -= direction * travel;
            glm::vec3 normal = hit->normal;
            // At an edge the sweep's normal can lean between two faces. A short ray, 0.02 further
            // out from the capsule's axis and from 0.04 above to 0.04 below, reads the normal of
            // the face itself. It uses the position after the travel above.
            auto surface = [&] {
                const glm::vec3 outward = engine::math::Normalize(
                    glm::vec3(hit->point.x - position.x, 0.0f, hit->point.z - position.z));
                const glm::vec3 probe = hit->point + outward * 0.02f;
                return Raycast(probe + glm::vec3(0, 0.04f, 0), probe - glm::vec3(0, 0.04f, 0));
            };
            switch (pass) {
            case Pass::Up:
                flags |= kAbove;
                // A ceiling ends the rise, with no sliding along it.
                return position;
            case Pass::Down: {
                flags |= kBelow;
                landing.height = std::max(landing.height, hit->point.y);
                // Walkable means a slope of at most 45 degrees, a normal with y of about 0.707 or
                // more. If the sweep's normal is too steep, the ray gets a second say, so standing
                // on the rim of a flat box still counts as a landing.
                if (normal.y >= walkable) {
                    return position;
                }
                const auto under = surface();
                if (under && under->normal.y >= walkable) {
                    return position;
                }
                // Tells Move to give up a step that ended here. The break leaves the switch and
                // not the loop, so the capsule goes on sliding down the slope.
                landing.steep = true;
                break;
            }
            case Pass::Side: {
                bool ground = false;
                if (normal.y >= walkable) {
                    const auto under = surface();
                    // The face must agree with the sweep's normal to within about 8 degrees. Then
                    // it is a real ramp and the motion may follow it upwards. Otherwise it is
                    // treated as a wall.
                    ground = under && glm::dot(under->normal, normal) > 0.99f;
                }
                flags |= ground ? kBelow : kSides;
                if (!ground) {
                    // Flattened so that a wall or an edge cannot turn sideways motion up or down.
                    // If nothing is left of the normal there is no direction to slide in, and the
                    // pass ends.
                    normal = engine::math::Normalize(glm::vec3(normal.x, 0.0f, normal.z));
                    if (normal == glm::vec3(0.0f)) {
                        return position;
                    }
                }
                break;
            }
            }
            // Removes the part of the motion that runs into the surface. Motion (0.1, 0, 0.1)
            // against normal (-1, 0, 0) becomes (0, 0, 0.1).
            motion -= normal * glm::dot(motion, normal);
        }
        return position;
    }

    // The order of these members matters: the dispatcher, broadphase and world each take pointers
    // to members above them, and destruction runs in reverse. Shapes come before objects so that
    // they outlive the objects using them.
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher{&m_configuration};
    PeerTriggerPairs m_filter;
    btHashedOverlappingPairCache m_pairs;
    btDbvtBroadphase m_broadphase{&m_pairs};
    btCollisionWorld m_world{&m_dispatcher, &m_broadphase, &m_configuration};
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_objects;
    std::vector<PairState> m_states;
    std::vector<std::uintptr_t> m_freeStates;
    std::vector<btCollisionObject*> m_pages;
    std::vector<btCollisionObject*> m_triggers;
    btCollisionObject* m_avatar = nullptr;
    glm::vec3 m_centre{0.0f};
    glm::vec3 m_placedAt{0.0f};
    bool m_grounded = false;
};

void RunPeer(benchmark::State& state, bool pagesMove) {
    auto scene = std::make_unique<PeerScene>();
    long long frame = 0;
    for (; frame < kWarmUpFrames; ++frame) {
        // Frame 0 places the pages even when they are to stay still, as the engine scene does. The
        // timed loop starts at frame 60 and needs no such case.
        scene->Step(frame, pagesMove || frame == 0);
    }
    const Work before = scene->work;
    for (auto _ : state) {
        scene->Step(frame++, pagesMove);
    }
    // Uses the entry count, so the compiler cannot drop the trigger bookkeeping as work without a
    // result.
    benchmark::DoNotOptimize(scene->entries);
    Report(state, before, scene->work);
}

void BM_Peer_BulletSameQueries(benchmark::State& state) {
    RunPeer(state, true);
}
BENCHMARK(BM_Peer_BulletSameQueries);

// Counterpart of BM_Physics_StepOnlyTheCharacterMoves. With no page placed in the timed loop, just
// the avatar can mark trigger pairs for another look.
void BM_Peer_BulletSameQueriesOnlyTheCharacterMoves(benchmark::State& state) {
    RunPeer(state, false);
}
BENCHMARK(BM_Peer_BulletSameQueriesOnlyTheCharacterMoves);

} // namespace
