/*
 * Looks layers up in both directions through one fixed array whose index is the layer number.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
constexpr std::array<std::string_view, Layers::kCount> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "HideUI", "Player", "Obstacle",
};
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty text, so without this test an empty name would match slot 3.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < kCount; ++i) {
        if (kNames[i] == name) {
            return i;
        }
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? std::string(kNames[layer]) : std::string();
}

} // namespace engine
