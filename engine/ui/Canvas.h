// The root of a screen of UI: fits its rectangle to the screen, scaled from a reference
// resolution, and keeps the draw list of everything below it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/input/InputBackend.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace engine::ui {

// The canvas sits on a rectangle; its world units are screen pixels: it is placed at the screen's
// middle and scaled by the scale factor, so that its size in its own units is the screen's size
// divided by the factor. The factor blends, in log space, the screen's width against the
// reference width (MatchWidthOrHeight 0) and its height against the reference height (1). Its
// parents, if any, should leave world space as it is.
class Canvas final : public Component {
public:
    const glm::vec2& ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(const glm::vec2& resolution);
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    // Canvases draw from the lowest order up and are hit from the highest down.
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);

    float ScaleFactor() const { return m_scaleFactor; }
    RectTransform* Rect() const;

    // Fits the canvas to `screen` and brings the draw list up to date; true when the list changed.
    bool Prepare(const ScreenInfo& screen);
    const DrawList& GetDrawList() const { return m_drawList; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Canvas>& type);

private:
    void Fit(RectTransform& rect, const ScreenInfo& screen);

    glm::vec2 m_referenceResolution{1080.0f, 1920.0f};
    float m_matchWidthOrHeight = 0.0f;
    int m_sortingOrder = 0;

    float m_scaleFactor = 1.0f;
    ScreenInfo m_fittedScreen;
    bool m_fitted = false;
    bool m_reportedPlain = false;
    DrawList m_drawList;
};

} // namespace engine::ui
