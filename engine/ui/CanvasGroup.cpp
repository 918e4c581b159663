/*
 * Holds settings that DrawList folds into its items and that buttons ask about before a click. The
 * setters call NoteChange only when a value really differs, so setting the same value every frame
 * signals nothing.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup");

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Field("Alpha", &CanvasGroup::m_alpha)
        .Field("Interactable", &CanvasGroup::m_interactable)
        .Field("BlocksRaycasts", &CanvasGroup::m_blocksRaycasts)
        .Field("IgnoreParentGroups", &CanvasGroup::m_ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha) {
    if (alpha != m_alpha) {
        m_alpha = alpha;
        NoteChange();
    }
}

void CanvasGroup::SetInteractable(bool interactable) {
    if (interactable != m_interactable) {
        m_interactable = interactable;
        NoteChange();
    }
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
    if (blocks != m_blocksRaycasts) {
        m_blocksRaycasts = blocks;
        NoteChange();
    }
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (ignore != m_ignoreParentGroups) {
        m_ignoreParentGroups = ignore;
        NoteChange();
    }
}

// Walks from the object up to the root, and the nearest enabled group that settles the matter
// decides. With no such group the answer is yes.
bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group == nullptr || !group->Enabled()) {
                continue;
            }
            // Tested before the ignore flag, so a group that ignores its parents can still refuse
            // for itself.
            if (!group->m_interactable) {
                return false;
            }
            // Groups further up have no say, even if they are not interactable.
            if (group->m_ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

} // namespace engine::ui
