/*
 * Keeps one process-wide list of handlers, which Add extends after asking Find whether the pair of
 * type and name is taken; Find scans it linearly and returns null when nothing matches.
 */
#include "engine/anim/AnimationEvent.h"

#include "engine/core/Log.h"

#include <vector>

namespace engine {

namespace {
struct Entry {
    std::type_index type;
    std::string name;
    AnimationEventHandler handler;
};

// A local static is constructed on first use, so handlers registered by static initialisers in
// other source files find the list ready.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

bool AnimationEventHandlers::Add(std::type_index type, std::string name, AnimationEventHandler handler) {
    if (Find(type, name) != nullptr) {
        Log::Error("[Animator] - The animation event handler \"" + name + "\" is registered twice.");
        return false;
    }
    Entries().push_back({type, std::move(name), handler});
    return true;
}

AnimationEventHandler AnimationEventHandlers::Find(std::type_index type, std::string_view name) {
    for (const Entry& entry : Entries()) {
        if (entry.type == type && entry.name == name) {
            return entry.handler;
        }
    }
    return nullptr;
}

} // namespace engine
