// How a surface is coloured: a colour (with an edge colour for rims), an optional texture, a subtle
// darkening towards the bottom, lit by the scene's light or flat.
#pragma once

#include "engine/core/Color.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct Material {
    Color color = Color::White();
    // Mixed in where the mesh marks an edge, by this colour's alpha; clear leaves edges alone.
    Color edgeColor = Color::Clear();
    // A picture under the content folder ("textures/wood.png"); empty for none.
    std::string texture;
    // How much darker the bottom of the mesh is than its top, 0 to 1.
    float gradient = 0.12f;
    // Lit by the directional light and the ambient light; unlit shows the colour as it is.
    bool lit = true;
    friend bool operator==(const Material&, const Material&) = default;
};

// Reads a material file: {"color": "#E63946", "edgeColor": ..., "texture": "textures/x.png",
// "gradient": 0.1, "lit": true}, every key optional. Nothing, with the reason, when it cannot.
std::optional<Material> LoadMaterial(const std::filesystem::path& file, std::string& error);

} // namespace engine
