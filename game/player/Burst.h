// A burst of pieces flung out from the object's centre when it turns on: they fly, fall, tumble
// and shrink away. The pieces are the object's children; where each rests gives its direction.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

#include <vector>

// Every time the object becomes active the burst plays from the start; once played, the pieces
// stay hidden (scale 0) until the next time. A swelling burst (a puff of dust) grows its pieces to
// full size half-way and shrinks them after; a plain one shrinks them from the start.
class Burst : public engine::Component {
public:
    float m_duration = 0.9f;
    // World units a second, outward.
    float m_speed = 5.0f;
    float m_gravity = -12.0f;
    // Degrees a second each piece tumbles.
    float m_spin = 540.0f;
    bool m_swell = false;

    void OnEnable() override;
    void OnUpdate() override;

    static void Reflect(engine::TypeBuilder<Burst>& t);

private:
    struct Piece {
        glm::vec3 rest{0.0f};
        glm::vec3 scale{1.0f};
    };
    void Place(float time);

    std::vector<Piece> m_pieces;
    float m_time = 0.0f;
};
