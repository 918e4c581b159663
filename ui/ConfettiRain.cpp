/*
 * Moves each child as a function of the time since the component was enabled, rather than step by
 * step. OnEnable records the children's starting places and gives each a speed and a phase, and
 * OnUpdate computes position and rotation from those and m_time. The two lists are matched by
 * index, so the order of the children matters.
 */
#include "ui/ConfettiRain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(ConfettiRain, "ConfettiRain");

void ConfettiRain::Reflect(engine::TypeBuilder<ConfettiRain>& type) {
    type.Field(ENGINE_FIELD(m_fallSpeed)).Field(ENGINE_FIELD(m_sway)).Field(ENGINE_FIELD(m_spin));
}

void ConfettiRain::OnEnable() {
    const auto& children = GetTransform().Children();
    // Starts are recorded again only when the number of children changes. On an ordinary re-enable
    // the children stand somewhere in mid-fall, and recording them then would lose their places at
    // the top.
    if (m_pieces.size() != children.size()) {
        m_pieces.clear();
        for (std::size_t i = 0; i < children.size(); ++i) {
            const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(children[i]);
            // Speeds and phases spread by a fixed pattern, so neighbours never move together.
            const auto k = static_cast<float>((i * 7) % 11);
            // The factor k runs from 0 to 10, which gives speeds from 0.7 to 1.3; children 0, 1
            // and 2 get 0.7, 1.12 and 0.88. A child without a rectangle still gets an entry, which
            // keeps the indices aligned.
            m_pieces.push_back({rect != nullptr ? rect->AnchoredPosition() : glm::vec2(0.0f),
                                0.7f + 0.06f * k, 0.57f * static_cast<float>(i)});
        }
    }
    m_time = 0.0f;
}

void ConfettiRain::OnUpdate() {
    const auto* area = dynamic_cast<const engine::ui::RectTransform*>(&GetTransform());
    const float height = area != nullptr ? std::max(area->Size().y, 1.0f) : 1920.0f;
    m_time += engine::Time::DeltaTime();
    const auto& children = GetTransform().Children();
    for (std::size_t i = 0; i < children.size() && i < m_pieces.size(); ++i) {
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(children[i]);
        if (rect == nullptr) {
            continue;
        }
        const Piece& piece = m_pieces[i];
        // The remainder sends a piece back to its start height after it has fallen the area's
        // height plus 200. With a height of 1920 and a speed of 1.12 at the default fall speed, it
        // drops 582.4 units a second and wraps at 2120, about every 3.6 s.
        const float fallen = std::fmod(m_fallSpeed * piece.speed * m_time, height + 200.0f);
        const float swing = engine::math::Sinf(m_time * 2.4f * piece.speed + piece.phase);
        // The offsets are added to the recorded start and not to the current position, so errors
        // do not build up from frame to frame.
        rect->SetAnchoredPosition({piece.start.x + m_sway * swing, piece.start.y - fallen});
        rect->SetLocalEulerAngles({0.0f, 55.0f * swing, m_spin * piece.speed * m_time + 40.0f * piece.phase});
    }
}
