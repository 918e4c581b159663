// The fixed table of 32 layers and their names ("Default" 0, "UI" 5, "HideUI" 8, ...; gaps unnamed).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // -1 for a name that is not a layer.
    static int NameToLayer(std::string_view name);
    // The empty text for a layer without a name.
    static std::string LayerToName(int layer);
    static int Mask(int layer) { return layer >= 0 && layer < kCount ? 1 << layer : 0; }
};

} // namespace engine
