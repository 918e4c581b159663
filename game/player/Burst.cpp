/*
 * Throws an object's children outward each time it is enabled and scales them to nothing by the
 * end of the duration. OnEnable restarts the clock, OnUpdate advances it, and Place works out each
 * child from its recorded rest pose and the elapsed time alone.
 */
#include "game/player/Burst.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Burst, "Burst");

void Burst::Reflect(engine::TypeBuilder<Burst>& t) {
    t.Field(ENGINE_FIELD(m_duration))
        .Field(ENGINE_FIELD(m_speed))
        .Field(ENGINE_FIELD(m_gravity))
        .Field(ENGINE_FIELD(m_spin))
        .Field(ENGINE_FIELD(m_swell));
}

void Burst::OnEnable() {
    const auto& children = GetTransform().Children();
    // Recorded again only when the child count changes, because Place overwrites the children; a
    // later enable would otherwise take moved, shrunken pieces as the rest pose.
    if (m_pieces.size() != children.size()) {
        m_pieces.clear();
        for (const engine::Transform* child : children) {
            m_pieces.push_back({child->LocalPosition(), child->LocalScale()});
        }
    }
    m_time = 0.0f;
    Place(0.0f);
}

void Burst::OnUpdate() {
    if (m_time > m_duration) {
        return;
    }
    m_time += engine::Time::DeltaTime();
    // The clamp makes the last placement land on the full duration, where the size is 0.
    Place(std::min(m_time, m_duration));
}

void Burst::Place(float time) {
    const auto& children = GetTransform().Children();
    const float along = m_duration > 0.0f ? time / m_duration : 1.0f;
    // Swelling goes 0, 1, 0 at the start, middle and end; otherwise the size falls evenly from 1
    // to 0.
    const float size = m_swell ? 4.0f * along * (1.0f - along) : 1.0f - along;
    for (std::size_t i = 0; i < children.size() && i < m_pieces.size(); ++i) {
        const Piece& piece = m_pieces[i];
        const float reach = glm::length(piece.rest);
        // A piece resting at the centre has no direction of its own and goes straight up, which
        // also avoids dividing by zero.
        const glm::vec3 out = reach > 0.0f ? piece.rest / reach : glm::vec3(0.0f, 1.0f, 0.0f);
        glm::vec3 at = piece.rest * 0.3f + out * (m_speed * time);
        at.y += 0.5f * m_gravity * time * time;
        engine::Transform& transform = *children[i];
        transform.SetLocalPosition(at);
        transform.SetLocalScale(piece.scale * std::max(size, 0.0f));
        const float turn = m_spin * time * (i % 2 == 0 ? 1.0f : -1.0f);
        transform.SetLocalEulerAngles({turn, turn * 0.6f, 0.0f});
    }
}
