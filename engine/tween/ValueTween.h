// The tween kind for a value reached through a getter and a setter given as std::function.
#pragma once

#include "engine/core/Color.h"

#include <glm/glm.hpp>

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine::detail {

inline float Interpolate(float a, float b, float e) {
    return a + (b - a) * e;
}
template <int N>
glm::vec<N, float, glm::defaultp> Interpolate(const glm::vec<N, float, glm::defaultp>& a,
                                              const glm::vec<N, float, glm::defaultp>& b, float e) {
    return a + (b - a) * e;
}
inline Color Interpolate(const Color& a, const Color& b, float e) {
    return Color::Lerp(a, b, e);
}

// The tween system holds these behind one pointer, so that every value type shares one kind.
class ValueAccess {
public:
    virtual ~ValueAccess() = default;
    // Reads the start value.
    virtual void Begin() = 0;
    // Shows the value at eased progress `e`: 0 is the start value, 1 exactly the end value.
    virtual void Apply(float e) = 0;
};

// Floats, vectors, colours and whole numbers. A whole number is rounded to the nearest integer and
// only written when it changes.
template <class V>
class ValueAccessFor final : public ValueAccess {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(const V&)>;

    ValueAccessFor(Getter getter, Setter setter, V end)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end) {}

    void Begin() override { m_start = m_getter(); }

    void Apply(float e) override {
        if constexpr (std::is_integral_v<V>) {
            V value = m_end;
            if (e == 0.0f) {
                value = m_start;
            } else if (e != 1.0f) {
                const double exact = static_cast<double>(m_start) +
                                     (static_cast<double>(m_end) - m_start) * static_cast<double>(e);
                value = static_cast<V>(std::nearbyint(exact));
            }
            if (m_shown && value == m_last) {
                return;
            }
            m_shown = true;
            m_last = value;
            m_setter(value);
        } else {
            m_setter(e == 1.0f ? m_end : e == 0.0f ? m_start : Interpolate(m_start, m_end, e));
        }
    }

private:
    Getter m_getter;
    Setter m_setter;
    V m_start{};
    V m_end;
    V m_last{};
    bool m_shown = false;
};

} // namespace engine::detail
