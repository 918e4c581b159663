// The scene's sun: light along its object's forward direction, plus the ambient light every surface
// gets, and how dark the soft shadows under casters are.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class DirectionalLight final : public Component {
public:
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    const Color& AmbientColor() const { return m_ambientColor; }
    void SetAmbientColor(const Color& color) { m_ambientColor = color; }
    // Opacity of the darkest middle of a shadow blob, 0 to 1.
    float ShadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float strength) { m_shadowStrength = strength; }

    static void Reflect(TypeBuilder<DirectionalLight>& t);

private:
    Color m_color = Color::White();
    float m_intensity = 0.45f;
    Color m_ambientColor{0.66f, 0.66f, 0.68f, 1.0f};
    float m_shadowStrength = 0.4f;
};

} // namespace engine
