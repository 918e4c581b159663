// Opacity, interactivity and raycast blocking shared by a UI element and everything below it.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/UiElement.h"

namespace engine::ui {

// Groups multiply down the tree unless one ignores the groups above it. An element under a group
// that does not block raycasts cannot be hit; one under a group that is not interactable can be
// hit, but its buttons do not click. A disabled group has no effect.
class CanvasGroup final : public UiElement {
public:
    CanvasGroup() : UiElement(Kind::Group) {}

    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);
    bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);

    // Whether the groups above `object`, and its own, let its buttons click.
    static bool AllowsInteraction(const GameObject& object);

    static void Reflect(TypeBuilder<CanvasGroup>& type);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace engine::ui
