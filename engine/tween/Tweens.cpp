#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Position or scale of a transform, whole or one axis. The transform is the tween's target, so the
// system's own check that the target lives covers every use here.
class TransformTween final : public Tween {
public:
    enum class Property { LocalPosition, Position, LocalScale };

    TransformTween(Transform& transform, Property property, int axis, const glm::vec3& end, float duration)
        : Tween(&transform, duration), m_property(property), m_axis(axis), m_end(end) {}

protected:
    void Begin() override { m_start = Read(); }
    void Apply(float e) override {
        const glm::vec3 value = e == 1.0f ? m_end : e == 0.0f ? m_start : m_start + (m_end - m_start) * e;
        if (m_axis < 0) {
            Write(value);
        } else {
            glm::vec3 current = Read();
            current[m_axis] = value[m_axis];
            Write(current);
        }
    }

private:
    Transform& Get() const { return static_cast<Transform&>(*Target()); }
    glm::vec3 Read() const {
        switch (m_property) {
        case Property::LocalPosition:
            return Get().LocalPosition();
        case Property::Position:
            return Get().Position();
        case Property::LocalScale:
            return Get().LocalScale();
        }
        return {};
    }
    void Write(const glm::vec3& value) const {
        switch (m_property) {
        case Property::LocalPosition:
            Get().SetLocalPosition(value);
            break;
        case Property::Position:
            Get().SetPosition(value);
            break;
        case Property::LocalScale:
            Get().SetLocalScale(value);
            break;
        }
    }

    Property m_property;
    int m_axis; // 0, 1 or 2 for one axis, -1 for all three
    glm::vec3 m_start{0.0f};
    glm::vec3 m_end;
};

using Property = TransformTween::Property;

// Turns from the start rotation about one fixed axis, so the path is the shortest arc.
class RotationTween final : public Tween {
public:
    RotationTween(Transform& transform, const glm::vec3& endDegrees, float duration)
        : Tween(&transform, duration), m_transform(transform), m_end(math::FromEuler(endDegrees)) {}

protected:
    void Begin() override {
        m_start = m_transform->LocalRotation();
        glm::quat delta = glm::normalize(glm::inverse(m_start) * m_end);
        if (delta.w < 0.0f) {
            delta = -delta;
        }
        const float halfSin = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
        if (halfSin > 1e-7f) {
            m_axis = glm::vec3(delta.x, delta.y, delta.z) / halfSin;
            m_degrees = static_cast<float>(2.0 * math::Atan2(halfSin, delta.w)) * math::kRad2Deg;
        }
    }
    void Apply(float e) override {
        if (e == 1.0f) {
            m_transform->SetLocalRotation(m_end);
        } else {
            m_transform->SetLocalRotation(m_start * math::AngleAxis(m_degrees * e, m_axis));
        }
    }

private:
    Handle<Transform> m_transform;
    glm::quat m_end;
    glm::quat m_start{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_axis{0.0f, 1.0f, 0.0f};
    float m_degrees = 0.0f;
};

class PathTween final : public Tween {
public:
    PathTween(Transform& transform, std::vector<glm::vec3> points, float duration)
        : Tween(&transform, duration), m_transform(transform), m_points(std::move(points)) {}

protected:
    void Begin() override {
        m_points.insert(m_points.begin(), m_transform->Position());
        m_lengths.assign(1, 0.0f);
        for (std::size_t i = 1; i < m_points.size(); ++i) {
            m_lengths.push_back(m_lengths.back() + glm::length(m_points[i] - m_points[i - 1]));
        }
    }
    void Apply(float e) override {
        const float total = m_lengths.back();
        if (e >= 1.0f || total <= 0.0f) {
            m_transform->SetPosition(m_points.back());
            return;
        }
        const float distance = std::max(0.0f, e) * total;
        // The first segment that ends beyond the distance; zero-length segments are skipped.
        const auto next = std::upper_bound(m_lengths.begin(), m_lengths.end(), distance);
        if (next == m_lengths.end()) {
            m_transform->SetPosition(m_points.back());
            return;
        }
        const auto i = static_cast<std::size_t>(next - m_lengths.begin());
        const float span = m_lengths[i] - m_lengths[i - 1];
        const float along = (distance - m_lengths[i - 1]) / span;
        m_transform->SetPosition(m_points[i - 1] + (m_points[i] - m_points[i - 1]) * along);
    }

private:
    Handle<Transform> m_transform;
    std::vector<glm::vec3> m_points;
    std::vector<float> m_lengths;
};

class ShakeTween final : public Tween {
public:
    ShakeTween(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
               bool snapping, bool fadeOut, RandomSource& random)
        : Tween(&transform, duration), m_transform(transform), m_snapping(snapping) {
        const int jolts = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
        m_offsets.assign(1, glm::vec3(0.0f));
        glm::vec3 direction = RandomDirection(random);
        for (int i = 1; i < jolts; ++i) {
            if (i > 1) {
                // Swing back across the start, off the straight opposite by up to `randomness`.
                const glm::vec3 axis = Perpendicular(direction, RandomDirection(random));
                direction = math::AngleAxis(random.Range(-randomness, randomness), axis) * -direction;
            }
            const float fade = fadeOut ? static_cast<float>(jolts - i) / static_cast<float>(jolts) : 1.0f;
            m_offsets.push_back(direction * strength * fade);
        }
        m_offsets.emplace_back(0.0f);
    }

protected:
    void Begin() override { m_start = m_transform->LocalPosition(); }
    void Apply(float e) override {
        if (e >= 1.0f || e <= 0.0f) {
            m_transform->SetLocalPosition(m_start);
            return;
        }
        const float segments = static_cast<float>(m_offsets.size() - 1);
        const float at = e * segments;
        const auto i = std::min(static_cast<std::size_t>(at), m_offsets.size() - 2);
        const float along = at - static_cast<float>(i);
        glm::vec3 position = m_start + m_offsets[i] + (m_offsets[i + 1] - m_offsets[i]) * along;
        if (m_snapping) {
            position =
                glm::vec3(std::nearbyint(position.x), std::nearbyint(position.y), std::nearbyint(position.z));
        }
        m_transform->SetLocalPosition(position);
    }

private:
    static glm::vec3 RandomDirection(RandomSource& random) {
        const glm::vec3 v = math::Normalize(random.InsideUnitSphere());
        return v == glm::vec3(0.0f) ? glm::vec3(1.0f, 0.0f, 0.0f) : v;
    }
    static glm::vec3 Perpendicular(const glm::vec3& direction, const glm::vec3& hint) {
        glm::vec3 axis = math::Normalize(glm::cross(direction, hint));
        if (axis == glm::vec3(0.0f)) {
            axis = math::Normalize(glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f)));
        }
        return axis == glm::vec3(0.0f) ? glm::vec3(1.0f, 0.0f, 0.0f) : axis;
    }

    Handle<Transform> m_transform;
    std::vector<glm::vec3> m_offsets;
    glm::vec3 m_start{0.0f};
    bool m_snapping;
};

// Waits out its duration and then completes; the call is its completion.
class CallTween final : public Tween {
public:
    CallTween(Object* owner, float delay) : Tween(owner, delay) {}

protected:
    void Apply(float) override {}
};

} // namespace

TweenSystem& Tweens::Current() {
    return World::Current().GetSystem<TweenSystem>();
}

TweenSystem& Tweens::Of(Transform& transform) {
    return transform.GetGameObject().GetWorld().GetSystem<TweenSystem>();
}

Tween& Tweens::LocalMove(Transform& transform, const glm::vec3& end, float duration) {
    return Of(transform).Add<TransformTween>(transform, Property::LocalPosition, -1, end, duration);
}
Tween& Tweens::LocalMoveX(Transform& transform, float end, float duration) {
    return Of(transform).Add<TransformTween>(transform, Property::LocalPosition, 0, glm::vec3(end), duration);
}
Tween& Tweens::LocalMoveY(Transform& transform, float end, float duration) {
    return Of(transform).Add<TransformTween>(transform, Property::LocalPosition, 1, glm::vec3(end), duration);
}
Tween& Tweens::LocalMoveZ(Transform& transform, float end, float duration) {
    return Of(transform).Add<TransformTween>(transform, Property::LocalPosition, 2, glm::vec3(end), duration);
}

Tween& Tweens::Move(Transform& transform, const glm::vec3& end, float duration) {
    return Of(transform).Add<TransformTween>(transform, Property::Position, -1, end, duration);
}
Tween& Tweens::MoveX(Transform& transform, float end, float duration) {
    return Of(transform).Add<TransformTween>(transform, Property::Position, 0, glm::vec3(end), duration);
}
Tween& Tweens::MoveY(Transform& transform, float end, float duration) {
    return Of(transform).Add<TransformTween>(transform, Property::Position, 1, glm::vec3(end), duration);
}
Tween& Tweens::MoveZ(Transform& transform, float end, float duration) {
    return Of(transform).Add<TransformTween>(transform, Property::Position, 2, glm::vec3(end), duration);
}

Tween& Tweens::LocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration) {
    return Of(transform).Add<RotationTween>(transform, endDegrees, duration);
}

Tween& Tweens::Scale(Transform& transform, const glm::vec3& end, float duration) {
    return Of(transform).Add<TransformTween>(transform, Property::LocalScale, -1, end, duration);
}
Tween& Tweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, glm::vec3(end), duration);
}

Tween& Tweens::Path(Transform& transform, std::vector<glm::vec3> points, float duration) {
    return Of(transform).Add<PathTween>(transform, std::move(points), duration);
}

Tween& Tweens::ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato,
                             float randomness, bool snapping, bool fadeOut) {
    TweenSystem& system = Of(transform);
    return system.Add<ShakeTween>(transform, duration, strength, vibrato, randomness, snapping, fadeOut,
                                  system.GetRandom());
}
Tween& Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                             float randomness, bool snapping, bool fadeOut) {
    return ShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}

Tween& Tweens::Counter(Object& target, std::function<int()> getter, std::function<void(int)> setter, int end,
                       float duration) {
    return To<int>(
        target, std::move(getter), [setter = std::move(setter)](const int& value) { setter(value); }, end,
        duration);
}

Tween& Tweens::DelayedCall(float delay, std::function<void()> call) {
    return Current().Add<CallTween>(nullptr, delay).OnComplete(std::move(call));
}
Tween& Tweens::DelayedCall(Object& owner, float delay, std::function<void()> call) {
    return Current().Add<CallTween>(&owner, delay).OnComplete(std::move(call));
}

int Tweens::Kill(const Object& target, bool complete) {
    return Current().Kill(target, complete);
}
int Tweens::PlayingCount(const Object& target) {
    return Current().PlayingCount(target);
}

Ease Tweens::DefaultEase() {
    return Current().DefaultEase();
}
void Tweens::SetDefaultEase(Ease ease) {
    Current().SetDefaultEase(ease);
}

} // namespace engine
