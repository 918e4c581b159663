/*
 * Finds operations by name in one shared list of entries and runs them on a game object's
 * components. Invoke and Has both search through Find, taking components in order and, for each,
 * entries in order of registration.
 */
#include "engine/ui/Handlers.h"

namespace engine::ui {

Handlers& Handlers::Instance() {
    // Built on first use, so registrations made by static initialisers in other files find it
    // constructed whatever order they run in.
    static Handlers handlers;
    return handlers;
}

const Handlers::Entry* Handlers::Find(Component& component, std::string_view name, void*& typed) const {
    for (const Entry& entry : m_entries) {
        if (entry.name == name) {
            // Several types may register the same name, so a failed match goes on to the next
            // entry.
            if (void* match = entry.match(component)) {
                typed = match;
                return &entry;
            }
        }
    }
    return nullptr;
}

bool Handlers::Invoke(GameObject& object, std::string_view name) const {
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        void* typed = nullptr;
        if (const Entry* entry = Find(*object.Components()[i], name, typed)) {
            entry->call(typed);
            return true;
        }
    }
    return false;
}

bool Handlers::Has(const GameObject& object, std::string_view name) const {
    for (const auto& component : object.Components()) {
        void* typed = nullptr;
        if (Find(*component, name, typed) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace engine::ui
