#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::World;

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
    const Case cases[] = {
        {{0, 90, 0}, {0, 90, 0}},     {{0, -90, 0}, {0, 270, 0}}, {{0, 360, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}}, {{-10, 0, 0}, {350, 0, 0}}, {{0, 725, -1}, {0, 5, 359}},
        {{90, 0, 0}, {90, 0, 0}},
    };
    World world;
    engine::Transform& t = world.CreateGameObject("t").GetTransform();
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
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
}

TEST(Transform, SetParentKeepsWorldOrLocalPlacement) {
    World world;
    engine::Transform& parent = world.CreateGameObject("p").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});

    engine::Transform& a = world.CreateGameObject("a").GetTransform();
    a.SetPosition({10, 0, 4});
    a.SetParent(&parent, true);
    ExpectNear(a.Position(), {10, 0, 4});
    ExpectNear(a.LocalPosition(), {-2, 0, 0});
    ExpectNear(a.LossyScale(), {1, 1, 1});

    engine::Transform& b = world.CreateGameObject("b").GetTransform();
    b.SetLocalPosition({1, 0, 0});
    b.SetParent(&parent, false);
    ExpectNear(b.LocalPosition(), {1, 0, 0});
    ExpectNear(b.Position(), {10, 0, -2});
    ExpectNear(parent.InverseTransformPoint(b.Position()), {1, 0, 0});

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
    a.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(root.GetChild(1), &a);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(root.Find("b/deep")->Path(), "root/b/deep");
    EXPECT_EQ(root.Find("nothing"), nullptr);
}

TEST(Math, SinesMatchTheLibraryAndShortestAngles) {
    for (double x = -20.0; x <= 20.0; x += 0.37) {
        EXPECT_NEAR(engine::math::Sin(x), std::sin(x), 1e-15);
        EXPECT_NEAR(engine::math::Cos(x), std::cos(x), 1e-15);
        EXPECT_NEAR(engine::math::Atan2(x, 1.3), std::atan2(x, 1.3), 1e-15);
        EXPECT_NEAR(engine::math::Atan2(-1.1, x), std::atan2(-1.1, x), 1e-15);
    }
    EXPECT_FLOAT_EQ(engine::math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(engine::math::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_EQ(engine::math::Normalize(glm::vec3(0.000005f, 0, 0)), glm::vec3(0));
}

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
