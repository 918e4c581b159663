/*
 * Recomputes the samples every late update and then passes them to the line renderer. The number
 * of control points picks one of three wrappers, and each gives its point formula to the shared
 * Sample loop. Sample gets the positions from ControlPoints and writes PathPositions only when all
 * of them are there, so a frame with a missing control point draws the previous samples again.
 */
#include "game/level/BezierCurve.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(BezierCurve, "BezierCurve");

void BezierCurve::Reflect(engine::TypeBuilder<BezierCurve>& t) {
    t.Field(ENGINE_FIELD(m_curvePoints))
        .Field(ENGINE_FIELD(m_lineRenderer))
        .Field(ENGINE_FIELD(m_numberPoints));
}

// A negative sample count is taken as zero; cast straight to an unsigned size it would ask for an
// enormous vector.
void BezierCurve::OnCreate() {
    // Sized (not appended to) here, once the scene's sample count is known.
    PathPositions.assign(static_cast<std::size_t>(std::max(m_numberPoints, 0)), glm::vec3(0.0f));
}

void BezierCurve::OnStart() {
    if (m_lineRenderer) {
        m_lineRenderer->SetPositionCount(m_numberPoints);
    }
}

void BezierCurve::OnLateUpdate() {
    PrepareCurveByPointNumber();
    DrawLinerCurve();
}

void BezierCurve::PrepareCurveByPointNumber() {
    switch (m_curvePoints.size()) {
    case 2:
        CalculateLinerBezierCurve();
        break;
    case 3:
        CalculateQuadraticBezierCurve();
        break;
    case 4:
        CalculateCubicBezierCurve();
        break;
    default:
        break;
    }
}

void BezierCurve::DrawLinerCurve() {
    if (m_lineRenderer) {
        m_lineRenderer->SetPositions(PathPositions);
    }
}

// Fills `out` as it goes, so after a false return its first entries may already be set: use it
// only on true.
bool BezierCurve::ControlPoints(std::size_t count, glm::vec3* out) const {
    if (m_curvePoints.size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // A destroyed control point leaves the curve as it was rather than guessing its place.
        if (!m_curvePoints[i]) {
            return false;
        }
        out[i] = m_curvePoints[i]->Position();
    }
    return true;
}

template <class Point>
void BezierCurve::Sample(std::size_t count, Point point) {
    // Room for the cubic's four points, the largest `count` passed in.
    glm::vec3 p[4];
    if (m_numberPoints <= 0 || !ControlPoints(count, p)) {
        return;
    }
    const auto n = static_cast<std::size_t>(m_numberPoints);
    if (PathPositions.size() != n) {
        PathPositions.resize(n, glm::vec3(0.0f));
    }
    for (std::size_t k = 0; k < n; ++k) {
        // With n = 4 the samples lie at t = 0.25, 0.5, 0.75 and 1.
        const float t = static_cast<float>(k + 1) / static_cast<float>(m_numberPoints);
        PathPositions[k] = point(t, p);
    }
}

void BezierCurve::CalculateLinerBezierCurve() {
    Sample(2, [](float t, const glm::vec3* p) { return CalculateLinerBezierPoint(t, p[0], p[1]); });
}

void BezierCurve::CalculateQuadraticBezierCurve() {
    Sample(3, [](float t, const glm::vec3* p) { return CalculateQuadraticBezierPoint(t, p[0], p[1], p[2]); });
}

void BezierCurve::CalculateCubicBezierCurve() {
    Sample(4,
           [](float t, const glm::vec3* p) { return CalculateCubicBezierPoint(t, p[0], p[1], p[2], p[3]); });
}

glm::vec3 BezierCurve::CalculateLinerBezierPoint(float t, glm::vec3 p0, glm::vec3 p1) {
    return p0 + (p1 - p0) * t;
}

// The three weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
glm::vec3 BezierCurve::CalculateQuadraticBezierPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

// At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
glm::vec3 BezierCurve::CalculateCubicBezierPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2,
                                                 glm::vec3 p3) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}
