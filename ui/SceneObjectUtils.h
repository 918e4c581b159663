// Finding children of a scene object by name, and fitting and placing things by the screen's size.
#pragma once

#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace Zor::Utils {

class SceneObjectUtils {
public:
    // At each level the direct children are tried by exact name before any of their descendants,
    // whose subtrees are then searched one after another in child order; the root never matches.
    static engine::GameObject* FindChild(const engine::GameObject& root, std::string_view name);
    template <class T>
    static T* GetChildComponent(const engine::GameObject& root, std::string_view name) {
        engine::GameObject* child = FindChild(root, name);
        return child != nullptr ? child->GetComponent<T>() : nullptr;
    }
    // The direct children, in order, whose names contain `name`.
    static std::vector<engine::GameObject*> FindChildContainName(const engine::GameObject& root,
                                                                 std::string_view name);
    // Sizes the object's rectangle 1280 units wide with the screen's aspect; an object without a
    // rectangle is left alone.
    static void FitScreen(engine::GameObject& screen);
    // A pointer position as a point of a 1280-unit-wide canvas centred on the screen.
    static glm::vec3 InputToWorldPosition(const glm::vec2& inputPosition);
};

} // namespace Zor::Utils
