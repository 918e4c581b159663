// Reads a scene or template file into a detached object tree, reporting every content error.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// Levels of objects one load may nest, counted across template copies; also the longest chain
// of templates copied inside one another. Deeper content is left out, so reading stays shallow.
inline constexpr int kMaxContentDepth = 128;

// What one load (a scene, or a template asked for by code) shares with the templates it copies:
// the objects it has made against its cap, and where a cap met inside a copied template stopped it.
struct ContentLoad {
    enum class Stop { None, Depth, Objects };

    explicit ContentLoad(std::size_t maxObjects) : maxObjects(maxObjects) {}

    std::size_t maxObjects;
    std::size_t created = 0;
    Stop stop = Stop::None;
    // The template whose copies reached too deep.
    std::string stoppedIn;
    // Past the object cap: the load makes nothing more.
    bool exhausted = false;
};

// File format: a scene is {"objects": [OBJECT, ...]}; a template is one OBJECT.
// OBJECT = {"name", "id", "tag", "layer" (name or number), "active", "position", "rotation"
//           (Euler degrees), "scale", "transform" (the transform's kind, a registered subclass
//           of Transform; plain when left out), "transformFields": {...} (the kind's reflected
//           fields), "components": [{"type", "id", "enabled", "fields": {...}}],
//           "children": [OBJECT, ...]} or, for a copy of another template,
//          {"template": "PATH", with "name", "id", "tag", "layer", "active", "position", "rotation",
//           "scale", "transformFields" overriding the copy's root}.
// A component entry of type "Transform" (or the object's kind) names the object's own transform,
// to give it an id.
// References are {"ref": "ID"} naming an object or a component of the same file; assets are
// {"asset": "PATH"}, loaded through the world's asset cache.
// Every error is one log line "[Content] - FILE: OBJECT/PATH Component.field: what is wrong";
// the value in question keeps its default and reading goes on. A load nests at most
// kMaxContentDepth levels and makes at most WorldSettings::maxObjectsPerLoad objects; what would
// pass either cap is left out with one line.
class ContentReader {
public:
    ContentReader(World& world, std::filesystem::path file, bool asTemplate);

    // The roots of a scene, or nothing when the file is missing, not JSON or not a scene.
    std::optional<std::vector<GameObject*>> ReadScene();
    // ReadScene in two steps, so that a caller can act between reading the file and making its
    // objects: false, with an error line, when the file is missing, not JSON or not a scene...
    bool OpenScene();
    // ...and then the scene's roots, detached.
    std::vector<GameObject*> ReadSceneObjects();
    // The root of a template, or null when the file is missing or not JSON.
    GameObject* ReadTemplate();

private:
    friend class ResourceCache;

    // A template read inside `load`, its root `level` levels down from the load's top.
    ContentReader(World& world, std::filesystem::path file, std::string resource, ContentLoad& load,
                  int level);

    // The names from the file's root down to an object, kept on the stack while reading and
    // joined into a path only for an error line.
    struct PathNode {
        const PathNode* parent;
        std::string_view name;
    };
    // A reference field, read once every id of the file is declared.
    struct PendingField {
        Component* component;
        const ComponentType* type;
        const FieldInfo* field;
        const std::string* name;
        const nlohmann::json* value;
    };

    bool Parse();
    GameObject* ReadObject(const nlohmann::json& json, Transform* parent, const PathNode* parentPath,
                           int depth);
    GameObject* ReadTemplateCopy(const nlohmann::json& json, const PathNode& path, int depth);
    // True when one more object may be made; otherwise stops the load (or says why, at the top).
    bool MayCreate(std::size_t count, const PathNode& path);
    // At the top of a load, reports the stop met inside a copied template and goes on reading.
    void ReportStop(const PathNode& path, const std::string& resource);
    // `keys` holds the object's values by key, in the order of the keys it may have.
    void ReadPlacement(GameObject& object, const nlohmann::json* const* keys, const PathNode& path);
    std::unique_ptr<Transform> ReadTransformKind(const nlohmann::json* kind, const PathNode& path);
    void ReadTransformFields(GameObject& object, const nlohmann::json& fields, const PathNode& path);
    void ReadComponents(GameObject& object, const nlohmann::json& list, const PathNode& path);
    void DeclareId(const nlohmann::json* id, Object& object, const PathNode& path, std::string_view typeName);
    // Sets plain fields at once and keeps reference fields for ApplyFields.
    void ReadFields(Component& component, const ComponentType& type, const nlohmann::json& fields);
    void FieldError(Component& component, const ComponentType& type, const std::string& name,
                    std::string_view message);
    void ApplyFields();
    bool Stopped() const { return m_nested && m_load.stop != ContentLoad::Stop::None; }
    void Error(const std::string& where, std::string_view message);
    void Error(const PathNode& path, std::string_view message);
    static std::string PathText(const PathNode& path);

    World& m_world;
    std::filesystem::path m_file;
    bool m_asTemplate;
    // The resource path of a template read inside another load; empty at the top.
    std::string m_resource;
    std::optional<ContentLoad> m_ownLoad;
    ContentLoad& m_load;
    bool m_nested;
    int m_level;
    ReadContext m_context;
    // In blocks, not one growing array: a large block freed at the end of every load would make
    // the allocator merge all the small ones the parse left.
    std::deque<PendingField> m_pending;
    nlohmann::json m_document;
    const nlohmann::json* m_sceneObjects = nullptr;
};

} // namespace engine
