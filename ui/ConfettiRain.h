// Confetti that keeps falling over a window while it is shown: each piece drops at its own speed,
// sways and turns, and comes back in at the top once it has left at the bottom.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

#include <vector>

// The pieces are the children's rectangle transforms, placed in content across the top; the
// object's own rectangle is the area they fall through. Each turn of the rain starts from where
// content put the pieces.
class ConfettiRain : public engine::Component {
public:
    // Canvas units a second.
    float m_fallSpeed = 520.0f;
    float m_sway = 40.0f;
    // Degrees a second.
    float m_spin = 260.0f;

    void OnEnable() override;
    void OnUpdate() override;

    static void Reflect(engine::TypeBuilder<ConfettiRain>& type);

private:
    struct Piece {
        glm::vec2 start{0.0f};
        float speed = 1.0f;
        float phase = 0.0f;
    };

    std::vector<Piece> m_pieces;
    float m_time = 0.0f;
};
