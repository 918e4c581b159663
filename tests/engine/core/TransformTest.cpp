/*
 * Checks object placement: angles, parenting, sibling order, cached world matrices with their
 * version numbers, and transform kinds that compute their own local position. The cache tests
 * compare the engine's result with a plain parent-first product, and use the version to tell
 * whether a write reached a node. TestRect stands for a layout kind: its position is worked out
 * from its parent when somebody reads it, and a counter shows how often that happened. The content
 * tests load such kinds from JSON in a temporary folder and clone them. The last tests cover the
 * math helpers and the seeded random source that the cache test draws from.
 */
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/Fixtures.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::World;

// Compares by component, so a failure names the axis that is off. Callers widen the tolerance for
// angles and for very long chains.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Transform, EulerAnglesReadBackWithinAFullTurn) {
    struct Case {
        glm::vec3 set;
        glm::vec3 read;
    };
    // Angles come back in [0, 360) whatever was set: -90 reads as 270, 725 as 725 - 720 = 5, and
    // -1 as 359. A full 360 must read as 0, not 360.
    const Case cases[] = {
        {{0, 90, 0}, {0, 90, 0}},     {{0, -90, 0}, {0, 270, 0}}, {{0, 360, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}}, {{-10, 0, 0}, {350, 0, 0}}, {{0, 725, -1}, {0, 5, 359}},
        {{90, 0, 0}, {90, 0, 0}},
    };
    World world;
    engine::Transform& t = world.CreateGameObject("t").GetTransform();
    // One transform serves all the cases, so each set must fully replace the angles of the case
    // before.
    for (const Case& c : cases) {
        t.SetLocalEulerAngles(c.set);
        const glm::vec3 read = t.LocalEulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
        ExpectNear(read, c.read, 2e-3f);
    }
}

TEST(Transform, HeadingsFaceTheWorldAxes) {
    World world;
    engine::Transform& t = world.CreateGameObject("t").GetTransform();
    ExpectNear(t.Forward(), {0, 0, 1});
    // A positive yaw turns +z towards +x, so after 90 degrees forward is +x and right, which was
    // +x, is -z.
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
}

TEST(Transform, SetParentKeepsWorldOrLocalPlacement) {
    World world;
    engine::Transform& parent = world.CreateGameObject("p").GetTransform();
    // The parent moves, turns and scales at once, so a wrong order of these steps shows up in the
    // numbers below.
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});

    engine::Transform& a = world.CreateGameObject("a").GetTransform();
    a.SetPosition({10, 0, 4});
    a.SetParent(&parent, true);
    ExpectNear(a.Position(), {10, 0, 4});
    // The world offset from the parent is (0, 0, 4). Turned back by 90 degrees it lies along local
    // -x, and the parent's scale of 2 halves it: -2.
    ExpectNear(a.LocalPosition(), {-2, 0, 0});
    // The local scale was adjusted to 0.5, so the size in the world stays 1 under a parent of
    // scale 2.
    ExpectNear(a.LossyScale(), {1, 1, 1});

    engine::Transform& b = world.CreateGameObject("b").GetTransform();
    b.SetLocalPosition({1, 0, 0});
    b.SetParent(&parent, false);
    ExpectNear(b.LocalPosition(), {1, 0, 0});
    // Keeping the local placement moves the object instead: local (1, 0, 0) is scaled to 2, turned
    // to -z and added to the parent's (10, 0, 0).
    ExpectNear(b.Position(), {10, 0, -2});
    ExpectNear(parent.InverseTransformPoint(b.Position()), {1, 0, 0});

    // The step is not multiplied by the parent's scale: one unit up ends at y = 1, not 2.
    b.Translate({0, 1, 0});
    ExpectNear(b.Position(), {10, 1, -2});

    // A cycle is refused.
    parent.SetParent(&b);
    EXPECT_EQ(parent.Parent(), nullptr);
}

TEST(Transform, SiblingOrderAndFind) {
    World world;
    engine::Transform& root = world.CreateGameObject("root").GetTransform();
    engine::Transform& a = world.CreateGameObject("a", &root).GetTransform();
    engine::Transform& b = world.CreateGameObject("b", &root).GetTransform();
    world.CreateGameObject("deep", &b);
    // Moving `a` to the end shifts `b` down to index 0; the index that `a` reports must agree with
    // the child list.
    a.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(root.GetChild(1), &a);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    // Find takes a path relative to the object it is called on, while Path starts at the root of
    // the tree.
    EXPECT_EQ(root.Find("b/deep")->Path(), "root/b/deep");
    EXPECT_EQ(root.Find("nothing"), nullptr);
}

// The placement computed from scratch, parent first, as a cache must reproduce it.
glm::mat4 Uncached(const engine::Transform& t) {
    // Scale applies first, then rotation, then translation, since the rightmost matrix meets the
    // point first.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
                            glm::mat4_cast(t.LocalRotation()) * glm::scale(glm::mat4(1.0f), t.LocalScale());
    // The recursion is as deep as the tree, which suits the 24 nodes it is used on but not the
    // very deep chain further down.
    return t.Parent() != nullptr ? Uncached(*t.Parent()) * local : local;
}

// glm matrices are indexed by column first, so the message names the column before the row.
void ExpectNear(const glm::mat4& actual, const glm::mat4& expected) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-3f) << "column " << c << " row " << r;
        }
    }
}

// Random writes and reads on a small forest, checked against the uncached placement: a node read
// again shows a new version when any write since its last read touched it or an ancestor, and the
// same version when none did.
TEST(Transform, CachedPlacementFollowsEveryWrite) {
    World world;
    // The fixed seed makes a failing step number reproducible. Adding or removing a draw anywhere
    // in this test changes every later step.
    engine::RandomSource random(7);
    constexpr int kNodes = 24;
    std::vector<engine::Transform*> nodes;
    for (int i = 0; i < kNodes; ++i) {
        // Nodes 0, 5, 10, 15 and 20 start as roots. The others hang under a random earlier node,
        // since Range leaves out its upper bound, so the parent already exists.
        engine::Transform* parent =
            i > 0 && i % 5 != 0 ? nodes[static_cast<std::size_t>(random.Range(0, i))] : nullptr;
        nodes.push_back(&world.CreateGameObject("n" + std::to_string(i), parent).GetTransform());
    }
    // Nothing has been read yet, so each node starts as touched with version 0; its first read
    // must therefore return a version other than 0.
    std::vector<std::uint64_t> seen(kNodes, 0);
    std::vector<bool> touched(kNodes, true);
    // Marks the nodes whose world placement a write to `root` can change. It relies on IsChildOf
    // being true for the node itself as well as for its descendants.
    auto touchSubtree = [&](engine::Transform& root) {
        for (int i = 0; i < kNodes; ++i) {
            if (nodes[static_cast<std::size_t>(i)]->IsChildOf(root)) {
                touched[static_cast<std::size_t>(i)] = true;
            }
        }
    };
    auto any = [&] { return nodes[static_cast<std::size_t>(random.Range(0, kNodes))]; };
    auto vec = [&](float low, float high) {
        return glm::vec3(random.Range(low, high), random.Range(low, high), random.Range(low, high));
    };
    for (int step = 0; step < 3000; ++step) {
        engine::Transform& t = *any();
        const int op = random.Range(0, 10);
        // Draws 0 to 3 read, 4 to 8 change one property and 9 moves the node to another parent, so
        // about four steps in ten check the cache and the rest upset it.
        if (op < 4) {
            const auto i =
                static_cast<std::size_t>(std::find(nodes.begin(), nodes.end(), &t) - nodes.begin());
            const std::uint64_t version = t.Version();
            // The check works both ways: a missed change leaves an old version behind, and a
            // needless one gives a new version to an untouched node.
            EXPECT_EQ(version != seen[i], static_cast<bool>(touched[i])) << "step " << step;
            ExpectNear(t.LocalToWorldMatrix(), Uncached(t));
            seen[i] = version;
            touched[i] = false;
            continue;
        }
        // The draw is made for every write, though only a change of parent uses it. One time in
        // four it is null, which turns the node into a root.
        engine::Transform* parent = random.Range(0, 4) == 0 ? nullptr : any();
        // SetParent refuses a cycle and leaves the placement alone, so marking the subtree as
        // touched would make the next read fail.
        if (op >= 9 && parent != nullptr && parent->IsChildOf(t)) {
            continue;
        }
        // Marking before the write is enough even for a change of parent: the node's descendants
        // move along with it, so its subtree is the same before and after.
        touchSubtree(t);
        switch (op) {
        case 4:
            t.SetLocalPosition(vec(-3, 3));
            break;
        case 5:
            t.SetLocalEulerAngles(vec(0, 360));
            break;
        case 6:
            // Scales stay between 0.5 and 2 and never reach zero, so a parent's placement can be
            // inverted when a world position is set under it.
            t.SetLocalScale(vec(0.5f, 2));
            break;
        case 7:
            t.SetPosition(vec(-5, 5));
            break;
        case 8:
            t.Rotate(vec(0, 90));
            break;
        default:
            // Both ways of keeping the placement are drawn. The later check starts from the
            // resulting local values, so it does not depend on how closely a turned, unevenly
            // scaled parent lets the world placement be kept.
            t.SetParent(parent, random.Range(0, 2) == 0);
        }
    }
}

TEST(Transform, UnrelatedChangesLeaveTheVersionAlone) {
    World world;
    engine::Transform& root = world.CreateGameObject("root").GetTransform();
    engine::Transform& a = world.CreateGameObject("a", &root).GetTransform();
    engine::Transform& b = world.CreateGameObject("b", &root).GetTransform();
    const std::uint64_t version = a.Version();
    // A sibling's move, a new sibling order and switching the object off and on leave the node
    // where it is, so none may cost a rebuild.
    b.SetLocalPosition({1, 2, 3});
    b.SetAsFirstSibling();
    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    (void)a.Position();
    EXPECT_EQ(a.Version(), version);
    // An ancestor's write does reach the node, even though none of its own local values changed.
    root.SetLocalScale({2, 2, 2});
    EXPECT_NE(a.Version(), version);
}

TEST(Transform, TreesTheWorldPlacesAreRebuilt) {
    World world;
    engine::Transform& parent = world.CreateGameObject("parent").GetTransform();
    parent.SetPosition({10, 0, 0});
    engine::GameObject& detached = world.CreateDetached("detached", false);
    detached.GetTransform().SetLocalPosition({1, 0, 0});
    // Reading the version first makes the detached object cache its placement, so a stale cache
    // would show after the adoption.
    const std::uint64_t version = detached.GetTransform().Version();
    ExpectNear(detached.GetTransform().Position(), {1, 0, 0});
    world.Adopt(detached, &parent);
    // The local position is still (1, 0, 0), but the new parent at x = 10 puts the object at 11,
    // so adopting has to count as a change.
    EXPECT_NE(detached.GetTransform().Version(), version);
    ExpectNear(detached.GetTransform().Position(), {11, 0, 0});
    // The copy takes the local position and gets its own world placement under the parent, again
    // 10 + 1.
    engine::GameObject& copy = world.Clone(detached, &parent);
    ExpectNear(copy.GetTransform().Position(), {11, 0, 0});
}

// A chain far deeper than a recursive walk would survive is rebuilt and marked without one.
TEST(Transform, VeryDeepChainsAreQueriedAndMarked) {
    constexpr int kDepth = 10000;
    World world;
    engine::Transform* leaf = nullptr;
    for (int i = 0; i < kDepth; ++i) {
        leaf = &world.CreateGameObject("n", leaf).GetTransform();
        leaf->SetLocalPosition({1, 0, 0});
    }
    // Each of the 10000 links adds one unit along x. The tolerance is wider because the sum runs
    // through the whole chain.
    ExpectNear(leaf->Position(), {kDepth, 0, 0}, 1e-2f);
    // Writing to the root makes every cached placement below it stale. The root gives up its own
    // unit of x and gains 5 of y, so the leaf lands at (9999, 5, 0).
    leaf->Root()->SetLocalPosition({0, 5, 0});
    ExpectNear(leaf->Position(), {kDepth - 1, 5, 0}, 1e-2f);
    // 10000 one-letter names and 9999 slashes between them make 19999 characters.
    EXPECT_EQ(leaf->Path().size(), std::size_t{kDepth} * 2 - 1);
}

// A small layout kind: its local x and y follow its parent's size, an anchor and an offset.
class TestRect : public engine::Transform {
public:
    // The tag tells the base class that this kind computes its local placement, so it calls
    // UpdateLocal when a stale placement is read.
    TestRect() : Transform(ComputesLocal{}) {}

    glm::vec2 Size{0.0f};
    glm::vec2 Anchor{0.5f}; // a fraction of the parent's size, measured from its corner
    glm::vec2 Offset{0.0f};
    int layouts = 0;

    // The base class cannot see plain field writes. Code that sets Anchor or Offset directly must
    // call MarkChanged itself, or readers keep the old layout.
    void SetSize(const glm::vec2& size) {
        Size = size;
        MarkChanged();
    }
    // These names are the ones content files use under "transformFields".
    static void Reflect(engine::TypeBuilder<TestRect>& t) {
        t.Field("Size", &TestRect::Size)
            .Field("Anchor", &TestRect::Anchor)
            .Field("Offset", &TestRect::Offset);
    }

protected:
    // Runs on reading, not on writing, and counts its runs for the tests. With anchor (1, 1),
    // offset (-1, 0) and a 30 by 4 parent it gives x = 0.5 * 30 - 1 = 14 and y = 0.5 * 4 + 0 = 2.
    void UpdateLocal() override {
        ++layouts;
        // With no parent, or one of another kind, the cast gives null; the size then counts as
        // zero and the position is just the offset.
        const auto* parent = dynamic_cast<const TestRect*>(Parent());
        const glm::vec2 parentSize = parent != nullptr ? parent->Size : glm::vec2(0.0f);
        // Only x and y belong to the layout. The z that was set by hand is passed through, or each
        // layout would lose it.
        SetLocalPosition({(Anchor - 0.5f) * parentSize + Offset, LocalPosition().z});
    }
};
ENGINE_REGISTER_COMPONENT(TestRect, "TestRect");

// Left unregistered on purpose, so that Clone meets a kind it cannot create by name.
class UnlistedRect : public TestRect {};

// A registered name that is not a transform, for the content error below.
class NotATransform : public engine::Component {};
ENGINE_REGISTER_COMPONENT(NotATransform, "NotATransform");

TEST(TransformKind, IsTheObjectsTransformAndLaysOutOnlyWhenRead) {
    World world;
    engine::GameObject& panelObject = world.CreateGameObject<TestRect>("panel");
    auto& panel = static_cast<TestRect&>(panelObject.GetTransform());
    // The transform counts as a component, and the kind takes the place of the plain one rather
    // than joining it.
    EXPECT_EQ(panelObject.Components().size(), 1u);
    EXPECT_EQ(panelObject.GetComponent<TestRect>(), &panel);
    // An object has exactly one transform, so adding a second by name returns null and leaves the
    // list as it was.
    EXPECT_EQ(panelObject.AddComponent("TestRect"), nullptr);
    EXPECT_EQ(panelObject.Components().size(), 1u);

    auto& button = static_cast<TestRect&>(world.CreateGameObject<TestRect>("button", &panel).GetTransform());
    button.Anchor = {1, 1};
    button.Offset = {-1, 0};
    button.MarkChanged();
    panel.SetLocalPosition({0, 0, 7}); // x and y are the layout's
    // Three size changes without a read in between must lead to one layout, made with the last
    // width of 30.
    for (float width : {10.0f, 20.0f, 30.0f}) {
        panel.SetSize({width, 4});
    }
    const int before = button.layouts;
    // Local z is 0 while world z is 7, taken from the panel. Both reads together cost one layout.
    ExpectNear(button.LocalPosition(), {14, 2, 0});
    ExpectNear(button.Position(), {14, 2, 7});
    EXPECT_EQ(button.layouts, before + 1);

    // A sibling or an unchanged read lays nothing out again.
    world.CreateGameObject<TestRect>("sibling", &panel).GetTransform().SetLocalPosition({1, 1, 1});
    (void)button.Version();
    EXPECT_EQ(button.layouts, before + 1);
    panel.SetSize({2, 2});
    // The new 2 by 2 size gives 0.5 * 2 - 1 = 0 and 0.5 * 2 = 1.
    ExpectNear(button.LocalPosition(), {0, 1, 0});
    EXPECT_EQ(button.layouts, before + 2);

    // A copy keeps a registered kind; one of a kind it cannot make gets a plain transform.
    EXPECT_NE(dynamic_cast<TestRect*>(&world.Clone(panelObject).GetTransform()), nullptr);
    engine::LogCapture log;
    // Creating by C++ type needs no registration; only copying does, and its fallback to a plain
    // transform is logged as one error.
    engine::GameObject& unlisted = world.CreateGameObject<UnlistedRect>("unlisted");
    const engine::Transform& plain = world.Clone(unlisted).GetTransform();
    EXPECT_EQ(typeid(plain), typeid(engine::Transform));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// The folder is declared before the world because members are built in order: its path must exist
// when the settings are made, and it outlives the world on the way out.
class TransformKindContent : public ::testing::Test {
protected:
    topple::test::TempFolder folder;
    World world{engine::WorldSettings{.contentDir = folder.Path()}};
};

TEST_F(TransformKindContent, FilesNameTheKindAndCopiesKeepIt) {
    // The component entry named like the kind only attaches an id to the transform already there;
    // it adds no second one, as the count of 1 below shows.
    folder.Write("resources/Panel.json", R"({
      "name": "Panel", "transform": "TestRect", "transformFields": {"Size": [8, 6]},
      "components": [{"type": "TestRect", "id": "rect"}],
      "children": [{"name": "Corner", "transform": "TestRect", "transformFields": {"Anchor": [0, 0]}}]})");
    // Changes only the size. The corner child comes from the Panel template and must follow the
    // new width.
    folder.Write("resources/Wide.json", R"({"template": "Panel", "transform": "TestRect",
      "transformFields": {"Size": [20, 6]}})");
    engine::LogCapture log;
    engine::GameObject* panel = world.Resources().Load("Panel");
    engine::GameObject* wide = world.Resources().Load("Wide");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(wide, nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    struct Case {
        engine::GameObject* original;
        glm::vec2 size;
        glm::vec3 corner;
    };
    // The corner's anchor is (0, 0), so it sits at minus half its parent's size: (-4, -3) for 8 by
    // 6 and (-10, -3) for 20 by 6.
    for (const Case& c : {Case{panel, {8, 6}, {-4, -3, 0}}, Case{wide, {20, 6}, {-10, -3, 0}}}) {
        engine::GameObject& copy = world.Clone(*c.original);
        auto* root = dynamic_cast<TestRect*>(&copy.GetTransform());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Size, c.size);
        auto* corner = dynamic_cast<TestRect*>(root->Find("Corner"));
        ASSERT_NE(corner, nullptr);
        ExpectNear(corner->LocalPosition(), c.corner);
        EXPECT_EQ(copy.Components().size(), 1u);
    }
}

// A bad entry is reported once and does not stop the load: the object still comes back without
// that entry.
TEST_F(TransformKindContent, EachBadKindEntryIsOneError) {
    struct Case {
        const char* json;
        const char* error; // after "[Content] - FILE: "
    };
    const Case cases[] = {
        {R"({"name": "A", "transform": "Nope"})",
         "A: \"transform\" must name a transform kind, not \"Nope\""},
        {R"({"name": "A", "transform": "NotATransform"})",
         "A: \"transform\" must name a transform kind, not \"NotATransform\""},
        {R"({"name": "A", "transformFields": {"Size": [1, 1]}})", "A: a plain transform has no fields"},
        {R"({"name": "A", "transform": "TestRect", "transformFields": {"Size": "big"}})",
         "A TestRect.Size: expected a list of 2 numbers"},
        {R"({"name": "A", "transform": "TestRect", "transformFields": {"Depth": 1}})",
         "A TestRect.Depth: unknown field"},
        {R"({"name": "A", "components": [{"type": "TestRect"}]})", "A: \"TestRect\" is a transform kind"},
        {R"({"name": "A", "transform": "TestRect", "components": [{"type": "TestRect", "fields": {}}]})",
         "A TestRect: a transform takes no fields here"},
        {R"({"name": "A", "children": [{"template": "Plain", "transform": "TestRect"}]})",
         "A/GameObject: a template copy keeps its template's transform, Transform"},
    };
    folder.Write("resources/Plain.json", R"({"name": "Plain"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The index of the case gives each one its own resource path, so no case can be answered
        // by an object loaded earlier.
        const std::string path = "Bad" + std::to_string(&c - cases);
        const std::string file = folder.Write("resources/" + path + ".json", c.json).string();
        engine::LogCapture log;
        EXPECT_NE(world.Resources().Load(path), nullptr);
        const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 tests for a prefix, so the message may go on after the expected
        // text.
        EXPECT_EQ(errors[0].rfind("[Content] - " + file + ": " + c.error, 0), 0u) << errors[0];
    }
}

TEST(Math, SinesMatchTheLibraryAndShortestAngles) {
    // The range covers a little over three turns each way. The two Atan2 lines vary one argument
    // each, which brings in both signs of both.
    for (double x = -20.0; x <= 20.0; x += 0.37) {
        EXPECT_NEAR(engine::math::Sin(x), std::sin(x), 1e-15);
        EXPECT_NEAR(engine::math::Cos(x), std::cos(x), 1e-15);
        EXPECT_NEAR(engine::math::Atan2(x, 1.3), std::atan2(x, 1.3), 1e-15);
        EXPECT_NEAR(engine::math::Atan2(-1.1, x), std::atan2(-1.1, x), 1e-15);
    }
    // Angles too large to reduce precisely (content may hold any finite number) still give a sine.
    for (double x : {4503599627370496.0, -1e20, 1.7e29, 1e300, -std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(x);
        const double sin = engine::math::Sin(x);
        const double cos = engine::math::Cos(x);
        EXPECT_NEAR(sin * sin + cos * cos, 1.0, 1e-12);
        // Such angles are first reduced with fmod by the double nearest to two pi, so the result
        // must match that reduction bit for bit.
        EXPECT_EQ(sin, engine::math::Sin(std::fmod(x, 2 * 3.14159265358979323846)));
    }
    // The short way from 350 to 10 is +20 through 360, not -340. Halfway along it is 360, which
    // LerpAngle leaves unwrapped.
    EXPECT_FLOAT_EQ(engine::math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(engine::math::LerpAngle(350, 10, 0.5f), 360);
    // A vector this short counts as having no direction and becomes zero instead of being scaled
    // up to length 1.
    EXPECT_EQ(engine::math::Normalize(glm::vec3(0.000005f, 0, 0)), glm::vec3(0));
}

// Two sources with one seed must agree draw by draw. The low bound has to turn up and the high one
// must not, while an empty range such as (5, 5) returns its low bound.
TEST(Random, SeededRangesAreHalfOpenAndRepeatable) {
    engine::RandomSource a(42);
    engine::RandomSource b(42);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        const int value = a.Range(3, 7);
        EXPECT_EQ(value, b.Range(3, 7));
        EXPECT_GE(value, 3);
        EXPECT_LT(value, 7);
        sawLow |= value == 3;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(a.Range(5, 5), 5);
}

} // namespace
