// A physics step of a level-sized scene beside raw Bullet doing the same queries.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"

#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPages = 5;
constexpr int kTriggersPerPage = 2;
constexpr int kStatic = 45; // with the pages and their triggers: 60 colliders
constexpr float kStep = 1.0f / 60.0f;

glm::vec3 StaticPlace(int i) {
    return {static_cast<float>(i % 9) * 2.5f - 10.0f, -0.5f, static_cast<float>(i / 9) * 2.5f - 5.0f};
}
glm::vec3 PagePlace(int page) {
    return {0.0f, 0.2f * static_cast<float>(page), 0.0f};
}
glm::vec3 TriggerPlace(int trigger) {
    return {static_cast<float>(trigger) * 2.0f - 1.0f, 0.25f, 2.0f};
}
float PageAngle(long long frame, int page) {
    return -static_cast<float>((frame + page * 40) % 300) * 0.45f;
}

// 45 fixed boxes, 5 turning pages of 2 triggers each, one walking character.
void BM_Physics_Step60CollidersAndACharacter(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kStatic; ++i) {
        engine::GameObject& box = world.CreateGameObject("Static");
        box.GetTransform().SetPosition(StaticPlace(i));
        box.AddComponent<engine::BoxCollider>().SetSize({2.4f, 1.0f, 2.4f});
    }
    std::vector<engine::Transform*> pages;
    for (int p = 0; p < kPages; ++p) {
        engine::GameObject& page = world.CreateGameObject("Page");
        page.GetTransform().SetPosition(PagePlace(p));
        page.AddComponent<engine::BoxCollider>().SetSize({4.0f, 0.1f, 4.0f});
        for (int t = 0; t < kTriggersPerPage; ++t) {
            engine::GameObject& obstacle = world.CreateGameObject("Obstacle", &page.GetTransform());
            obstacle.GetTransform().SetLocalPosition(TriggerPlace(t));
            auto& box = obstacle.AddComponent<engine::BoxCollider>();
            box.SetSize({0.5f, 0.5f, 0.5f});
            box.SetIsTrigger(true);
        }
        pages.push_back(&page.GetTransform());
    }
    engine::GameObject& avatar = world.CreateGameObject("Avatar");
    avatar.GetTransform().SetPosition({0.0f, 1.5f, -3.0f});
    auto& cc = avatar.AddComponent<engine::CharacterController>();
    cc.SetCenter({0.0f, 1.0f, 0.0f});
    auto& physics = world.GetSystem<engine::PhysicsSystem>();
    long long frame = 0;
    float heading = 0.0f;
    for (auto _ : state) {
        ++frame;
        for (int p = 0; p < kPages; ++p) {
            pages[p]->SetLocalEulerAngles({PageAngle(frame, p), 0.0f, 0.0f});
        }
        heading += 1.5f;
        cc.Move(engine::math::FromEuler({0.0f, heading, 0.0f}) * glm::vec3(0.0f, 0.0f, 6.0f * kStep));
        cc.Move({0.0f, -9.8f * kStep * kStep, 0.0f});
        physics.StepPhysics();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Physics_Step60CollidersAndACharacter);

struct NullContacts final : btCollisionWorld::ContactResultCallback {
    int overlaps = 0;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        overlaps += point.getDistance() < 0.0f ? 1 : 0;
        return 0;
    }
};

// The same scene in a bare collision world: move the pages and the capsule along the character's
// path, sweep it across and down (twice each, as the character's two moves do at least), test it
// for overlaps and test every trigger.
void BM_Peer_BulletSameQueries(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btNullPairCache pairs;
    btDbvtBroadphase broadphase(&pairs);
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto add = [&](btCollisionShape* shape, const glm::vec3& at,
                   int group = btBroadphaseProxy::DefaultFilter) {
        shapes.emplace_back(shape);
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& object = *objects.back();
        object.setCollisionShape(shape);
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        world.addCollisionObject(&object, group, btBroadphaseProxy::AllFilter);
        return &object;
    };
    for (int i = 0; i < kStatic; ++i) {
        add(new btBoxShape(btVector3(1.2f, 0.5f, 1.2f)), StaticPlace(i));
    }
    std::vector<btCollisionObject*> moving;
    std::vector<btCollisionObject*> triggers;
    for (int p = 0; p < kPages; ++p) {
        moving.push_back(add(new btBoxShape(btVector3(2.0f, 0.05f, 2.0f)), PagePlace(p)));
        for (int t = 0; t < kTriggersPerPage; ++t) {
            triggers.push_back(add(new btBoxShape(btVector3(0.25f, 0.25f, 0.25f)), TriggerPlace(t)));
            moving.push_back(triggers.back());
        }
    }
    btCapsuleShape capsule(0.5f, 1.0f);
    // In its own group, so that its sweeps leave it out as the character's do.
    btCollisionObject* avatar =
        add(new btCapsuleShape(0.5f, 1.0f), {0.0f, 1.08f, -3.0f}, btBroadphaseProxy::CharacterFilter);
    long long frame = 0;
    float heading = 0.0f;
    glm::vec3 walker(0.0f, 1.08f, -3.0f); // standing on the fixed boxes, one skin above
    for (auto _ : state) {
        ++frame;
        heading += 1.5f;
        walker += engine::math::FromEuler({0.0f, heading, 0.0f}) * glm::vec3(0.0f, 0.0f, 6.0f * kStep);
        avatar->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(walker.x, walker.y, walker.z)));
        world.updateSingleAabb(avatar);
        for (int p = 0; p < kPages; ++p) {
            const glm::quat turn = engine::math::FromEuler({PageAngle(frame, p), 0.0f, 0.0f});
            const btQuaternion q(turn.x, turn.y, turn.z, turn.w);
            const glm::vec3 at = PagePlace(p);
            moving[p * 3]->setWorldTransform(btTransform(q, btVector3(at.x, at.y, at.z)));
            world.updateSingleAabb(moving[p * 3]);
            for (int t = 0; t < kTriggersPerPage; ++t) {
                const glm::vec3 local = turn * TriggerPlace(t) + at;
                moving[p * 3 + 1 + t]->setWorldTransform(
                    btTransform(q, btVector3(local.x, local.y, local.z)));
                world.updateSingleAabb(moving[p * 3 + 1 + t]);
            }
        }
        const btVector3 from = avatar->getWorldTransform().getOrigin();
        for (const btVector3& step :
             {btVector3(0.1f, 0, 0), btVector3(0, -0.1f, 0), btVector3(0.1f, 0, 0), btVector3(0, -0.1f, 0)}) {
            btCollisionWorld::ClosestConvexResultCallback sweep(from, from + step);
            sweep.m_collisionFilterMask = btBroadphaseProxy::DefaultFilter;
            world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), from + step), sweep);
            benchmark::DoNotOptimize(sweep.m_closestHitFraction);
        }
        NullContacts contacts;
        world.contactTest(avatar, contacts);
        for (btCollisionObject* trigger : triggers) {
            world.contactTest(trigger, contacts);
        }
        benchmark::DoNotOptimize(contacts.overlaps);
    }
    for (auto& object : objects) {
        world.removeCollisionObject(object.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Peer_BulletSameQueries);

} // namespace
