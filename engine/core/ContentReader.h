// Reads a scene or template file into a detached object tree, reporting every content error.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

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
// References are {"ref": "ID"} naming an object or a component of the same file.
// Every error is one log line "[Content] - FILE: OBJECT/PATH Component.field: what is wrong";
// the value in question keeps its default and reading goes on.
class ContentReader {
public:
    ContentReader(World& world, std::filesystem::path file, bool asTemplate);

    // The roots of a scene, or nothing when the file is missing or not JSON.
    std::optional<std::vector<GameObject*>> ReadScene();
    // The root of a template, or null when the file is missing or not JSON.
    GameObject* ReadTemplate();

private:
    struct PendingFields {
        Component* component;
        const ComponentType* type;
        std::string objectPath;
        const nlohmann::json* fields;
    };

    std::optional<nlohmann::json> Parse();
    GameObject* ReadObject(const nlohmann::json& json, Transform* parent, const std::string& parentPath,
                           int depth);
    GameObject* ReadTemplateCopy(const nlohmann::json& json, const std::string& path);
    void ReadPlacement(GameObject& object, const nlohmann::json& json, const std::string& path);
    std::unique_ptr<Transform> ReadTransformKind(const nlohmann::json& json, const std::string& path);
    void ReadTransformFields(GameObject& object, const nlohmann::json& json, const std::string& path);
    void ReadComponents(GameObject& object, const nlohmann::json& json, const std::string& path);
    void DeclareId(const nlohmann::json& json, Object& object, const std::string& where);
    void ApplyFields();
    void Error(const std::string& where, const std::string& message);

    World& m_world;
    std::filesystem::path m_file;
    bool m_asTemplate;
    ReadContext m_context;
    std::vector<PendingFields> m_pending;
    nlohmann::json m_document;
};

} // namespace engine
