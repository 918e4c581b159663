// Draws a polyline through points as a flat ribbon of a given width, always turned to the camera.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class LineRenderer final : public Component {
public:
    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    // Grows with points at the origin, or drops points from the end.
    void SetPositionCount(int count);
    // An index outside the points is ignored (reads give the origin).
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& positions) { m_positions = positions; }
    const std::vector<glm::vec3>& Positions() const { return m_positions; }

    float Width() const { return m_width; }
    void SetWidth(float width) { m_width = width; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    // World-space points, or points in the object's own space.
    bool UseWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }
    // Joins the last point back to the first.
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    static void Reflect(TypeBuilder<LineRenderer>& t);

private:
    std::vector<glm::vec3> m_positions;
    float m_width = 0.1f;
    Color m_color = Color::White();
    bool m_useWorldSpace = true;
    bool m_loop = false;
};

} // namespace engine
