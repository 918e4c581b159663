/*
 * Turns an asset's type and content path into one shared object: Find looks in the world's map
 * first, then asks the loader registered for the type, and stores the result only when loading
 * worked. Failures travel back as text, which Load logs and ReadAsset returns to whoever is
 * reading the JSON field.
 */
#include "engine/core/AssetCache.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {

// The extension is added as text, so a dot in the path survives: "ui/a.b" with ".png" gives
// "ui/a.b.png", where replace_extension would give "ui/a.png".
std::filesystem::path AssetRequest::File(std::string_view folder, std::string_view extension) const {
    std::string name = path;
    name.append(extension);
    return contentDir / folder / name;
}

AssetLoaders& AssetLoaders::Instance() {
    // Built on first use, so the static initialisers made by ENGINE_REGISTER_ASSET_LOADER can
    // register in whatever order they run.
    static AssetLoaders loaders;
    return loaders;
}

bool AssetLoaders::Add(std::type_index type, std::string typeName, Erased load) {
    if (m_loaders.contains(type)) {
        Log::Error("[Assets] - " + typeName + " assets have a loader already.");
        return false;
    }
    m_loaders.emplace(type, Entry{std::move(typeName), std::move(load)});
    return true;
}

const AssetLoaders::Entry* AssetLoaders::Find(std::type_index type) const {
    auto it = m_loaders.find(type);
    return it == m_loaders.end() ? nullptr : &it->second;
}

std::shared_ptr<Asset> AssetCache::Find(const std::type_info& type, const std::string& path,
                                        std::string& error) {
    const auto key = std::make_pair(std::type_index(type), path);
    if (auto it = m_assets.find(key); it != m_assets.end()) {
        return it->second;
    }
    const AssetLoaders::Entry* loader = AssetLoaders::Instance().Find(type);
    if (loader == nullptr) {
        error = "no loader for " + SimpleTypeName(type) + " assets";
        return nullptr;
    }
    if (!IsSafeContentPath(path)) {
        error = loader->typeName + " asset \"" + path + "\": not a content path";
        return nullptr;
    }
    std::string why;
    std::shared_ptr<Asset> asset;
    try {
        asset = loader->load(AssetRequest{m_world, path, m_world.Settings().contentDir}, why);
    } catch (const std::exception& exception) {
        // A loader reads files from outside; whatever it throws is that file's fault.
        asset = nullptr;
        why = exception.what();
    }
    // A failure is not remembered: the next Find for this path runs the loader again.
    if (!asset) {
        error = loader->typeName + " asset \"" + path + "\": " + (why.empty() ? "could not be loaded" : why);
        return nullptr;
    }
    asset->m_path = path;
    if (asset->Name().empty()) {
        asset->SetName(path);
    }
    m_assets.emplace(key, asset);
    return asset;
}

std::size_t AssetCache::ReleaseUnused() {
    // A count of 1 means that only this map holds the asset. An asset held by another one released
    // in the same pass may have been visited already, and then goes on the next call.
    return std::erase_if(m_assets, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void AssetCache::LogFailure(const std::string& error) {
    Log::Error("[Assets] - " + error + ".");
}

namespace detail {

std::optional<std::string> ReadAsset(const nlohmann::json& json, const ReadContext& context,
                                     const std::type_info& type, std::shared_ptr<Asset>& out) {
    // Null clears the field and succeeds, even where no asset cache is available.
    if (json.is_null()) {
        out = nullptr;
        return std::nullopt;
    }
    if (!json.is_object() || json.size() != 1 || !json.contains("asset") || !json["asset"].is_string()) {
        return "expected an asset {\"asset\": \"PATH\"} or null";
    }
    if (context.assets == nullptr) {
        return "assets cannot be set here";
    }
    std::string error;
    out = context.assets->Find(type, json["asset"].get<std::string>(), error);
    if (!out) {
        return error;
    }
    return std::nullopt;
}

} // namespace detail

} // namespace engine
