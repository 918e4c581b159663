// A perspective camera: what it draws (layer mask, clear), how it projects, and the conversions
// between world points and screen pixels (origin bottom-left, y up).
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// What a camera does with the picture before it draws: a gradient sky, a flat colour, only the
// depth (to draw over another camera's picture), or nothing.
enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

class Camera final : public Component {
public:
    // Scenes are framed for a 9:16 portrait screen. A narrower one (most phones are) sees more above
    // and below instead of less at the sides: its vertical view widens to keep the framed width.
    static constexpr float kFramedAspect = 9.0f / 16.0f;

    // Vertical field of view in degrees, on a screen of kFramedAspect or wider.
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float NearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float distance) { m_nearClipPlane = distance; }
    float FarClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float distance) { m_farClipPlane = distance; }
    CameraClear ClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClear flags) { m_clearFlags = flags; }
    // The flat clear colour, and the sky's colour at the horizon.
    const Color& BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }
    // The sky's colour overhead.
    const Color& SkyColor() const { return m_skyColor; }
    void SetSkyColor(const Color& color) { m_skyColor = color; }
    // Objects whose layer bit is set here are drawn.
    int CullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }
    bool Draws(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(m_cullingMask) >> layer & 1u) != 0;
    }
    // Surfaces between FogStart and FogEnd (distances from the camera) fade into the background
    // colour, so that far ground meets the horizon without an edge. FogEnd at or below FogStart: no fog.
    float FogStart() const { return m_fogStart; }
    float FogEnd() const { return m_fogEnd; }
    void SetFog(float start, float end) {
        m_fogStart = start;
        m_fogEnd = end;
    }
    // Cameras draw in rising depth order.
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }

    // The screen the camera draws to, in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // World to eye space (eye space looks down -z, as GL expects) and eye to clip space.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Tangent of half the vertical view on a screen of `aspect`.
    float HalfTanAt(float aspect) const;

    // Pixels from the bottom-left corner, and in z the distance in front of the camera (negative
    // behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& point) const;
    // The ray from the near plane through a screen point, its direction of unit length.
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    // The world point at screen x, y and `screenPoint.z` in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

    static void Reflect(TypeBuilder<Camera>& t);

private:
    // The camera-space direction through a pixel, scaled to reach 1 along the view.
    glm::vec3 ThroughPixel(const glm::vec2& screenPoint) const;

    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    CameraClear m_clearFlags = CameraClear::Sky;
    Color m_backgroundColor = Color::Hex(0xFDF6E3);
    Color m_skyColor = Color::Hex(0x7EC8E3);
    int m_cullingMask = -1;
    float m_fogStart = 0.0f;
    float m_fogEnd = 0.0f;
    float m_depth = 0.0f;
};

} // namespace engine
