// A material file as a shared asset: fields name it as {"asset": "PATH"} for "materials/PATH.json".
#pragma once

#include "engine/core/Asset.h"
#include "engine/render/Material.h"

namespace engine {

// Is the material it was read as, so a reference reads its colour and texture directly.
class MaterialAsset : public Asset, public Material {
public:
    explicit MaterialAsset(const Material& material) : Material(material) {}
};

} // namespace engine
