// Weak handle to an engine object: reads as missing once the object has been destroyed.
#pragma once

#include "engine/core/Checks.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object != nullptr) {
            m_anchor = static_cast<const Object*>(object)->Anchor();
        }
    }
    Handle(T& object) : Handle(&object) {}
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return m_anchor && m_anchor->object ? static_cast<T*>(m_anchor->object) : nullptr; }
    // Dereferencing a handle whose object is missing stops a debug build with the type's name.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    // True when the handle was given an object, whether or not that object still lives.
    bool WasSet() const { return m_anchor != nullptr; }
    void Reset() { m_anchor.reset(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* Checked() const {
        T* object = Get();
        ENGINE_CHECK(object != nullptr,
                     "[Handle] - Handle<" + TypeNameOf<T>() + "> was dereferenced, but " +
                         (WasSet() ? "its object has been destroyed." : "it was never set."));
        return object;
    }

    std::shared_ptr<detail::Anchor> m_anchor;
};

// A handle of a derived type, or an empty one when the object is of another type.
template <class T, class U>
Handle<T> HandleCast(const Handle<U>& handle) {
    return Handle<T>(dynamic_cast<T*>(handle.Get()));
}

} // namespace engine
