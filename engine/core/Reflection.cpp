/*
 * Keeps the registries of enum names and component types, and turns JSON values into field values.
 * A type is added once and then found by name or by type index; its full field list, bases
 * included, is gathered on first request and cached until another type is added. The readers share
 * one convention: an empty optional means success, and otherwise the text says what was expected
 * or which item failed.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

EnumRegistry& EnumRegistry::Instance() {
    static EnumRegistry registry;
    return registry;
}

void EnumRegistry::Add(std::type_index type, std::vector<std::pair<std::string, long long>> names) {
    // Adding the same enum type again replaces its names.
    m_names[type] = std::move(names);
}

const std::vector<std::pair<std::string, long long>>* EnumRegistry::Names(std::type_index type) const {
    auto it = m_names.find(type);
    return it == m_names.end() ? nullptr : &it->second;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(ComponentType type) {
    // The first registration stays in force; a second one under the same name is logged and
    // dropped.
    if (m_byName.contains(type.name)) {
        Log::Error("[TypeRegistry] - Component type \"" + type.name + "\" is registered twice.");
        return;
    }
    // A new type may be the base of one whose field list was already gathered.
    for (const auto& known : m_types) {
        known->allFields.reset();
    }
    auto owned = std::make_unique<ComponentType>(std::move(type));
    // Both maps point at heap objects owned by m_types, so the pointers stay good when that vector
    // grows.
    m_byName.emplace(owned->name, owned.get());
    m_byType.emplace(owned->type, owned.get());
    m_types.push_back(std::move(owned));
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

void TypeRegistry::CollectFields(const ComponentType& type, std::vector<const FieldInfo*>& out) const {
    // Bases come before the type's own fields, at each depth; FindField relies on this order. A
    // base that is not registered is skipped silently, along with its fields.
    for (const std::type_index& base : type.bases) {
        if (const ComponentType* baseType = Find(base)) {
            CollectFields(*baseType, out);
        }
    }
    for (const FieldInfo& field : type.fields) {
        out.push_back(&field);
    }
}

const std::vector<const FieldInfo*>& TypeRegistry::AllFields(const ComponentType& type) const {
    // The list points into the fields of registered types. The returned reference holds until the
    // next successful Add, which clears the cache.
    if (!type.allFields) {
        std::vector<const FieldInfo*> fields;
        CollectFields(type, fields);
        type.allFields = std::move(fields);
    }
    return *type.allFields;
}

const FieldInfo* TypeRegistry::FindField(const ComponentType& type, std::string_view name) const {
    const auto& fields = AllFields(type);
    // From the back, so that a type's own field hides a base's field of the same name.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        if ((*it)->name == name) {
            return *it;
        }
    }
    return nullptr;
}

namespace detail {
namespace {
// Iterating a JSON object visits its values, so this serves lists and objects alike; an empty one
// passes.
bool AllNumbers(const nlohmann::json& json) {
    return std::all_of(json.begin(), json.end(),
                       [](const nlohmann::json& value) { return value.is_number(); });
}
} // namespace

// The count may be at most 4, the size of the axis table and of the local buffers.
std::optional<std::string> ReadFloats(const nlohmann::json& json, float* out, int count) {
    static constexpr const char* kAxes[] = {"x", "y", "z", "w"};
    if (json.is_array()) {
        if (static_cast<int>(json.size()) != count) {
            return "expected a list of " + std::to_string(count) + " numbers";
        }
        // The shape of the whole list is checked before a value is read, so a text in the last
        // place is reported ahead of a bad number in the first.
        for (int i = 0; i < count; ++i) {
            if (!json[static_cast<std::size_t>(i)].is_number()) {
                return "expected a list of " + std::to_string(count) + " numbers";
            }
        }
        // Values are gathered aside and copied at the end, so a failure leaves the caller's
        // numbers as they were.
        float values[4] = {};
        for (int i = 0; i < count; ++i) {
            if (auto error = ReadReal(json[static_cast<std::size_t>(i)], values[i])) {
                return "item " + std::to_string(i) + ": " + *error;
            }
        }
        std::copy(values, values + count, out);
        return std::nullopt;
    }
    if (json.is_object()) {
        // Keys left out read as 0: {"y": 2} with a count of 3 gives 0, 2, 0, and an empty object
        // gives zeros.
        float values[4] = {};
        for (auto it = json.begin(); it != json.end(); ++it) {
            int axis = -1;
            for (int i = 0; i < count; ++i) {
                if (it.key() == kAxes[i]) {
                    axis = i;
                }
            }
            // Axes past the count are refused too, such as "w" when three numbers are wanted.
            if (axis < 0 || !it.value().is_number()) {
                return "expected numbers under the keys x, y" + std::string(count > 2 ? ", z" : "") +
                       (count > 3 ? ", w" : "");
            }
            if (auto error = ReadReal(it.value(), values[axis])) {
                return "\"" + it.key() + "\": " + *error;
            }
        }
        std::copy(values, values + count, out);
        return std::nullopt;
    }
    return "expected a list of " + std::to_string(count) + " numbers";
}

std::optional<std::string> ReadColor(const nlohmann::json& json, Color& out) {
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        const bool hashed = !text.empty() && text[0] == '#';
        const std::string digits = hashed ? text.substr(1) : text;
        // The digits are checked by hand because strtoul accepts a sign, spaces or a 0x prefix and
        // stops quietly at the first character it cannot read.
        if ((digits.size() == 6 || digits.size() == 8) &&
            digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            const unsigned long value = std::strtoul(digits.c_str(), nullptr, 16);
            if (digits.size() == 6) {
                out = Color::Hex(static_cast<unsigned>(value));
            } else {
                // The last two digits are the alpha: "#FF800080" splits into FF8000 and 80, which
                // is 128 / 255, about 0.502.
                out =
                    Color::Hex(static_cast<unsigned>(value >> 8), static_cast<float>(value & 0xff) / 255.0f);
            }
            return std::nullopt;
        }
        return "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"";
    }
    if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
        // With three numbers given, the fourth channel stays 1.
        float channels[4] = {1, 1, 1, 1};
        // Tested ahead of ReadFloats so that the message speaks of a colour and not of a plain
        // list.
        if (!AllNumbers(json)) {
            return "expected a colour as 3 or 4 numbers";
        }
        if (auto error = ReadFloats(json, channels, static_cast<int>(json.size()))) {
            return error;
        }
        out = Color(channels[0], channels[1], channels[2], channels[3]);
        return std::nullopt;
    }
    return "expected a colour as \"#RRGGBB\" or a list of 3 or 4 numbers";
}

std::optional<std::string> ReadReference(const nlohmann::json& json, const ReadContext& context,
                                         Object*& out) {
    if (json.is_null()) {
        out = nullptr;
        return std::nullopt;
    }
    // The object must hold "ref" and nothing else; a further key makes it invalid.
    const auto ref = json.is_object() && json.size() == 1 ? json.find("ref") : json.end();
    if (ref == json.end() || !ref->is_string()) {
        return "expected a reference {\"ref\": \"id\"} or null";
    }
    const std::string& id = ref->get_ref<const std::string&>();
    // When the id is unknown, the caller's pointer has already been set to null by the time the
    // error is returned.
    out = context.Lookup(id);
    if (out == nullptr) {
        return "reference \"" + id + "\" names nothing in this file";
    }
    return std::nullopt;
}

} // namespace detail

std::optional<std::string> FieldCodec<glm::quat>::Read(glm::quat& out, const nlohmann::json& json,
                                                       const ReadContext&) {
    glm::vec3 euler;
    if (auto error = detail::ReadFloats(json, &euler[0], 3)) {
        // A number out of range says so; any other shape gets the form to write.
        const bool rightShape = (json.is_array() && json.size() == 3) || json.is_object();
        // An object such as {"a": 1} passes both tests, so the message about the x, y and z keys
        // is kept; [1, "a", 3] gets the general form instead.
        return rightShape && detail::AllNumbers(json) ? *error
                                                      : "expected Euler angles as a list of 3 numbers";
    }
    // Reached after a complete read, so a failed one leaves the rotation unchanged.
    out = math::FromEuler(euler);
    return std::nullopt;
}

} // namespace engine
