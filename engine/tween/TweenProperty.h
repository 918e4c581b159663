// How a module outside the tween core adds a tween kind: a value of its objects read and written
// through two plain functions.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <type_traits>

namespace engine {

// One animatable value of objects of one type, such as an image's alpha or a group's opacity. `V`
// is float, glm::vec2, glm::vec3, glm::vec4 or Color. Give the functions as captureless lambdas;
// they receive the tween's target, so they may cast it to the type they were made for:
//
//     constexpr engine::TweenProperty<float> kOpacity{
//         [](const engine::Object& o) { return static_cast<const Group&>(o).Opacity(); },
//         [](engine::Object& o, const float& v) { static_cast<Group&>(o).SetOpacity(v); }};
//     engine::Tween Fade(Group& group, float end, float duration) {
//         return engine::Tweens::To(group, kOpacity, end, duration);
//     }
//
// The tween copies the two function pointers, so the description need not outlive it. The value is
// interpolated channel by channel without clamping, so easings that overshoot overshoot the value.
template <class V>
struct TweenProperty {
    V (*get)(const Object& target) = nullptr;
    void (*set)(Object& target, const V& value) = nullptr;
};

namespace detail {

template <class V>
inline constexpr bool kTweenPropertyValue =
    std::is_same_v<V, float> || std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
    std::is_same_v<V, glm::vec4> || std::is_same_v<V, Color>;

// Reads and writes a property's value as four floats, calling the typed functions it casts back
// from the erased ones; one table per value type.
struct PropertyCodec {
    using AnyFunction = void (*)();
    glm::vec4 (*read)(AnyFunction get, const Object& target);
    void (*write)(AnyFunction set, Object& target, const glm::vec4& value);
};

// A property with its value type erased, so the system keeps one kind for all of them.
struct ErasedProperty {
    const PropertyCodec* codec = nullptr;
    PropertyCodec::AnyFunction get = nullptr;
    PropertyCodec::AnyFunction set = nullptr;
};

template <class V>
glm::vec4 ToFour(const V& value) {
    if constexpr (std::is_same_v<V, float>) {
        return {value, 0.0f, 0.0f, 0.0f};
    } else if constexpr (std::is_same_v<V, glm::vec2>) {
        return {value, 0.0f, 0.0f};
    } else if constexpr (std::is_same_v<V, glm::vec3>) {
        return {value, 0.0f};
    } else if constexpr (std::is_same_v<V, Color>) {
        return value.ToVec4();
    } else {
        return value;
    }
}

template <class V>
V FromFour(const glm::vec4& value) {
    if constexpr (std::is_same_v<V, float>) {
        return value.x;
    } else if constexpr (std::is_same_v<V, Color>) {
        return {value.x, value.y, value.z, value.w};
    } else {
        return V(value);
    }
}

template <class V>
inline constexpr PropertyCodec kPropertyCodec{
    [](PropertyCodec::AnyFunction get, const Object& target) {
        return ToFour(reinterpret_cast<V (*)(const Object&)>(get)(target));
    },
    [](PropertyCodec::AnyFunction set, Object& target, const glm::vec4& value) {
        reinterpret_cast<void (*)(Object&, const V&)>(set)(target, FromFour<V>(value));
    }};

template <class V>
ErasedProperty Erase(const TweenProperty<V>& property) {
    static_assert(kTweenPropertyValue<V>, "a tween property holds a float, a glm vector or a Color");
    return {&kPropertyCodec<V>, reinterpret_cast<PropertyCodec::AnyFunction>(property.get),
            reinterpret_cast<PropertyCodec::AnyFunction>(property.set)};
}

} // namespace detail
} // namespace engine
