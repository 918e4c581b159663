// The components of a type on an object and on the descendants it reaches through objects whose own
// active flags are all on, parents before children.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <vector>

// This reads the objects' own flags rather than their active-in-hierarchy state, so it gives the
// same answer from a creation step, while the world is still bringing a new tree's lower objects
// to life, as it gives later.
template <class T>
void CollectActiveTree(const engine::GameObject& object, std::vector<T*>& found) {
    if (!object.ActiveSelf()) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            found.push_back(typed);
        }
    }
    for (const engine::Transform* child : object.GetTransform().Children()) {
        CollectActiveTree(child->GetGameObject(), found);
    }
}

template <class T>
std::vector<T*> ActiveTree(const engine::GameObject& object) {
    std::vector<T*> found;
    CollectActiveTree(object, found);
    return found;
}
