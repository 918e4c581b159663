// An event placed at a time of an animation clip, and the registry of the component methods that
// receive such events by name.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace engine {

struct AnimationEvent {
    // Seconds from the start of the clip.
    float time = 0.0f;
    // The handler called on the components of the animated object.
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

using AnimationEventHandler = void (*)(Component& receiver, const AnimationEvent& event);

// Handlers are found by the receiving component's exact type and the event's function name.
class AnimationEventHandlers {
public:
    // False, with a log error, when the type already has a handler of that name.
    static bool Add(std::type_index type, std::string name, AnimationEventHandler handler);
    static AnimationEventHandler Find(std::type_index type, std::string_view name);
};

// Registers `Method` of T (a `void (const AnimationEvent&)` member) as the handler `name`.
template <class T, void (T::*Method)(const AnimationEvent&)>
bool RegisterAnimationEventHandler(std::string name) {
    return AnimationEventHandlers::Add(
        typeid(T), std::move(name),
        [](Component& receiver, const AnimationEvent& event) { (static_cast<T&>(receiver).*Method)(event); });
}

} // namespace engine

#define ENGINE_ANIM_CONCAT_INNER(a, b) a##b
#define ENGINE_ANIM_CONCAT(a, b) ENGINE_ANIM_CONCAT_INNER(a, b)
// Registers T::METHOD at start-up as the animation event handler named "METHOD".
#define ENGINE_REGISTER_ANIMATION_EVENT(T, METHOD)                                                           \
    static const bool ENGINE_ANIM_CONCAT(g_animationEvent_, __COUNTER__) =                                   \
        ::engine::RegisterAnimationEventHandler<T, &T::METHOD>(#METHOD)
