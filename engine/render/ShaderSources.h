// The renderer's GLSL ES 3.00 shaders, checked and embedded by the build from engine/render/shaders.
#pragma once

#include <string_view>

namespace engine {

// The source of a shader file ("mesh.vert"); empty for a name the build did not embed.
std::string_view ShaderSource(std::string_view name);

} // namespace engine
