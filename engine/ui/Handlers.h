// Operations of component types that content can name, such as the handler a button calls.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::ui {

class Handlers {
public:
    struct Entry {
        std::string name;
        // The component as the registered type, or null.
        void* (*match)(Component&);
        void (*call)(void* component);
    };

    static Handlers& Instance();

    // Registers `Method`, an operation of T that takes nothing, under `name`.
    template <class T, void (T::*Method)()>
    static bool Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        Instance().m_entries.push_back(
            {std::move(name), [](Component& component) -> void* { return dynamic_cast<T*>(&component); },
             [](void* component) { (static_cast<T*>(component)->*Method)(); }});
        return true;
    }

    // Calls the handler of that name on the first component of `object` that has one; false when
    // none has.
    bool Invoke(GameObject& object, std::string_view name) const;
    bool Has(const GameObject& object, std::string_view name) const;

private:
    const Entry* Find(Component& component, std::string_view name, void*& typed) const;

    std::vector<Entry> m_entries;
};

} // namespace engine::ui

// Registers T::METHOD as a handler that content names "METHOD".
#define ENGINE_UI_HANDLER(T, METHOD)                                                                         \
    static const bool ENGINE_CONCAT(g_uiHandler_, __COUNTER__) =                                             \
        ::engine::ui::Handlers::Register<T, &T::METHOD>(#METHOD)
