// The kinds of tween the system runs, and the record it keeps for each tween; private to engine/tween.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/ValueTween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

namespace engine::detail {

// Every kind has Begin(target), which reads the start value at the tween's first update, and
// Apply(target, e), which shows eased progress `e` (0 the start, 1 exactly the end). The system calls
// them only while the target lives; the transform kinds are made with the transform as their target
// and cast it back.

// Position or scale of a transform, whole or one axis.
struct TransformTween {
    enum class Property : std::uint8_t { LocalPosition, Position, LocalScale };

    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    glm::vec3 change{0.0f}; // end - start
    Property property = Property::LocalPosition;
    std::int8_t axis = -1; // 0, 1 or 2 for one axis, -1 for all three

    glm::vec3 Read(const Transform& transform) const {
        switch (property) {
        case Property::LocalPosition:
            return transform.LocalPosition();
        case Property::Position:
            return transform.Position();
        case Property::LocalScale:
            return transform.LocalScale();
        }
        return {};
    }
    void Write(Transform& transform, const glm::vec3& value) const {
        switch (property) {
        case Property::LocalPosition:
            transform.SetLocalPosition(value);
            break;
        case Property::Position:
            transform.SetPosition(value);
            break;
        case Property::LocalScale:
            transform.SetLocalScale(value);
            break;
        }
    }
    void Begin(Object* target) {
        start = Read(static_cast<Transform&>(*target));
        change = end - start;
    }
    void Apply(Object* target, float e) const {
        auto& transform = static_cast<Transform&>(*target);
        // At 0 the sum is exactly the start; at 1 it may miss the end by a rounding.
        glm::vec3 value = e == 1.0f ? end : start + change * e;
        if (axis >= 0) {
            const float along = value[axis];
            value = Read(transform);
            value[axis] = along;
        }
        Write(transform, value);
    }
};

// Turns the local rotation from its start about one fixed axis, so the path is the shortest arc.
struct RotationTween {
    glm::quat end{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat start{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float degrees = 0.0f;

    void Begin(Object* target);
    void Apply(Object* target, float e) const;
};

// The world position along straight segments from the start through every point, at an even speed.
struct PathTween {
    // Made with room for the start point, so that beginning allocates nothing.
    explicit PathTween(std::vector<glm::vec3> through);

    std::vector<glm::vec3> points;
    std::vector<float> lengths; // distance from the start to each point

    void Begin(Object* target);
    void Apply(Object* target, float e) const;
};

// Jolts the local position around its start; the jolts are drawn when the tween is made.
struct ShakeTween {
    ShakeTween(float duration, const glm::vec3& strength, int vibrato, float randomness, bool snapping,
               bool fadeOut, RandomSource& random);

    std::vector<glm::vec3> offsets; // from the start, one per jolt, zero at both ends
    glm::vec3 start{0.0f};
    bool snapping = false;

    void Begin(Object* target);
    void Apply(Object* target, float e) const;
};

// Waits out its duration; the delayed call is its completion.
struct CallTween {
    void Begin(Object*) {}
    void Apply(Object*, float) const {}
};

// A property another module described with TweenProperty.
struct PropertyTween {
    ErasedProperty property;
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};

    void Begin(Object* target) { start = property.codec->read(property.get, *target); }
    void Apply(Object* target, float e) const {
        property.codec->write(property.set, *target, e == 1.0f ? end : start + (end - start) * e);
    }
};

// A getter and a setter given as std::function.
struct FunctionTween {
    std::unique_ptr<ValueAccess> access;

    void Begin(Object*) { access->Begin(); }
    void Apply(Object*, float e) const { access->Apply(e); }
};

using TweenKind = std::variant<TransformTween, RotationTween, PathTween, ShakeTween, CallTween, PropertyTween,
                               FunctionTween>;

// One tween as the system stores it, contiguously with the others. User code (getters, setters,
// callbacks) may add tweens while one of these is in use, so the system reaches it by index again
// after running any.
struct TweenEntry {
    TweenEntry(Object* owner, float length, TweenKind what)
        : target(owner), duration(length), kind(std::move(what)) {}

    // Empty for a delayed call that belongs to no object.
    Handle<Object> target;
    double elapsed = 0.0;
    double cycleRate = 0.0; // cycles per second
    double endTime = 0.0;
    float duration;
    int loops = 1;
    std::uint32_t id = 0;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool begun = false;
    bool live = true;
    bool hasOnUpdate = false;
    // Set while a kill by target is about to complete it.
    bool completing = false;
    TweenKind kind;

    // The target was given and has been destroyed since.
    bool TargetLost() const { return target.WasSet() && !target; }
    // Seconds from the first update to the end of the last cycle; endless loops never end.
    double EndTime() const {
        const double length = duration > 0.0f ? static_cast<double>(duration) : 0.0;
        return loops > 0 ? length * loops : std::numeric_limits<double>::infinity();
    }
    // Where a finished tween stops: a yoyo with an even number of cycles ends where it began.
    float FinalProgress() const {
        return loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0f : 1.0f;
    }
};

// Kept apart from the entries so that the per-frame walk does not pull them into the cache.
struct TweenCallbacks {
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

} // namespace engine::detail
