/*
 * Connects material files to the asset system: the request is resolved to a JSON file,
 * LoadMaterial reads it, and the result is copied into a shared asset.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/core/AssetCache.h"
#include "engine/render/ContentFile.h"

namespace engine {
namespace {

std::shared_ptr<MaterialAsset> LoadMaterialAsset(const AssetRequest& request, std::string& error) {
    const std::filesystem::path file = request.File("materials", ".json");
    const std::optional<Material> material = LoadMaterial(file, error);
    if (!material) {
        // Runs after LoadMaterial, since it works on the error already written there.
        NameFromContentFolder(error, file, request.contentDir);
        return nullptr;
    }
    return std::make_shared<MaterialAsset>(*material);
}

} // namespace

ENGINE_REGISTER_ASSET_LOADER(MaterialAsset, "Material", LoadMaterialAsset);

} // namespace engine
