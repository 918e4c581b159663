// Samples a linear, quadratic or cubic Bezier curve through the world positions of two to four
// control objects every frame, and draws the samples with a line renderer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

#include <glm/glm.hpp>

#include <vector>

// Sample k (0-based) of n lies at t = (k + 1) / n, so the first control point itself is never a
// sample and the last one always is. The samples are worked out after the frame's updates, so
// control points moved in them show in the same frame.
class BezierCurve : public engine::Component {
public:
    std::vector<engine::Handle<engine::Transform>> m_curvePoints;
    engine::Handle<engine::LineRenderer> m_lineRenderer;
    int m_numberPoints = 30;
    // The samples in world space: always m_numberPoints of them, at the origin until computed.
    std::vector<glm::vec3> PathPositions;

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

    // Picks the degree from the number of control points; any count but 2, 3 or 4 leaves the
    // samples as they were.
    void PrepareCurveByPointNumber();
    void DrawLinerCurve();
    void CalculateLinerBezierCurve();
    void CalculateQuadraticBezierCurve();
    void CalculateCubicBezierCurve();

    static glm::vec3 CalculateLinerBezierPoint(float t, glm::vec3 p0, glm::vec3 p1);
    static glm::vec3 CalculateQuadraticBezierPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2);
    static glm::vec3 CalculateCubicBezierPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2,
                                               glm::vec3 p3);

    static void Reflect(engine::TypeBuilder<BezierCurve>& t);

private:
    // The control points' world positions when there are `count` of them, all alive.
    bool ControlPoints(std::size_t count, glm::vec3* out) const;
    template <class Point>
    void Sample(std::size_t count, Point point);
};
