// The registry of component types and their reflected fields, which content files and clones use.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/ReflectFwd.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <tsl/robin_map.h>

#include <cassert>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Maps objects of an original tree to their copies while a clone is made.
struct RemapTable {
    // Open addressing: a copy adds three or more entries per object, none of them a heap node.
    tsl::robin_map<const Object*, Object*> map;
    Object* Map(Object* object) const {
        auto it = map.find(object);
        return it == map.end() ? object : it->second;
    }
};

class AssetCache;

// What a field reader needs: the ids declared in the file, for references, and the assets.
struct ReadContext {
    std::unordered_map<std::string, Object*> ids;
    AssetCache* assets = nullptr;
    Object* Lookup(const std::string& id) const {
        auto it = ids.find(id);
        return it == ids.end() ? nullptr : it->second;
    }
};

// Enumerations readable by name; numbers are always accepted.
class EnumRegistry {
public:
    static EnumRegistry& Instance();
    void Add(std::type_index type, std::vector<std::pair<std::string, long long>> names);
    const std::vector<std::pair<std::string, long long>>* Names(std::type_index type) const;

private:
    std::unordered_map<std::type_index, std::vector<std::pair<std::string, long long>>> m_names;
};

template <class E>
bool RegisterEnum(std::initializer_list<std::pair<const char*, E>> values) {
    std::vector<std::pair<std::string, long long>> names;
    for (const auto& [name, value] : values) {
        names.emplace_back(name, static_cast<long long>(value));
    }
    EnumRegistry::Instance().Add(typeid(E), std::move(names));
    return true;
}

// How one type of value is read from JSON and copied between components.
// Read returns the error text, or nothing when the value was taken.
template <class V, class = void>
struct FieldCodec;

// Plain values are copied as they are; only references need remapping.
template <class V>
struct CopyByValue {
    static void Copy(const V& src, V& dst, const RemapTable&) { dst = src; }
};

template <>
struct FieldCodec<bool> : CopyByValue<bool> {
    static std::string Name() { return "a boolean"; }
    static std::optional<std::string> Read(bool& out, const nlohmann::json& json, const ReadContext&) {
        if (!json.is_boolean()) {
            return "expected a boolean";
        }
        out = json.get<bool>();
        return std::nullopt;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> : CopyByValue<V> {
    static std::optional<std::string> Read(V& out, const nlohmann::json& json, const ReadContext&) {
        using Limits = std::numeric_limits<V>;
        // Values outside V's range would wrap (or, from a float, be undefined), so they are refused.
        if (json.is_number_unsigned()) {
            if (json.get<unsigned long long>() <= static_cast<unsigned long long>(Limits::max())) {
                out = static_cast<V>(json.get<unsigned long long>());
                return std::nullopt;
            }
        } else if (json.is_number_integer()) {
            const long long value = json.get<long long>();
            if (std::cmp_greater_equal(value, Limits::min()) && std::cmp_less_equal(value, Limits::max())) {
                out = static_cast<V>(value);
                return std::nullopt;
            }
        } else if (json.is_number_float()) {
            const double value = json.get<double>();
            // max() + 1 is 2 to the number of value bits, exact as a double.
            const double above = std::ldexp(1.0, Limits::digits);
            if (value == std::trunc(value) && value >= static_cast<double>(Limits::min()) && value < above) {
                out = static_cast<V>(value);
                return std::nullopt;
            }
        }
        return "expected a whole number from " + std::to_string(Limits::min()) + " to " +
               std::to_string(Limits::max());
    }
};

namespace detail {
// A finite number that V can hold: a double beyond a float's range would turn into infinity.
template <class V>
std::optional<std::string> ReadReal(const nlohmann::json& json, V& out) {
    if (!json.is_number()) {
        return "expected a number";
    }
    const double value = json.get<double>();
    if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<V>::max())) {
        return std::is_same_v<V, float> ? "expected a number within a float's range"
                                        : "expected a finite number";
    }
    out = static_cast<V>(value);
    return std::nullopt;
}
} // namespace detail

// The one rule for every float read from content: a finite number a float can hold.
inline bool IsContentFloat(const nlohmann::json& json) {
    float value = 0.0f;
    return !detail::ReadReal(json, value).has_value();
}

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> : CopyByValue<V> {
    static std::optional<std::string> Read(V& out, const nlohmann::json& json, const ReadContext&) {
        return detail::ReadReal(json, out);
    }
};

template <>
struct FieldCodec<std::string> : CopyByValue<std::string> {
    static std::optional<std::string> Read(std::string& out, const nlohmann::json& json, const ReadContext&) {
        if (!json.is_string()) {
            return "expected a string";
        }
        out = json.get<std::string>();
        return std::nullopt;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : CopyByValue<E> {
    static std::optional<std::string> Read(E& out, const nlohmann::json& json, const ReadContext& context) {
        if (json.is_number_integer()) {
            std::underlying_type_t<E> value{};
            if (auto error = FieldCodec<std::underlying_type_t<E>>::Read(value, json, context)) {
                return error;
            }
            out = static_cast<E>(value);
            return std::nullopt;
        }
        if (json.is_string()) {
            const auto* names = EnumRegistry::Instance().Names(typeid(E));
            const std::string name = json.get<std::string>();
            if (names != nullptr) {
                for (const auto& [candidate, value] : *names) {
                    if (candidate == name) {
                        out = static_cast<E>(value);
                        return std::nullopt;
                    }
                }
            }
            return "\"" + name + "\" is not a value of " + SimpleTypeName(typeid(E));
        }
        return "expected a name or a number of " + SimpleTypeName(typeid(E));
    }
};

namespace detail {
std::optional<std::string> ReadFloats(const nlohmann::json& json, float* out, int count);
std::optional<std::string> ReadColor(const nlohmann::json& json, Color& out);
// Resolves {"ref": "id"} (or null) to an object declared in the same file.
std::optional<std::string> ReadReference(const nlohmann::json& json, const ReadContext& context,
                                         Object*& out);
} // namespace detail

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> : CopyByValue<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::optional<std::string> Read(V& out, const nlohmann::json& json, const ReadContext&) {
        V value;
        if (auto error = detail::ReadFloats(json, &value[0], N)) {
            return error;
        }
        out = value;
        return std::nullopt;
    }
};

template <>
struct FieldCodec<Color> : CopyByValue<Color> {
    static std::optional<std::string> Read(Color& out, const nlohmann::json& json, const ReadContext&) {
        return detail::ReadColor(json, out);
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> : CopyByValue<glm::quat> {
    static std::optional<std::string> Read(glm::quat& out, const nlohmann::json& json, const ReadContext&);
};

template <class T>
struct FieldCodec<Handle<T>> {
    static std::optional<std::string> Read(Handle<T>& out, const nlohmann::json& json,
                                           const ReadContext& context) {
        Object* target = nullptr;
        if (auto error = detail::ReadReference(json, context, target)) {
            return error;
        }
        if (target == nullptr) {
            out = nullptr;
            return std::nullopt;
        }
        T* typed = Resolve(target);
        if (typed == nullptr) {
            return "reference \"" + json.at("ref").get<std::string>() + "\" is not a " + TypeNameOf<T>();
        }
        out = typed;
        return std::nullopt;
    }
    static void Copy(const Handle<T>& src, Handle<T>& dst, const RemapTable& remap) {
        T* object = src.Get();
        dst = object != nullptr ? Resolve(remap.Map(object)) : nullptr;
    }

private:
    // A reference to an object stands for its transform or its first component of type T.
    static T* Resolve(Object* target) {
        if (typeid(*target) == typeid(T)) {
            return static_cast<T*>(target);
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            // GameObject is final, so its exact type tells an object without a cast.
            if (typeid(*target) == typeid(GameObject)) {
                auto& object = static_cast<GameObject&>(*target);
                if constexpr (std::is_same_v<T, Transform>) {
                    return &object.GetTransform();
                } else {
                    return object.GetComponent<T>();
                }
            }
        }
        if (auto* typed = dynamic_cast<T*>(target)) {
            return typed;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            if (auto* component = dynamic_cast<Component*>(target)) {
                return &component->GetGameObject();
            }
        }
        return nullptr;
    }
};

namespace detail {
// Resolves {"asset": "PATH"} (or null) through the world's asset cache, with T's loader.
std::optional<std::string> ReadAsset(const nlohmann::json& json, const ReadContext& context,
                                     const std::type_info& type, std::shared_ptr<Asset>& out);
} // namespace detail

template <class T>
struct FieldCodec<AssetRef<T>> : CopyByValue<AssetRef<T>> {
    static std::optional<std::string> Read(AssetRef<T>& out, const nlohmann::json& json,
                                           const ReadContext& context) {
        std::shared_ptr<Asset> asset;
        if (auto error = detail::ReadAsset(json, context, typeid(T), asset)) {
            return error;
        }
        // The cache keeps each asset under the type whose loader made it.
        out = AssetRef<T>(std::static_pointer_cast<T>(std::move(asset)));
        return std::nullopt;
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static std::optional<std::string> Read(std::vector<V>& out, const nlohmann::json& json,
                                           const ReadContext& context) {
        if (!json.is_array()) {
            return "expected a list";
        }
        std::vector<V> values(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (auto error = FieldCodec<V>::Read(values[i], json[i], context)) {
                return "item " + std::to_string(i) + ": " + *error;
            }
        }
        out = std::move(values);
        return std::nullopt;
    }
    static void Copy(const std::vector<V>& src, std::vector<V>& dst, const RemapTable& remap) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) {
            FieldCodec<V>::Copy(src[i], dst[i], remap);
        }
    }
};

namespace detail {
template <class V>
constexpr bool kHasSign = std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
template <int N, class S>
constexpr bool kHasSign<glm::vec<N, S, glm::defaultp>> = true;

template <class V>
bool AnyNegative(const V& value) {
    if constexpr (std::is_arithmetic_v<V>) {
        return value < V{};
    } else {
        for (int i = 0; i < V::length(); ++i) {
            if (value[i] < 0) {
                return true;
            }
        }
        return false;
    }
}
template <class V>
struct IsVector : std::false_type {};
template <class V>
struct IsVector<std::vector<V>> : std::true_type {};
template <class V>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};

// Whether reading V may look up the ids of the file (a reference), so that it has to wait until
// the whole file is read. Types this header does not know are assumed to.
template <class V>
constexpr bool NeedsIds() {
    if constexpr (IsVector<V>::value) {
        return NeedsIds<typename V::value_type>();
    } else {
        return !(std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string> ||
                 std::is_same_v<V, Color> || std::is_same_v<V, glm::quat> || kHasSign<V> ||
                 IsAssetRef<V>::value);
    }
}
} // namespace detail

struct FieldInfo {
    std::string name;
    // Negative values are refused (sizes, radii, heights).
    bool nonNegative = false;
    // Whether the value has a sign that `nonNegative` can check.
    bool hasSign = false;
    // Read after the whole file, once every id is declared.
    bool needsIds = true;
    std::function<std::optional<std::string>(Component&, const nlohmann::json&, const ReadContext&, bool)>
        read;
    std::function<void(const Component&, Component&, const RemapTable&)> copy;

    // Sets the field from content; on an error the field keeps its value.
    std::optional<std::string> Read(Component& component, const nlohmann::json& json,
                                    const ReadContext& context) const {
        return read(component, json, context, nonNegative);
    }
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // Null for an abstract type: it lends its fields to derived types but has no instances.
    std::function<std::unique_ptr<Component>()> create;
    // A kind of transform: an object's own transform, never an added component.
    bool isTransform = false;
    std::vector<FieldInfo> fields;
    std::vector<std::type_index> bases;
    // Own fields and those of registered bases, bases first; filled on first use.
    mutable std::optional<std::vector<const FieldInfo*>> allFields;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();
    void Add(ComponentType type);
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    // Own fields and those of registered base types, bases first.
    const std::vector<const FieldInfo*>& AllFields(const ComponentType& type) const;
    const FieldInfo* FindField(const ComponentType& type, std::string_view name) const;

private:
    void CollectFields(const ComponentType& type, std::vector<const FieldInfo*>& out) const;

    std::vector<std::unique_ptr<ComponentType>> m_types;
    // Looked up once per component read: hashed, and by string_view without a copy.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, const ComponentType*, NameHash, std::equal_to<>> m_byName;
    std::unordered_map<std::type_index, const ComponentType*> m_byType;
};

template <class T>
class TypeBuilder {
public:
    using Type = T;

    explicit TypeBuilder(ComponentType& type) : m_type(type) {}

    // Takes over the fields of a registered base type (which may be abstract).
    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& Base() {
        m_type.bases.emplace_back(typeid(B));
        return *this;
    }

    // A field under a content name, by member pointer (members of a base class included).
    template <class V, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, V C::*member) {
        return Field(
            std::move(name), [member](auto& self) -> auto& { return self.*member; });
    }

    // A field under a content name, through an accessor that returns the member; ENGINE_FIELD
    // writes both from the member's name.
    template <class Access>
    requires std::is_lvalue_reference_v<std::invoke_result_t<Access&, T&>> TypeBuilder&
    Field(std::string name, Access access) {
        using V = std::remove_cvref_t<std::invoke_result_t<Access&, T&>>;
        FieldInfo field;
        field.name = std::move(name);
        field.hasSign = detail::kHasSign<V>;
        field.needsIds = detail::NeedsIds<V>();
        field.read = [access](Component& component, const nlohmann::json& json, const ReadContext& context,
                              bool nonNegative) -> std::optional<std::string> {
            V& target = access(static_cast<T&>(component));
            if constexpr (detail::kHasSign<V>) {
                if (nonNegative) {
                    V value = target;
                    if (auto error = FieldCodec<V>::Read(value, json, context)) {
                        return error;
                    }
                    if (detail::AnyNegative(value)) {
                        return "must not be negative";
                    }
                    target = value;
                    return std::nullopt;
                }
            }
            return FieldCodec<V>::Read(target, json, context);
        };
        field.copy = [access](const Component& src, Component& dst, const RemapTable& remap) {
            FieldCodec<V>::Copy(access(static_cast<const T&>(src)), access(static_cast<T&>(dst)), remap);
        };
        m_type.fields.push_back(std::move(field));
        return *this;
    }

    // Refuses negative values in the field added last (a size, a radius, a height).
    TypeBuilder& NonNegative() {
        assert(!m_type.fields.empty() && m_type.fields.back().hasSign &&
               "NonNegative follows a field of numbers");
        m_type.fields.back().nonNegative = true;
        return *this;
    }

private:
    ComponentType& m_type;
};

// Registers T under its name; T's fields come from `static void Reflect(TypeBuilder<T>&)`.
// An abstract T registers as a base: its fields pass to the types that name it with Base<T>().
template <class T>
bool RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType type;
    type.name = std::move(name);
    type.type = typeid(T);
    type.isTransform = std::is_base_of_v<Transform, T>;
    if constexpr (!std::is_abstract_v<T>) {
        type.create = [] {
            auto component = std::make_unique<T>();
            detail::ComponentAccess::SetSteps(*component, detail::StepsOf<T>());
            return std::unique_ptr<Component>(std::move(component));
        };
    }
    if constexpr (requires(TypeBuilder<T> & builder) { T::Reflect(builder); }) {
        TypeBuilder<T> builder(type);
        T::Reflect(builder);
    }
    TypeRegistry::Instance().Add(std::move(type));
    return true;
}

} // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a component type at start-up, under its unqualified name.
#define ENGINE_REGISTER_COMPONENT(T, NAME)                                                                   \
    static const bool ENGINE_CONCAT(g_registered_, __COUNTER__) = ::engine::RegisterComponent<T>(NAME)
