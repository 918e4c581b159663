/*
 * Searches a scene object's children by name and converts between screen pixels and a canvas 1280
 * units wide. The searches return pointers to objects the scene holds, with null or an empty list
 * when nothing matches. Both conversions use the factor 1280 / screen width for either axis, so
 * they agree with each other.
 */
#include "ui/SceneObjectUtils.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Zor::Utils {

engine::GameObject* SceneObjectUtils::FindChild(const engine::GameObject& root, std::string_view name) {
    const auto& children = root.GetTransform().Children();
    for (const engine::Transform* child : children) {
        if (child->GetGameObject().Name() == name) {
            return &child->GetGameObject();
        }
    }
    // Starts only after no direct child matched. Each subtree is searched to its bottom before the
    // next, so a deep match under the first child wins over a shallower one under the second.
    // Childless ones are skipped, as their own names were tried above.
    for (const engine::Transform* child : children) {
        if (child->ChildCount() > 0) {
            if (engine::GameObject* found = FindChild(child->GetGameObject(), name)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::vector<engine::GameObject*> SceneObjectUtils::FindChildContainName(const engine::GameObject& root,
                                                                        std::string_view name) {
    std::vector<engine::GameObject*> found;
    for (const engine::Transform* child : root.GetTransform().Children()) {
        // An empty name is contained in any string, so it returns all direct children.
        if (child->GetGameObject().Name().find(name) != std::string::npos) {
            found.push_back(&child->GetGameObject());
        }
    }
    return found;
}

void SceneObjectUtils::FitScreen(engine::GameObject& screen) {
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&screen.GetTransform())) {
        const float width = static_cast<float>(engine::Screen::Width());
        const float height = static_cast<float>(engine::Screen::Height());
        // On a 1920 by 1080 screen the height is 1280 / 1920 * 1080 = 720.
        rect->SetSizeDelta({1280.0f, 1280.0f / width * height});
    }
}

glm::vec3 SceneObjectUtils::InputToWorldPosition(const glm::vec2& inputPosition) {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // Halves go to the even neighbour, as nearbyint does in the default rounding mode.
    const float x = std::nearbyint(inputPosition.x - width * 0.5f);
    // Rounding happens in screen pixels, before the scaling. On 1920 by 1080, the point (1440,
    // 810) lies (480, 270) from the centre and becomes (320, 180, 0).
    const float y = std::nearbyint(inputPosition.y - height * 0.5f);
    return glm::vec3(x, y, 0.0f) * 1280.0f / width;
}

} // namespace Zor::Utils
