// The world's validation: a sound world passes, and each broken invariant is named.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::detail {

// Reaches into the world to break what World::Validate checks; each change comes with its undoing.
struct InvariantBreaker {
    // Holds references only, so the world must outlive it. Most undo functions capture the Scene
    // by reference, so it must also stay alive until they have run.
    struct Scene {
        World& world;
        GameObject& parent;
        GameObject& child;
        GameObject& other;
        Component& stepper;
        Collider& collider;
        GameObject& templ;
    };
    using Undo = std::function<void()>;

    // Expects the flag to be false beforehand: the undo writes false rather than putting back an
    // earlier value.
    static Undo Set(bool& flag) {
        flag = true;
        return [&flag] { flag = false; };
    }
    static Undo DoomComponent(Scene& s) { return Set(s.stepper.m_doomed); }
    // The template's last component is the Stepper that MakeScene gave it. Only a raw pointer goes
    // into the list; the template keeps ownership.
    static Undo ListATemplateComponent(Scene& s) {
        s.world.m_lateList.push_back(s.templ.m_components.back().get());
        return [&s] { s.world.m_lateList.pop_back(); };
    }
    // The world has two scene Steppers, so listing one again makes three entries.
    static Undo ListTwice(Scene& s) {
        s.world.m_updateList.push_back(&s.stepper);
        return [&s] { s.world.m_updateList.pop_back(); };
    }
    // Returns the first bucket that holds the component. Buckets exist only for types that were
    // looked up, so this throws unless MakeScene's finds ran first.
    static IndexBucket& BucketOf(Scene& s, const Component& component) {
        for (IndexBucket* bucket : s.world.m_bucketList) {
            for (const IndexEntry& entry : bucket->entries) {
                if (entry.component == &component) {
                    return *bucket;
                }
            }
        }
        throw std::logic_error("not indexed");
    }
    // The collider is the only one in the scene, so its bucket goes from one entry to none while a
    // scan still finds 1. The entry is copied before the pop, which destroys the original.
    static Undo DropFromBucket(Scene& s) {
        IndexBucket& bucket = BucketOf(s, s.collider);
        const IndexEntry kept = bucket.entries.back();
        bucket.entries.pop_back();
        return [&bucket, kept] { bucket.entries.push_back(kept); };
    }
    // Needs at least two entries to change anything. The Steppers of Child and Other provide them,
    // and swapping the ends a second time restores the order.
    static Undo SwapInBucket(Scene& s) {
        IndexBucket& bucket = BucketOf(s, s.stepper);
        std::swap(bucket.entries.front(), bucket.entries.back());
        return [&bucket] { std::swap(bucket.entries.front(), bucket.entries.back()); };
    }
    // Sets the pointer on one side only. Other stays among the roots and Parent does not list it,
    // so the root now contradicts itself.
    static Undo GiveARootAParent(Scene& s) {
        s.other.m_transform->m_parent = s.parent.m_transform;
        return [&s] { s.other.m_transform->m_parent = nullptr; };
    }
    // The undo appends at the end, which restores the old order only because Child is Parent's
    // sole child.
    static Undo UnlistAChild(Scene& s) {
        std::erase(s.parent.m_transform->m_children, s.child.m_transform);
        return [&s] { s.parent.m_transform->m_children.push_back(s.child.m_transform); };
    }
    static Undo DoomObject(Scene& s) { return Set(s.other.m_doomed); }
    // Sets the mark directly instead of calling World::Destroy, so nothing is queued to carry the
    // destruction out.
    static Undo MarkWithoutQueue(Scene& s) { return Set(s.child.m_markedForDestroy); }
    // Writes the flag directly instead of going through SetEnabled, so the collider's body stays
    // behind in physics.
    static Undo DisableWithoutLeavingPhysics(Scene& s) {
        s.collider.m_live = false;
        return [&s] { s.collider.m_live = true; };
    }
    // The pointer is saved in the undo, because the collider no longer leads to the body once it
    // is cleared.
    static Undo LoseTheBody(Scene& s) {
        PhysicsBody* body = s.collider.m_body;
        s.collider.m_body = nullptr;
        return [&s, body] { s.collider.m_body = body; };
    }
};

} // namespace engine::detail

namespace {

using engine::detail::InvariantBreaker;

// Both hooks are empty, so stepping the world runs them without changing the scene.
class Stepper : public engine::Component {
public:
    void OnUpdate() override {}
    void OnLateUpdate() override {}
};

// The breaker is a plain function pointer, which the static functions of InvariantBreaker convert
// to.
struct ValidateCase {
    const char* invariant;
    InvariantBreaker::Undo (*breakIt)(InvariantBreaker::Scene&);
    const char* named; // a part of the line that names it
};

bool Names(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The cases rely on this layout: one child under Parent, Steppers on Child and then Other, one
// collider, and a detached template with a Stepper of its own. Adding objects here can change the
// counts the messages expect.
InvariantBreaker::Scene MakeScene(engine::World& world) {
    engine::GameObject& parent = world.CreateGameObject("Parent");
    engine::GameObject& child = world.CreateGameObject("Child", &parent.GetTransform());
    engine::GameObject& other = world.CreateGameObject("Other");
    auto& stepper = child.AddComponent<Stepper>();
    other.AddComponent<Stepper>();
    auto& collider = other.AddComponent<engine::BoxCollider>();
    engine::GameObject& templ = world.CreateDetached("Template", true);
    templ.AddComponent<Stepper>();
    // Buckets for both types, as finds make them.
    (void)world.FindFirst<Stepper>();
    (void)world.FindFirst<engine::Collider>();
    // One frame runs before the scene is handed over, so the cases break a world that has already
    // been stepped.
    world.Step(1.0f / 60.0f);
    return {world, parent, child, other, stepper, collider, templ};
}

TEST(WorldValidate, EachBrokenInvariantIsNamedAndASoundWorldPasses) {
    const ValidateCase cases[] = {
        {"update list: doomed", &InvariantBreaker::DoomComponent,
         "[World] - The update list holds Child (Stepper), which is doomed."},
        {"late list: a template's", &InvariantBreaker::ListATemplateComponent,
         "which is not a registered component of a scene object"},
        {"update list: twice", &InvariantBreaker::ListTwice,
         "[World] - The update list holds 3 components; the world has 2"},
        {"bucket: one short", &InvariantBreaker::DropFromBucket,
         "components where a scan of the scene finds 1."},
        {"bucket: out of order", &InvariantBreaker::SwapInBucket, "is out of creation order"},
        {"root with a parent", &InvariantBreaker::GiveARootAParent,
         "[World] - The root \"Other\" has a parent."},
        {"child not listed", &InvariantBreaker::UnlistAChild,
         "[World] - \"Child\" is not listed by its parent \"Parent\"."},
        {"doomed survives", &InvariantBreaker::DoomObject,
         "[World] - \"Other\" outlived the destruction step"},
        {"marked, never destroyed", &InvariantBreaker::MarkWithoutQueue,
         "[World] - \"Child\" is marked for destruction, but no destruction waits for it."},
        {"body of a disabled collider", &InvariantBreaker::DisableWithoutLeavingPhysics,
         "[PhysicsSystem] - Other (BoxCollider) keeps a body while it is not enabled."},
        {"enabled collider without a body", &InvariantBreaker::LoseTheBody,
         "[PhysicsSystem] - Other (BoxCollider) is enabled but has no body."},
    };
    engine::World world;
    InvariantBreaker::Scene scene = MakeScene(world);
    // Stops the test if the untouched scene already fails, since every case below would then be
    // blamed for the same fault.
    ASSERT_EQ(world.Validate(), std::vector<std::string>{});
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(c.invariant);
        // The undo must run before the next case, as all cases share one world. The check on the
        // message is an EXPECT, so a mismatch does not skip the undo.
        InvariantBreaker::Undo undo = c.breakIt(scene);
        const std::vector<std::string> lines = world.Validate();
        EXPECT_TRUE(Names(lines, c.named)) << ::testing::PrintToString(lines);
        undo();
        // Shows that the undo was complete, so that the next case starts from a sound world.
        EXPECT_EQ(world.Validate(), std::vector<std::string>{});
    }
}

TEST(WorldValidate, AWorldThatValidatesStopsAtTheEndOfTheFirstBrokenFrame) {
    // The statement runs in a child process, so the world is built inside it and its end leaves
    // the other tests alone. MakeScene already steps one validated frame, which must pass; the
    // mark is set after that, and the next step has to stop with the message. The pattern is a
    // regular expression, hence the escaped brackets.
    EXPECT_DEATH(
        {
            engine::World world(engine::WorldSettings{.validateEvery = 1});
            InvariantBreaker::Scene scene = MakeScene(world);
            InvariantBreaker::MarkWithoutQueue(scene);
            world.Step(1.0f / 60.0f);
        },
        "\\[World\\] - \"Child\" is marked for destruction");
}

} // namespace
