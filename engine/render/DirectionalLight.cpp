/*
 * Registers the light as a component and binds its colours, intensity and shadow strength to the
 * names reflection knows them by.
 */
#include "engine/render/DirectionalLight.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(DirectionalLight, "DirectionalLight");

void DirectionalLight::Reflect(TypeBuilder<DirectionalLight>& t) {
    t.Field("Color", &DirectionalLight::m_color)
        .Field("Intensity", &DirectionalLight::m_intensity)
        .Field("AmbientColor", &DirectionalLight::m_ambientColor)
        .Field("ShadowStrength", &DirectionalLight::m_shadowStrength);
}

} // namespace engine
