/*
 * Turns resource paths into detached object trees built from JSON files, and keeps each whole tree
 * by path. Load and LoadWithin both go through Read, which answers from m_templates or has a
 * ContentReader build the tree. LoadWithin also passes on a ContentLoad, whose caps can cut the
 * read short. m_loading holds the paths being read, outermost first, and Read uses it to catch
 * cycles and limit nesting.
 */
#include "engine/core/Resources.h"

#include "engine/core/ContentReader.h"
#include "engine/core/ContentSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

// Parts are compared whole, so "a/../b" is refused even though it stays inside, while "a..b"
// passes.
bool IsSafeContentPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return false;
    }
    const std::filesystem::path relative(path);
    // On Windows "C:x" has a root name without being absolute, so is_absolute alone would let it
    // through.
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
    // A template still held counts even if its file has since gone.
    if (auto it = m_templates.find(path); it != m_templates.end() && it->second.root) {
        return true;
    }
    const std::filesystem::path file = FileFor(path);
    return !file.empty() && m_world.Content().Has(file);
}

void ResourceCache::Clear() {
    for (auto& [path, entry] : m_templates) {
        if (GameObject* root = entry.root.Get()) {
            m_world.DiscardDetached(*root);
        }
    }
    m_templates.clear();
}

GameObject* ResourceCache::Load(const std::string& path) {
    const Entry* entry = Read(path, nullptr, 0);
    return entry != nullptr ? entry->root.Get() : nullptr;
}

const ResourceCache::Entry* ResourceCache::LoadWithin(const std::string& path, ContentLoad& load, int level) {
    return Read(path, &load, level);
}

const ResourceCache::Entry* ResourceCache::Read(const std::string& path, ContentLoad* load, int level) {
    // An entry whose root has gone null falls through and is read again.
    if (auto it = m_templates.find(path); it != m_templates.end() && it->second.root) {
        return &it->second;
    }
    const std::filesystem::path file = FileFor(path);
    if (file.empty()) {
        Log::Error("[Resources] - \"" + path + "\" is not a resource path.");
        return nullptr;
    }
    // If A copies B and B copies A, m_loading is {A, B} when A comes up again. A is not in
    // m_templates until its read ends, so without this check the reads would recurse.
    if (std::find(m_loading.begin(), m_loading.end(), path) != m_loading.end()) {
        Log::Error("[Resources] - \"" + path + "\" contains a copy of itself.");
        return nullptr;
    }
    if (load != nullptr) {
        if (load->exhausted) {
            return nullptr;
        }
        if (static_cast<int>(m_loading.size()) >= kMaxContentDepth) {
            load->stop = ContentLoad::Stop::Depth;
            load->stoppedIn = path;
            return nullptr;
        }
    }
    m_loading.push_back(path);
    GameObject* root = load != nullptr ? ContentReader(m_world, file, path, *load, level).ReadTemplate()
                                       : ContentReader(m_world, file, true).ReadTemplate();
    m_loading.pop_back();
    if (load != nullptr && load->stop != ContentLoad::Stop::None) {
        // Cut short by where this copy stood in the load, not by the template itself: keep nothing.
        if (root != nullptr) {
            load->created -= m_world.DiscardDetached(*root);
        }
        return nullptr;
    }
    if (root == nullptr) {
        return nullptr;
    }
    // Map nodes stay put, so the returned pointer survives later insertions, until Clear.
    Entry& entry = m_templates[path];
    entry.root = root;
    entry.height = 0;
    entry.objects = 0;
    // Measured without recursion: a tree may stand as deep as the content cap allows.
    std::vector<std::pair<const Transform*, int>> stack{{&root->GetTransform(), 0}};
    while (!stack.empty()) {
        // Copied out, because pop_back destroys the element. A root with one child and one
        // grandchild ends with height 2 and objects 3.
        const auto [transform, depth] = stack.back();
        stack.pop_back();
        ++entry.objects;
        entry.height = std::max(entry.height, depth);
        for (const Transform* child : transform->Children()) {
            stack.emplace_back(child, depth + 1);
        }
    }
    return &entry;
}

} // namespace engine
