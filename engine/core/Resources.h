// Templates loaded by resource path from content/resources/PATH.json, read once and kept.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

class World;
struct ContentLoad;

class ResourceCache {
public:
    explicit ResourceCache(World& world) : m_world(world) {}

    // The template's root object (not part of the scene), or null with a log error when the file
    // is missing or cannot be read.
    GameObject* Load(const std::string& path);
    // The template root's component of type T, or null.
    template <class T>
    T* Load(const std::string& path) {
        GameObject* root = Load(path);
        return root != nullptr ? root->GetComponent<T>() : nullptr;
    }
    bool Exists(const std::string& path) const;
    // Drops every template read so far, so that the next Load reads its file again; copies already
    // made stay as they are.
    void Clear();
    // Null when the path is empty, absolute or climbs out of the resource folder.
    std::filesystem::path FileFor(const std::string& path) const;

private:
    friend class ContentReader;

    struct Entry {
        Handle<GameObject> root;
        // Levels below the root, and objects in the tree: what one copy adds to a load.
        int height = 0;
        std::size_t objects = 0;
    };

    // A template copied by a file that `load` is reading, its root `level` levels down. Null when
    // it cannot be read, or when `load` stopped at a cap inside it (its partial tree is dropped).
    const Entry* LoadWithin(const std::string& path, ContentLoad& load, int level);
    // Reads the file, inside `load` when one is given, and keeps the tree when it is whole.
    const Entry* Read(const std::string& path, ContentLoad* load, int level);

    World& m_world;
    std::map<std::string, Entry, std::less<>> m_templates;
    std::vector<std::string> m_loading;
    // The text of the file being parsed, shared by every reader of this world.
    std::string m_text;
};

// Checks a relative content path: no root, no "..", not empty.
bool IsSafeContentPath(const std::string& path);

} // namespace engine
