// The live components of one type (enabled, on an object active in the hierarchy), gathered from
// the world's type index into a list the caller keeps between frames.
#pragma once

#include "engine/core/World.h"

#include <vector>

namespace engine {

template <class T>
void CollectLive(const World& world, std::vector<T*>& out) {
    out.clear();
    for (T* component : world.Each<T>(ComponentFilter::ActiveAndEnabled)) {
        out.push_back(component);
    }
}

} // namespace engine
