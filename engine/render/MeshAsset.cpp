/*
 * Registers the loader behind mesh assets: it resolves the request to a JSON file under "meshes",
 * reads the description and pairs it with the library's shared mesh, or returns null with the
 * reason in `error`.
 */
#include "engine/render/MeshAsset.h"

#include "engine/core/AssetCache.h"
#include "engine/render/ContentFile.h"

namespace engine {
namespace {

std::shared_ptr<MeshAsset> LoadMeshAsset(const AssetRequest& request, std::string& error) {
    const std::filesystem::path file = request.File("meshes", ".json");
    const std::optional<MeshDesc> desc = LoadMeshDesc(file, error);
    if (!desc) {
        NameFromContentFolder(error, file, request.contentDir);
        return nullptr;
    }
    return std::make_shared<MeshAsset>(*desc, MeshLibrary::Get(*desc));
}

} // namespace

ENGINE_REGISTER_ASSET_LOADER(MeshAsset, "Mesh", LoadMeshAsset);

} // namespace engine
