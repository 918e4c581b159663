/*
 * Turns the JSON of one scene or template file into a tree of detached objects. Parse fills the
 * document, ReadObject walks it recursively, and a "template" key hands over to the resource
 * cache, whose copy takes the place of a built object. Ids and reference fields are gathered
 * during the walk, and ApplyFields reads those fields afterwards, so it has to run while the
 * document is still alive. The object count and the stop state sit in a ContentLoad shared by
 * nested readers: a nested one only records a stop, and the top one words the error.
 */
#include "engine/core/ContentReader.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentSource.h"
#include "engine/core/JsonText.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using nlohmann::json;

// Each enumerator is an index into both kObjectKeys and the array of values that SortKeys fills,
// so a new key needs its name at the same position in the table. A name left out at the end still
// compiles and leaves an empty entry.
enum ObjectKey {
    kName,
    kId,
    kTag,
    kLayer,
    kActive,
    kLookOnly,
    kPosition,
    kRotation,
    kScale,
    kComponents,
    kChildren,
    kTemplate,
    kTransform,
    kTransformFields,
    kObjectKeyCount
};
constexpr std::string_view kObjectKeys[kObjectKeyCount] = {
    "name",     "id",    "tag",        "layer",    "active",   "lookOnly",  "position",
    "rotation", "scale", "components", "children", "template", "transform", "transformFields"};

// Paired by position with kComponentKeys. The enumerators are unscoped and share a namespace with
// ObjectKey, hence kComponentId beside kId.
enum ComponentKey { kType, kComponentId, kEnabled, kFields, kComponentKeyCount };
constexpr std::string_view kComponentKeys[kComponentKeyCount] = {"type", "id", "enabled", "fields"};

// Finds the values under the known keys of an object in one pass; true when every key is known.
template <std::size_t N>
bool SortKeys(const json& object, const std::string_view (&names)[N], const json* (&values)[N]) {
    // The caller passes `values` zeroed, since a key that is absent leaves its slot untouched, and
    // has checked that `object` is an object, since get_ref throws otherwise. The stored pointers
    // lead into the document and last only as long as it does.
    bool allKnown = true;
    for (const auto& [key, value] : object.get_ref<const json::object_t&>()) {
        std::size_t i = 0;
        while (i < N && names[i] != key) {
            ++i;
        }
        if (i < N) {
            values[i] = &value;
        } else {
            allKnown = false;
        }
    }
    return allKnown;
}

template <std::size_t N>
bool IsKnown(const std::string_view (&names)[N], std::string_view key) {
    // Used for a second pass that names the unknown keys, which runs only after SortKeys has
    // returned false; a well-formed object is walked once.
    for (std::string_view name : names) {
        if (name == key) {
            return true;
        }
    }
    return false;
}

// The name content uses for a transform's kind.
std::string KindName(const Transform& transform) {
    // typeid on a reference gives the dynamic type, so a subclass of Transform does not match here
    // and goes on to the registry.
    if (typeid(transform) == typeid(Transform)) {
        return "Transform";
    }
    const ComponentType* type = TypeRegistry::Instance().Find(typeid(transform));
    return type != nullptr ? type->name : transform.TypeName();
}

} // namespace

// Begins a load of its own: m_load refers to the ContentLoad held in m_ownLoad, so m_ownLoad must
// stay declared before m_load in the class.
ContentReader::ContentReader(World& world, std::filesystem::path file, bool asTemplate)
    : m_world(world), m_file(std::move(file)), m_asTemplate(asTemplate),
      m_ownLoad(std::in_place, world.Settings().maxObjectsPerLoad), m_load(*m_ownLoad), m_nested(false),
      m_level(0) {
    m_context.assets = &world.Assets();
}

// Joins a load already under way. m_ownLoad stays empty and the count goes to the caller's `load`,
// so the object cap covers all the files together; `level` does the same for depth.
ContentReader::ContentReader(World& world, std::filesystem::path file, std::string resource,
                             ContentLoad& load, int level)
    : m_world(world), m_file(std::move(file)), m_asTemplate(true), m_resource(std::move(resource)),
      m_load(load), m_nested(true), m_level(level) {
    m_context.assets = &world.Assets();
}

// An empty `where` stands for the file as a whole, and the message then follows the file name
// directly.
void ContentReader::Error(const std::string& where, std::string_view message) {
    std::string line = "[Content] - " + m_file.string() + ": ";
    if (!where.empty()) {
        line.append(where).append(": ");
    }
    line.append(message);
    Log::Error(line);
}

void ContentReader::Error(const PathNode& path, std::string_view message) {
    Error(PathText(path), message);
}

std::string ContentReader::PathText(const PathNode& path) {
    std::vector<std::string_view> names;
    for (const PathNode* node = &path; node != nullptr; node = node->parent) {
        // The links run from the object up to the root, so the names are gathered backwards and
        // joined in reverse: Gun, then its parent Hero, gives "Hero/Gun".
        names.push_back(node->name);
    }
    std::string text;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) {
            text += '/';
        }
        text.append(*it);
    }
    return text;
}

// The buffer belongs to the world's resource cache, so a template read in the middle of this file
// may overwrite it. That does no harm to this reader, because m_document owns its strings and the
// buffer is not used after parsing.
bool ContentReader::Parse() {
    // The text keeps its capacity from one file to the next: a fresh large block for every file
    // would make the allocator merge all the small blocks the last load freed.
    std::string& text = m_world.Resources().m_text;
    std::string problem;
    if (m_world.Content().Read(m_file, kContentFileCap, text, problem) != FileText::Error::None) {
        Error("", problem);
        return false;
    }
    if (auto problem = ParseJsonText(text, m_document)) {
        Error("", "bad JSON " + *problem);
        return false;
    }
    return true;
}

std::optional<std::vector<GameObject*>> ContentReader::ReadScene() {
    if (!OpenScene()) {
        return std::nullopt;
    }
    return ReadSceneObjects();
}

// On success m_sceneObjects points into m_document, so the document must not change before
// ReadSceneObjects. Unknown keys beside "objects" are logged but do not fail the file.
bool ContentReader::OpenScene() {
    if (!Parse()) {
        return false;
    }
    if (m_document.is_object()) {
        if (auto it = m_document.find("objects"); it != m_document.end() && it->is_array()) {
            m_sceneObjects = &*it;
        }
    }
    // Reached alike when the document is not an object, when "objects" is missing and when it is
    // not a list.
    if (m_sceneObjects == nullptr) {
        Error("", "a scene is {\"objects\": [...]}");
        return false;
    }
    for (const auto& [key, value] : m_document.get_ref<const json::object_t&>()) {
        if (key != "objects") {
            Error("", "unknown key \"" + key + "\"");
        }
    }
    return true;
}

// Gives an empty list unless OpenScene succeeded first, and again on a second call, since the
// first one drops the document.
std::vector<GameObject*> ContentReader::ReadSceneObjects() {
    std::vector<GameObject*> roots;
    if (m_sceneObjects == nullptr) {
        return roots;
    }
    roots.reserve(m_sceneObjects->size());
    for (const json& entry : *m_sceneObjects) {
        // An entry that cannot be read gives null and is skipped; the roots after it are still
        // read.
        if (GameObject* root = ReadObject(entry, nullptr, nullptr, 0)) {
            roots.push_back(root);
        }
    }
    // Must follow the last root, so that a reference can name an object declared later in the
    // file, and precede the release of m_document, into which the pending fields point.
    ApplyFields();
    // The text's tree is no longer needed; the objects made from it are about to go live.
    m_sceneObjects = nullptr;
    m_document = nullptr;
    return roots;
}

GameObject* ContentReader::ReadTemplate() {
    if (!Parse()) {
        return nullptr;
    }
    // At the top of a load Stopped() is false, so a tree cut short by the object cap still gets
    // its reference fields.
    GameObject* root = ReadObject(m_document, nullptr, nullptr, 0);
    // A load stopped inside this file throws the tree away; its fields do not matter.
    if (!Stopped()) {
        ApplyFields();
    }
    return root;
}

bool ContentReader::MayCreate(std::size_t count, const PathNode& path) {
    // Compares with what is left instead of adding, so a large `count` cannot overflow; `created`
    // grows only after this check and so stays within the cap. With a cap of 100 and 98 made, a
    // count of 2 passes and 3 does not.
    if (!m_load.exhausted && count <= m_load.maxObjects - m_load.created) {
        return true;
    }
    // A nested reader only records the stop; the top reader reports it, under the path of the copy
    // that began the chain.
    if (m_nested) {
        m_load.stop = ContentLoad::Stop::Objects;
    } else if (!m_load.exhausted) {
        m_load.exhausted = true;
        Error(path, "more than " + std::to_string(m_load.maxObjects) +
                        " objects in one load; the rest are left out");
    }
    return false;
}

// A depth stop costs just this one copy and reading goes on, while an object stop sets
// `exhausted`, which ends the load after a single line.
void ContentReader::ReportStop(const PathNode& path, const std::string& resource) {
    if (m_load.stop == ContentLoad::Stop::Depth) {
        Error(path, "template \"" + resource + "\" nests copies deeper than " +
                        std::to_string(kMaxContentDepth) + " levels (through \"" + m_load.stoppedIn +
                        "\"); it is left out");
    } else if (!m_load.exhausted) {
        m_load.exhausted = true;
        Error(path, "template \"" + resource + "\" would take this load past " +
                        std::to_string(m_load.maxObjects) + " objects; it and the rest are left out");
    }
    // Without this reset, the next template that fails to load would be reported as this same
    // stop.
    m_load.stop = ContentLoad::Stop::None;
    m_load.stoppedIn.clear();
}

// Makes or copies one object, links it to its parent, applies its own keys, then reads its
// components and children. Null means the object was left out, and nothing has been attached to
// the parent in that case.
GameObject* ContentReader::ReadObject(const json& json, Transform* parent, const PathNode* parentPath,
                                      int depth) {
    if (m_load.exhausted) {
        // Past the object cap nothing more is read, so nothing more is said either.
        return nullptr;
    }
    if (!json.is_object()) {
        Error(parentPath != nullptr ? PathText(*parentPath) : "",
              "expected an object description, got " + std::string(json.type_name()));
        return nullptr;
    }
    // `depth` counts levels within this file alone, while the check below adds the level at which
    // the file's root stands. At m_level 100, an object at depth 29 passes here but stops there,
    // as 129 is over 128.
    if (depth > kMaxContentDepth) {
        Error(parentPath != nullptr ? PathText(*parentPath) : "",
              "objects nested deeper than " + std::to_string(kMaxContentDepth) + " levels are left out");
        return nullptr;
    }
    if (m_level + depth > kMaxContentDepth) {
        // Only a template copied far down gets here: the copy that began the chain is left out.
        m_load.stop = ContentLoad::Stop::Depth;
        m_load.stoppedIn = m_resource;
        return nullptr;
    }
    const nlohmann::json* keys[kObjectKeyCount] = {};
    const bool allKnown = SortKeys(json, kObjectKeys, keys);
    // The default also serves in error paths, so an object without a name shows up there as
    // "GameObject". The view leads into the document or a literal, and both outlive the path node.
    std::string_view name = "GameObject";
    if (keys[kName] != nullptr && keys[kName]->is_string()) {
        name = keys[kName]->get_ref<const std::string&>();
    }
    const PathNode path{parentPath, name};
    if (keys[kName] != nullptr && !keys[kName]->is_string()) {
        Error(path, "\"name\" must be a string");
    }
    if (!allKnown) {
        for (const auto& [key, value] : json.get_ref<const json::object_t&>()) {
            if (!IsKnown(kObjectKeys, key)) {
                Error(path, "unknown key \"" + key + "\"");
            }
        }
    }

    // A template that could not be loaded leaves `object` null, and a plain object is then made in
    // its place, so the id, the placement and the name still have something to apply to.
    GameObject* object = nullptr;
    const bool isCopy = keys[kTemplate] != nullptr;
    if (isCopy) {
        object = ReadTemplateCopy(*keys[kTemplate], path, depth);
        // True only in a nested reader. At the top the stop has been reported and cleared by now,
        // so the code goes on to the plain object, which MayCreate refuses if the load is
        // exhausted.
        if (Stopped()) {
            return nullptr;
        }
        if (keys[kComponents] != nullptr || keys[kChildren] != nullptr) {
            Error(path, "a template copy takes no \"components\" or \"children\"");
        }
        // Only a "name" key renames the copy; without one it keeps the name it was copied with.
        if (object != nullptr && keys[kName] != nullptr) {
            object->SetName(std::string(name));
        }
        // Naming the kind the copy already has is accepted; any other value is reported and has no
        // effect on the copy.
        if (object != nullptr && keys[kTransform] != nullptr &&
            *keys[kTransform] != KindName(object->GetTransform())) {
            Error(path,
                  "a template copy keeps its template's transform, " + KindName(object->GetTransform()));
        }
    }
    if (object == nullptr) {
        if (!MayCreate(1, path)) {
            return nullptr;
        }
        object = &m_world.CreateDetached(std::string(name), m_asTemplate,
                                         ReadTransformKind(keys[kTransform], path));
        ++m_load.created;
    }
    if (parent != nullptr) {
        object->GetTransform().SetParent(parent, false);
    }
    // The empty type name marks the id as the object's own, not one of its components'.
    DeclareId(keys[kId], *object, path, {});
    ReadPlacement(*object, keys, path);
    if (keys[kTransformFields] != nullptr) {
        ReadTransformFields(*object, *keys[kTransformFields], path);
    }
    // A copy's components and children come from its template, so the keys reported above are
    // ignored by returning here.
    if (isCopy) {
        return object;
    }
    if (keys[kComponents] != nullptr) {
        ReadComponents(*object, *keys[kComponents], path);
    }
    if (const nlohmann::json* children = keys[kChildren]) {
        if (!children->is_array()) {
            Error(path, "\"children\" must be a list");
        } else {
            for (const nlohmann::json& child : *children) {
                // The result is not needed, because ReadObject links the child to this transform
                // itself.
                ReadObject(child, &object->GetTransform(), &path, depth + 1);
                if (Stopped()) {
                    break;
                }
            }
        }
    }
    return object;
}

// Null means that no copy was made. The caller tells a failed template from a stopped load by
// asking Stopped().
GameObject* ContentReader::ReadTemplateCopy(const json& json, const PathNode& path, int depth) {
    if (!json.is_string()) {
        Error(path, "\"template\" must be a resource path");
        return nullptr;
    }
    const std::string& resource = json.get_ref<const std::string&>();
    const int level = m_level + depth;
    const ResourceCache::Entry* entry = m_world.Resources().LoadWithin(resource, m_load, level);
    // The template may have been cached at a shallower place, so its height is checked again for
    // this one: a height of 8 fits at level 120, a height of 9 does not.
    if (entry != nullptr && level + entry->height > kMaxContentDepth) {
        // Read before, higher up: whole, but too tall to stand this far down.
        m_load.stop = ContentLoad::Stop::Depth;
        m_load.stoppedIn = resource;
        entry = nullptr;
    }
    // Three cases: a plain failure is reported here, unless the load is exhausted; a stop in a
    // nested reader passes up in silence; a stop at the top is reported and cleared.
    if (entry == nullptr) {
        if (m_load.stop == ContentLoad::Stop::None) {
            if (!m_load.exhausted) {
                Error(path, "template \"" + resource + "\" could not be loaded");
            }
        } else if (!m_nested) {
            ReportStop(path, resource);
        }
        return nullptr;
    }
    // The whole template is counted at once, so a copy is made complete or not at all.
    if (!MayCreate(entry->objects, path)) {
        return nullptr;
    }
    RemapTable remap;
    GameObject& copy = m_world.CopyDetached(*entry->root.Get(), m_asTemplate, remap);
    m_load.created += entry->objects;
    return &copy;
}

// Ids belong to this reader's context, so two files may use the same id without a clash.
void ContentReader::DeclareId(const json* id, Object& object, const PathNode& path,
                              std::string_view typeName) {
    if (id == nullptr) {
        return;
    }
    // A lambda, so that the path is joined only when there is an error to print.
    auto where = [&] {
        std::string text = PathText(path);
        if (!typeName.empty()) {
            text.append(" ").append(typeName);
        }
        return text;
    };
    if (!id->is_string()) {
        Error(where(), "\"id\" must be a string");
        return;
    }
    const std::string& text = id->get_ref<const std::string&>();
    // emplace does not overwrite, so after a duplicate the id still means the object that declared
    // it first.
    if (!m_context.ids.emplace(text, &object).second) {
        Error(where(), "id \"" + text + "\" is declared twice");
    }
}

// A key that is absent changes nothing, which is how a template copy keeps the values its entry
// does not override.
void ContentReader::ReadPlacement(GameObject& object, const json* const* keys, const PathNode& path) {
    if (const json* tag = keys[kTag]) {
        if (tag->is_string()) {
            object.SetTag(tag->get<std::string>());
        } else {
            Error(path, "\"tag\" must be a string");
        }
    }
    if (const json* layer = keys[kLayer]) {
        // Stays -1 for a value of the wrong type, such as 1.5 or true, so that the range check
        // below reports it too.
        long long value = -1;
        if (layer->is_string()) {
            value = Layers::NameToLayer(layer->get_ref<const std::string&>());
        } else if (layer->is_number_integer()) {
            // Read wide, so that a huge number cannot wrap into the range.
            value = layer->get<long long>();
        }
        // In 32 bits 4294967299 would have become layer 3; read wide, it is refused. An unsigned
        // number too big even for long long turns negative and is refused as well.
        if (value >= 0 && value < Layers::kCount) {
            object.SetLayer(static_cast<int>(value));
        } else {
            Error(path, "\"layer\" must name a layer or be a number from 0 to 31");
        }
    }
    if (const json* active = keys[kActive]) {
        if (active->is_boolean()) {
            object.SetActive(active->get<bool>());
        } else {
            Error(path, "\"active\" must be a boolean");
        }
    }
    if (const json* lookOnly = keys[kLookOnly]) {
        if (lookOnly->is_boolean()) {
            object.SetLookOnly(lookOnly->get<bool>());
        } else {
            Error(path, "\"lookOnly\" must be a boolean");
        }
    }
    Transform& transform = object.GetTransform();
    // The type of `value` picks the codec, and the value passed in is only its starting point. The
    // setter runs on success alone, so a bad value leaves the transform as it was.
    auto placement = [&](ObjectKey key, auto value, auto apply) {
        if (keys[key] == nullptr) {
            return;
        }
        if (auto error = FieldCodec<decltype(value)>::Read(value, *keys[key], m_context)) {
            // Appended piece by piece: GCC 12 misreads a chain of + here as an overlapping copy.
            std::string message = "\"";
            message.append(kObjectKeys[key]).append("\": ").append(*error);
            Error(path, message);
        } else {
            apply(value);
        }
    };
    placement(kPosition, glm::vec3(0.0f), [&](const glm::vec3& v) { transform.SetLocalPosition(v); });
    placement(kRotation, glm::quat(1, 0, 0, 0), [&](const glm::quat& q) { transform.SetLocalRotation(q); });
    placement(kScale, glm::vec3(1.0f), [&](const glm::vec3& v) { transform.SetLocalScale(v); });
}

// Null asks for a plain transform, both when the key is absent and when its value is bad; in the
// second case an error has been logged.
std::unique_ptr<Transform> ContentReader::ReadTransformKind(const json* kind, const PathNode& path) {
    if (kind == nullptr) {
        return nullptr;
    }
    if (kind->is_string() && *kind != "Transform") {
        const ComponentType* type = TypeRegistry::Instance().Find(kind->get_ref<const std::string&>());
        if (type != nullptr && type->create) {
            // A registered type that is not a transform gives null here and falls through to the
            // error below, as an unknown or abstract one does.
            if (auto transform = Transform::FromComponent(type->create())) {
                return transform;
            }
        }
    }
    if (*kind != "Transform") {
        // Only a plain value is quoted: writing out a nested one would recurse as deep as it goes.
        Error(path, "\"transform\" must name a transform kind, not " +
                        (kind->is_structured() ? std::string(kind->type_name()) : kind->dump()));
    }
    return nullptr;
}

void ContentReader::ReadTransformFields(GameObject& object, const json& fields, const PathNode& path) {
    Transform& transform = object.GetTransform();
    // Looked up by the dynamic type, so the fields are those of the object's actual kind,
    // including one that a template copy brought with it.
    const ComponentType* type = TypeRegistry::Instance().Find(typeid(transform));
    if (!fields.is_object()) {
        Error(path, "\"transformFields\" must be an object");
    } else if (type == nullptr) {
        Error(path, "a plain transform has no fields; use \"position\", \"rotation\" and \"scale\"");
    } else {
        ReadFields(transform, *type, fields);
    }
}

void ContentReader::ReadComponents(GameObject& object, const json& list, const PathNode& path) {
    if (!list.is_array()) {
        Error(path, "\"components\" must be a list");
        return;
    }
    object.m_components.reserve(object.m_components.size() + list.size());
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const json& entry : list) {
        // Zeroed anew for each entry, so that no key carries over from the entry before.
        const json* keys[kComponentKeyCount] = {};
        // The test for an object comes first because SortKeys throws on anything else.
        const bool allKnown = entry.is_object() && SortKeys(entry, kComponentKeys, keys);
        if (!entry.is_object() || keys[kType] == nullptr || !keys[kType]->is_string()) {
            Error(path, "a component is {\"type\": \"Name\", \"fields\": {...}}");
            continue;
        }
        const std::string& typeName = keys[kType]->get_ref<const std::string&>();
        auto where = [&] { return PathText(path) + " " + typeName; };
        if (!allKnown) {
            for (const auto& [key, value] : entry.get_ref<const json::object_t&>()) {
                if (!IsKnown(kComponentKeys, key)) {
                    Error(where(), "unknown key \"" + key + "\"");
                }
            }
        }
        Component* component = nullptr;
        const ComponentType* type = registry.Find(typeName);
        const Transform& transform = object.GetTransform();
        // Checked before the registry result, so that these entries neither fail as unknown nor
        // create a second transform. A kind other than the object's own falls to the isTransform
        // error.
        if (typeName == "Transform" ||
            (typeid(transform) != typeid(Transform) && typeName == KindName(transform))) {
            // The object's own transform, named for its id; its fields are read elsewhere.
            component = &object.GetTransform();
            // A null type from here on marks the object's own transform, and "fields" is then
            // refused below.
            type = nullptr;
        } else if (type == nullptr) {
            Error(path, "unknown component \"" + typeName + "\"");
            continue;
        } else if (type->isTransform) {
            Error(path,
                  "\"" + typeName + "\" is a transform kind; an object names its kind with \"transform\"");
            continue;
        } else if (!type->create) {
            Error(path, "\"" + typeName + "\" is an abstract component type");
            continue;
        } else {
            // The raw pointer is taken before ownership moves to the object. Attaching comes
            // before the fields are read because FieldError asks the component for its object's
            // path.
            auto created = type->create();
            component = created.get();
            object.Attach(std::move(created));
        }
        DeclareId(keys[kComponentId], *component, path, typeName);
        if (const json* enabled = keys[kEnabled]) {
            if (enabled->is_boolean()) {
                component->SetEnabled(enabled->get<bool>());
            } else {
                Error(where(), "\"enabled\" must be a boolean");
            }
        }
        if (const json* fields = keys[kFields]) {
            if (!fields->is_object()) {
                Error(where(), "\"fields\" must be an object");
            } else if (type != nullptr) {
                ReadFields(*component, *type, *fields);
            } else {
                Error(where(), "a transform takes no fields here; use \"position\", \"rotation\", \"scale\" "
                               "and \"transformFields\"");
            }
        }
    }
}

// Expects `fields` to be an object, which both callers check. A field that fails is logged and the
// others are still read.
void ContentReader::ReadFields(Component& component, const ComponentType& type, const json& fields) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& [name, value] : fields.get_ref<const json::object_t&>()) {
        const FieldInfo* field = registry.FindField(type, name);
        if (field == nullptr) {
            FieldError(component, type, name, "unknown field");
        } else if (field->needsIds) {
            // The name and value are kept as pointers into m_document, so the entry is valid only
            // until the document is released.
            m_pending.push_back({&component, &type, field, &name, &value});
        } else if (auto error = field->Read(component, value, m_context)) {
            FieldError(component, type, name, *error);
        }
    }
}

// The path comes from the component and not from a PathNode, because ApplyFields calls this once
// the nodes have left the stack. The place reads like "Hero/Gun Weapon.damage".
void ContentReader::FieldError(Component& component, const ComponentType& type, const std::string& name,
                               std::string_view message) {
    // The object's path in this file is its path in the tree read from it.
    Error(component.GetTransform().Path() + " " + type.name + "." + name, message);
}

// By now every id in the file that could be read has been declared, so it no longer matters
// whether a reference stands before or after its target.
void ContentReader::ApplyFields() {
    for (const PendingField& pending : m_pending) {
        if (auto error = pending.field->Read(*pending.component, *pending.value, m_context)) {
            FieldError(*pending.component, *pending.type, *pending.name, *error);
        }
    }
    // Dropped at once, as the entries must not outlive the document they point into.
    m_pending.clear();
}

} // namespace engine
