// Loads assets named by content path through one loader per asset type, and keeps each one shared.
#pragma once

#include "engine/core/Asset.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace engine {

class World;

// What a loader is asked for: a checked content path (no root, no ".."), for one world.
struct AssetRequest {
    World& world;
    std::string path;
    std::filesystem::path contentDir;

    // contentDir/FOLDER/PATH+EXTENSION, e.g. File("meshes", ".json").
    std::filesystem::path File(std::string_view folder, std::string_view extension) const;
};

// Makes the asset, or returns null with `error` saying why ("not found", "not a PNG image", ...).
template <class T>
using AssetLoader = std::function<std::shared_ptr<T>(const AssetRequest& request, std::string& error)>;

// The loaders, one per asset type, registered at start-up by the systems that own the types.
class AssetLoaders {
public:
    using Erased = std::function<std::shared_ptr<Asset>(const AssetRequest&, std::string&)>;
    struct Entry {
        std::string typeName;
        Erased load;
    };

    static AssetLoaders& Instance();
    // False, with a log error, when the type has a loader already.
    bool Add(std::type_index type, std::string typeName, Erased load);
    const Entry* Find(std::type_index type) const;

private:
    std::map<std::type_index, Entry> m_loaders;
};

template <class T>
bool RegisterAssetLoader(std::string typeName, AssetLoader<T> loader) {
    static_assert(std::is_base_of_v<Asset, T>);
    return AssetLoaders::Instance().Add(
        typeid(T), std::move(typeName),
        [loader = std::move(loader)](const AssetRequest& request, std::string& error)
            -> std::shared_ptr<Asset> { return loader(request, error); });
}

// A world's loaded assets, each kept once per type and path while anything shares it.
class AssetCache {
public:
    explicit AssetCache(World& world) : m_world(world) {}

    // The asset, loaded on first use; empty, with a log error "[Assets] - ...", when it cannot be.
    template <class T>
    AssetRef<T> Load(const std::string& path) {
        std::string error;
        std::shared_ptr<Asset> asset = Find(typeid(T), path, error);
        if (!asset) {
            LogFailure(error);
            return nullptr;
        }
        return AssetRef<T>(std::static_pointer_cast<T>(std::move(asset)));
    }

    // The asset of `type` at `path`, or null with `error` saying why, without logging.
    std::shared_ptr<Asset> Find(const std::type_info& type, const std::string& path, std::string& error);
    // Lets go of the assets that nothing else shares any more; returns how many.
    std::size_t ReleaseUnused();
    std::size_t Count() const { return m_assets.size(); }

private:
    static void LogFailure(const std::string& error);

    World& m_world;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>, std::less<>> m_assets;
};

} // namespace engine

#define ENGINE_REGISTER_ASSET_LOADER(T, NAME, LOADER)                                                        \
    static const bool ENGINE_ASSET_CONCAT(g_assetLoader_, __COUNTER__) =                                     \
        ::engine::RegisterAssetLoader<T>(NAME, LOADER)
#define ENGINE_ASSET_CONCAT_INNER(a, b) a##b
#define ENGINE_ASSET_CONCAT(a, b) ENGINE_ASSET_CONCAT_INNER(a, b)
