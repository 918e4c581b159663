/*
 * Checks the points a BezierCurve samples from its control points and hands to its line renderer.
 * MakeCurve sets up an inactive object with its points, sample count and optional line, then
 * activates it, and the tests run frames and read PathPositions. One test goes through a table of
 * point counts, the other changes control points between frames.
 */
#include "game/level/BezierCurve.h"

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glm::vec3;

struct CurveCase {
    std::string name;
    std::vector<vec3> points;
    int samples;
    bool withLine;
    std::vector<vec3> expected;
};

// Steps(3) gives x = 1, 2, 3. It starts at 1 because the curve's first sample lies one step in,
// not on the first control point.
std::vector<vec3> Steps(int n) {
    std::vector<vec3> steps;
    for (int i = 1; i <= n; ++i) {
        steps.push_back({static_cast<float>(i), 0, 0});
    }
    return steps;
}

// Moves its object in the frame's updates, before the curve samples it.
class Mover : public engine::Component {
public:
    vec3 target{0.0f};
    void OnUpdate() override { GetGameObject().GetTransform().SetPosition(target); }
};

BezierCurve& MakeCurve(engine::World& world, const std::vector<vec3>& points, int samples, bool withLine) {
    // Filled in while inactive, as a scene fills it before the component is created.
    engine::GameObject& object = world.CreateGameObject("Curve");
    object.SetActive(false);
    auto& curve = object.AddComponent<BezierCurve>();
    curve.m_numberPoints = samples;
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::GameObject& point = world.CreateGameObject("Point" + std::to_string(i));
        point.GetTransform().SetPosition(points[i]);
        curve.m_curvePoints.push_back(&point.GetTransform());
    }
    if (withLine) {
        curve.m_lineRenderer = &object.AddComponent<engine::LineRenderer>();
    }
    // Activated last, once the points, the sample count and the line are all in place.
    object.SetActive(true);
    return curve;
}

TEST(BezierCurve, SamplesRunFromOneStepIntoTheCurveToItsLastPointAndFeedTheLine) {
    const vec3 a{0, 0, 0}, b{4, 8, 0}, c{8, 0, 0}, d{8, 8, 4};
    // Sample k of n, counted from 1, is taken at k/n. With two samples the quadratic is first read
    // at one half: a/4 + b/2 + c/4 = (4, 4, 0), and the cubic weighs its points 1, 3, 3, 1 over 8.
    // With one or five points the list still has its full length, but holds zero vectors.
    const std::vector<CurveCase> cases = {
        {"linear, one unit a step", {{0, 0, 0}, {30, 0, 0}}, 30, true, Steps(30)},
        {"quadratic with one sample ends on its last point", {a, b, c}, 1, true, {c}},
        {"quadratic halfway", {a, b, c}, 2, false, {{4, 4, 0}, c}},
        {"cubic halfway", {a, b, c, d}, 2, true, {(a + 3.0f * b + 3.0f * c + d) / 8.0f, d}},
        {"one point keeps the origin", {b}, 3, true, {vec3(0), vec3(0), vec3(0)}},
        {"five points keep the origin", {a, b, c, d, a}, 2, true, {vec3(0), vec3(0)}},
        {"no samples", {a, b}, 0, true, {}},
    };
    for (const CurveCase& test : cases) {
        engine::World world;
        BezierCurve& curve = MakeCurve(world, test.points, test.samples, test.withLine);
        world.Run(1);
        ASSERT_EQ(curve.PathPositions.size(), test.expected.size()) << test.name;
        for (std::size_t k = 0; k < test.expected.size(); ++k) {
            EXPECT_NEAR(glm::distance(curve.PathPositions[k], test.expected[k]), 0.0f, 1e-5f)
                << test.name << " sample " << k;
        }
        if (test.withLine) {
            EXPECT_EQ(curve.m_lineRenderer->Positions(), curve.PathPositions) << test.name;
        }
    }
}

TEST(BezierCurve, AControlPointMovedInTheFrameReshapesThatFrameAndAGoneOneKeepsTheShape) {
    engine::World world;
    BezierCurve& curve = MakeCurve(world, {{0, 0, 0}, {10, 0, 0}}, 2, true);
    world.Run(1);
    // The last point jumps from x = 10 to z = 20 during the frame. Sampling before the move would
    // leave (5, 0, 0) and (10, 0, 0); sampling after it gives the z = 10 and z = 20 expected
    // below.
    auto& mover = curve.m_curvePoints[1]->GetGameObject().AddComponent<Mover>();
    mover.target = {0, 0, 20};
    world.Run(1);
    EXPECT_EQ(curve.PathPositions, (std::vector<vec3>{{0, 0, 10}, {0, 0, 20}}));
    EXPECT_EQ(curve.m_lineRenderer->Positions(), curve.PathPositions);

    // With one of its two points destroyed the curve keeps the path it had, rather than falling
    // back to zeros as a curve with one point does.
    world.Destroy(curve.m_curvePoints[0]->GetGameObject());
    world.Run(2);
    EXPECT_EQ(curve.PathPositions, (std::vector<vec3>{{0, 0, 10}, {0, 0, 20}}));
}

} // namespace
