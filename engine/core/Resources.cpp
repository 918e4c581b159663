#include "engine/core/Resources.h"

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

bool IsSafeContentPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return false;
    }
    const std::filesystem::path relative(path);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        return false;
    }
    return std::none_of(relative.begin(), relative.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

std::filesystem::path ResourceCache::FileFor(const std::string& path) const {
    if (!IsSafeContentPath(path)) {
        return {};
    }
    return m_world.Settings().contentDir / "resources" / (path + ".json");
}

bool ResourceCache::Exists(const std::string& path) const {
    if (m_templates.contains(path)) {
        return true;
    }
    const std::filesystem::path file = FileFor(path);
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error);
}

GameObject* ResourceCache::Load(const std::string& path) {
    if (auto it = m_templates.find(path); it != m_templates.end()) {
        if (GameObject* cached = it->second.Get()) {
            return cached;
        }
    }
    const std::filesystem::path file = FileFor(path);
    if (file.empty()) {
        Log::Error("[Resources] - \"" + path + "\" is not a resource path.");
        return nullptr;
    }
    if (std::find(m_loading.begin(), m_loading.end(), path) != m_loading.end()) {
        Log::Error("[Resources] - \"" + path + "\" contains a copy of itself.");
        return nullptr;
    }
    m_loading.push_back(path);
    GameObject* root = ContentReader(m_world, file, true).ReadTemplate();
    m_loading.pop_back();
    if (root != nullptr) {
        m_templates[path] = Handle<GameObject>(root);
    }
    return root;
}

} // namespace engine
