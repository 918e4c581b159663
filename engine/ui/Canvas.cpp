/*
 * Keeps a canvas rectangle matched to the screen and its draw list current. OnEnable registers the
 * canvas with the UiSystem and fits it; after that Prepare refits when the screen or a fitting
 * setting has changed, and only then updates the draw list, which depends on the fitted transform.
 * The setters for fitting just clear m_fitted, so their effect waits for the next Prepare.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(Canvas, "Canvas");

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("ReferenceResolution", &Canvas::m_referenceResolution)
        .Field("MatchWidthOrHeight", &Canvas::m_matchWidthOrHeight)
        .Field("SortingOrder", &Canvas::m_sortingOrder);
}

void Canvas::SetReferenceResolution(const glm::vec2& resolution) {
    m_referenceResolution = resolution;
    m_fitted = false;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    m_matchWidthOrHeight = match;
    m_fitted = false;
}

void Canvas::SetSortingOrder(int order) {
    m_sortingOrder = order;
    // A disabled canvas is not registered, so it needs no sorting; OnEnable adds it later with the
    // new order.
    if (IsActiveAndEnabled()) {
        GetGameObject().GetWorld().GetSystem<UiSystem>().SortCanvases();
    }
}

RectTransform* Canvas::Rect() const {
    Transform& transform = GetTransform();
    // Compares the exact type, so a class derived from RectTransform would give null as well.
    return typeid(transform) == typeid(RectTransform) ? static_cast<RectTransform*>(&transform) : nullptr;
}

void Canvas::OnEnable() {
    m_drawList.Invalidate();
    UiSystem& system = GetGameObject().GetWorld().GetSystem<UiSystem>();
    system.AddCanvas(*this);
    // Fitted at once, so that what is made under it before the next frame is placed on the screen.
    if (RectTransform* rect = Rect()) {
        Fit(*rect, system.Screen());
    }
}

void Canvas::OnDisable() {
    if (auto* system = GetGameObject().GetWorld().FindSystem<UiSystem>()) {
        system->RemoveCanvas(*this);
    }
}

bool Canvas::Prepare(const ScreenInfo& screen) {
    RectTransform* rect = Rect();
    if (rect == nullptr) {
        if (!m_reportedPlain) {
            m_reportedPlain = true;
            Log::Error("[Canvas] - \"" + GetGameObject().Name() +
                       "\" needs a RectTransform to lay out a screen.");
        }
        return false;
    }
    if (!m_fitted || screen != m_fittedScreen) {
        Fit(*rect, screen);
    }
    return m_drawList.Update(*rect);
}

void Canvas::Fit(RectTransform& rect, const ScreenInfo& screen) {
    // Set before the size check: with an unusable size, such as a width of 0, the old scale and
    // rectangle stay, and no new attempt is made until the screen or a setting changes.
    m_fitted = true;
    m_fittedScreen = screen;
    const glm::vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
    const glm::vec2 reference = m_referenceResolution;
    // Written as a negated test so that a NaN also returns.
    if (!(size.x > 0.0f && size.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) {
        return;
    }
    // std::clamp lets a NaN through, hence the check before it.
    const float match =
        std::isfinite(m_matchWidthOrHeight) ? std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    const float logWidth = std::log2(size.x / reference.x);
    const float logHeight = std::log2(size.y / reference.y);
    // For a 2160 x 1920 screen and a 1080 x 1920 reference the logs are 1 and 0: match 0 gives a
    // factor of 2, match 1 gives 1, and 0.5 gives about 1.41. At factor 2 the canvas measures 1080
    // x 960 of its own units.
    m_scaleFactor = std::exp2(logWidth + (logHeight - logWidth) * match);
    rect.SetPivot(glm::vec2(0.5f));
    rect.SetAnchorMin(glm::vec2(0.5f));
    rect.SetAnchorMax(glm::vec2(0.5f));
    rect.SetSizeDelta(size / m_scaleFactor);
    rect.SetLocalScale(glm::vec3(m_scaleFactor, m_scaleFactor, 1.0f));
    rect.SetPosition(glm::vec3(size * 0.5f, rect.Position().z));
}

} // namespace engine::ui
