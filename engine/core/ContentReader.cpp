#include "engine/core/ContentReader.h"

#include "engine/core/FileText.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <set>

namespace engine {
namespace {

constexpr int kMaxDepth = 128;

const std::set<std::string, std::less<>> kObjectKeys = {
    "name",  "id",         "tag",      "layer",    "active",    "position",       "rotation",
    "scale", "components", "children", "template", "transform", "transformFields"};
const std::set<std::string, std::less<>> kComponentKeys = {"type", "id", "enabled", "fields"};

std::string ChildPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// The name content uses for a transform's kind.
std::string KindName(const Transform& transform) {
    if (typeid(transform) == typeid(Transform)) {
        return "Transform";
    }
    const ComponentType* type = TypeRegistry::Instance().Find(typeid(transform));
    return type != nullptr ? type->name : transform.TypeName();
}

} // namespace

ContentReader::ContentReader(World& world, std::filesystem::path file, bool asTemplate)
    : m_world(world), m_file(std::move(file)), m_asTemplate(asTemplate) {}

void ContentReader::Error(const std::string& where, const std::string& message) {
    Log::Error("[Content] - " + m_file.string() + ": " + (where.empty() ? "" : where + ": ") + message);
}

std::optional<nlohmann::json> ContentReader::Parse() {
    const FileText file = ReadFileText(m_file, kContentFileCap);
    if (!file.Ok()) {
        Error("", file.problem);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(file.text);
    } catch (const nlohmann::json::parse_error& error) {
        std::string what = error.what();
        if (auto close = what.find("] "); close != std::string::npos) {
            what.erase(0, close + 2);
        }
        Error("", "bad JSON, " + what);
        return std::nullopt;
    }
}

std::optional<std::vector<GameObject*>> ContentReader::ReadScene() {
    auto document = Parse();
    if (!document) {
        return std::nullopt;
    }
    m_document = std::move(*document);
    std::vector<GameObject*> roots;
    if (!m_document.is_object() || !m_document.contains("objects") || !m_document["objects"].is_array()) {
        Error("", "a scene is {\"objects\": [...]}");
        return roots;
    }
    for (const auto& [key, value] : m_document.items()) {
        if (key != "objects") {
            Error("", "unknown key \"" + key + "\"");
        }
    }
    for (const auto& entry : m_document["objects"]) {
        if (GameObject* root = ReadObject(entry, nullptr, "", 0)) {
            roots.push_back(root);
        }
    }
    ApplyFields();
    return roots;
}

GameObject* ContentReader::ReadTemplate() {
    auto document = Parse();
    if (!document) {
        return nullptr;
    }
    m_document = std::move(*document);
    GameObject* root = ReadObject(m_document, nullptr, "", 0);
    ApplyFields();
    return root;
}

GameObject* ContentReader::ReadObject(const nlohmann::json& json, Transform* parent,
                                      const std::string& parentPath, int depth) {
    if (!json.is_object()) {
        Error(parentPath, "expected an object description, got " + std::string(json.type_name()));
        return nullptr;
    }
    if (depth > kMaxDepth) {
        Error(parentPath, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels are left out");
        return nullptr;
    }
    std::string name = "GameObject";
    if (json.contains("name")) {
        if (json["name"].is_string()) {
            name = json["name"].get<std::string>();
        } else {
            Error(ChildPath(parentPath, name), "\"name\" must be a string");
        }
    }
    const std::string path = ChildPath(parentPath, name);
    for (const auto& [key, value] : json.items()) {
        if (!kObjectKeys.contains(key)) {
            Error(path, "unknown key \"" + key + "\"");
        }
    }

    GameObject* object = nullptr;
    if (json.contains("template")) {
        object = ReadTemplateCopy(json, path);
        if (json.contains("components") || json.contains("children")) {
            Error(path, "a template copy takes no \"components\" or \"children\"");
        }
        if (object != nullptr && json.contains("transform") &&
            json["transform"] != KindName(object->GetTransform())) {
            Error(path,
                  "a template copy keeps its template's transform, " + KindName(object->GetTransform()));
        }
    }
    if (object == nullptr) {
        object = &m_world.CreateDetached(name, m_asTemplate, ReadTransformKind(json, path));
    }
    if (json.contains("name") || !json.contains("template")) {
        object->SetName(name);
    }
    if (parent != nullptr) {
        object->GetTransform().SetParent(parent, false);
    }
    DeclareId(json, *object, path);
    ReadPlacement(*object, json, path);
    ReadTransformFields(*object, json, path);
    ReadComponents(*object, json, path);

    if (json.contains("children")) {
        if (!json["children"].is_array()) {
            Error(path, "\"children\" must be a list");
        } else {
            for (const auto& child : json["children"]) {
                ReadObject(child, &object->GetTransform(), path, depth + 1);
            }
        }
    }
    return object;
}

GameObject* ContentReader::ReadTemplateCopy(const nlohmann::json& json, const std::string& path) {
    if (!json["template"].is_string()) {
        Error(path, "\"template\" must be a resource path");
        return nullptr;
    }
    const std::string resource = json["template"].get<std::string>();
    GameObject* original = m_world.Resources().Load(resource);
    if (original == nullptr) {
        Error(path, "template \"" + resource + "\" could not be loaded");
        return nullptr;
    }
    RemapTable remap;
    return &m_world.CopyDetached(*original, m_asTemplate, remap);
}

void ContentReader::DeclareId(const nlohmann::json& json, Object& object, const std::string& where) {
    if (!json.contains("id")) {
        return;
    }
    if (!json["id"].is_string()) {
        Error(where, "\"id\" must be a string");
        return;
    }
    const std::string id = json["id"].get<std::string>();
    if (!m_context.ids.emplace(id, &object).second) {
        Error(where, "id \"" + id + "\" is declared twice");
    }
}

void ContentReader::ReadPlacement(GameObject& object, const nlohmann::json& json, const std::string& path) {
    ReadContext none;
    if (json.contains("tag")) {
        if (json["tag"].is_string()) {
            object.SetTag(json["tag"].get<std::string>());
        } else {
            Error(path, "\"tag\" must be a string");
        }
    }
    if (json.contains("layer")) {
        const auto& layer = json["layer"];
        long long value = -1;
        if (layer.is_string()) {
            value = Layers::NameToLayer(layer.get<std::string>());
        } else if (layer.is_number_integer()) {
            // Read wide, so that a huge number cannot wrap into the range.
            value = layer.get<long long>();
        }
        if (value >= 0 && value < Layers::kCount) {
            object.SetLayer(static_cast<int>(value));
        } else {
            Error(path, "\"layer\" must name a layer or be a number from 0 to 31");
        }
    }
    if (json.contains("active")) {
        if (json["active"].is_boolean()) {
            object.SetActive(json["active"].get<bool>());
        } else {
            Error(path, "\"active\" must be a boolean");
        }
    }
    Transform& transform = object.GetTransform();
    auto placement = [&](const char* key, auto value, auto apply) {
        if (!json.contains(key)) {
            return;
        }
        if (auto error = FieldCodec<decltype(value)>::Read(value, json[key], none)) {
            // Appended piece by piece: GCC 12 misreads a chain of + here as an overlapping copy.
            std::string message = "\"";
            message.append(key).append("\": ").append(*error);
            Error(path, message);
        } else {
            apply(value);
        }
    };
    placement("position", glm::vec3(0.0f), [&](const glm::vec3& v) { transform.SetLocalPosition(v); });
    placement("rotation", glm::quat(1, 0, 0, 0), [&](const glm::quat& q) { transform.SetLocalRotation(q); });
    placement("scale", glm::vec3(1.0f), [&](const glm::vec3& v) { transform.SetLocalScale(v); });
}

std::unique_ptr<Transform> ContentReader::ReadTransformKind(const nlohmann::json& json,
                                                            const std::string& path) {
    if (!json.contains("transform")) {
        return nullptr;
    }
    const nlohmann::json& kind = json["transform"];
    if (kind.is_string() && kind.get<std::string>() != "Transform") {
        if (const ComponentType* type = TypeRegistry::Instance().Find(kind.get<std::string>())) {
            if (auto transform = Transform::FromComponent(type->create())) {
                return transform;
            }
        }
    }
    if (kind != "Transform") {
        Error(path, "\"transform\" must name a transform kind, not " + kind.dump());
    }
    return nullptr;
}

void ContentReader::ReadTransformFields(GameObject& object, const nlohmann::json& json,
                                        const std::string& path) {
    if (!json.contains("transformFields")) {
        return;
    }
    Transform& transform = object.GetTransform();
    const ComponentType* type = TypeRegistry::Instance().Find(typeid(transform));
    if (!json["transformFields"].is_object()) {
        Error(path, "\"transformFields\" must be an object");
    } else if (type == nullptr) {
        Error(path, "a plain transform has no fields; use \"position\", \"rotation\" and \"scale\"");
    } else {
        m_pending.push_back({&transform, type, path, &json["transformFields"]});
    }
}

void ContentReader::ReadComponents(GameObject& object, const nlohmann::json& json, const std::string& path) {
    if (!json.contains("components")) {
        return;
    }
    if (!json["components"].is_array()) {
        Error(path, "\"components\" must be a list");
        return;
    }
    for (const auto& entry : json["components"]) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Error(path, "a component is {\"type\": \"Name\", \"fields\": {...}}");
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const std::string where = path + " " + typeName;
        for (const auto& [key, value] : entry.items()) {
            if (!kComponentKeys.contains(key)) {
                Error(where, "unknown key \"" + key + "\"");
            }
        }
        Component* component = nullptr;
        const ComponentType* type = TypeRegistry::Instance().Find(typeName);
        if (typeName == "Transform" || typeName == KindName(object.GetTransform())) {
            // The object's own transform, named for its id; its fields are read elsewhere.
            component = &object.GetTransform();
            type = nullptr;
        } else if (type == nullptr) {
            Error(path, "unknown component \"" + typeName + "\"");
            continue;
        } else if (component = object.AddComponent(typeName); component == nullptr) {
            Error(path,
                  "\"" + typeName + "\" is a transform kind; an object names its kind with \"transform\"");
            continue;
        }
        DeclareId(entry, *component, where);
        if (entry.contains("enabled")) {
            if (entry["enabled"].is_boolean()) {
                component->SetEnabled(entry["enabled"].get<bool>());
            } else {
                Error(where, "\"enabled\" must be a boolean");
            }
        }
        if (entry.contains("fields")) {
            if (!entry["fields"].is_object()) {
                Error(where, "\"fields\" must be an object");
            } else if (type != nullptr) {
                m_pending.push_back({component, type, path, &entry["fields"]});
            } else {
                Error(where, "a transform takes no fields here; use \"position\", \"rotation\", \"scale\" "
                             "and \"transformFields\"");
            }
        }
    }
}

void ContentReader::ApplyFields() {
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const PendingFields& pending : m_pending) {
        for (const auto& [name, value] : pending.fields->items()) {
            const std::string where = pending.objectPath + " " + pending.type->name + "." + name;
            const FieldInfo* field = registry.FindField(*pending.type, name);
            if (field == nullptr) {
                Error(where, "unknown field");
                continue;
            }
            if (auto error = field->read(*pending.component, value, m_context)) {
                Error(where, *error);
            }
        }
        if (pending.component == &pending.component->GetTransform()) {
            // A transform kind's fields are written behind its setters.
            pending.component->GetTransform().MarkChanged();
        }
    }
    m_pending.clear();
}

} // namespace engine
