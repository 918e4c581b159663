// A page of a book or runner level: switches its obstacles and colliders on while it falls, and
// moves out of the stack when its fall starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "game/level/Obstacle.h"

#include <vector>

// The obstacles and colliders are those on the page's own object and its active descendants when
// the page is created; they start switched off.
class BookPage : public engine::Component {
public:
    const std::vector<engine::Handle<Obstacle>>& Obstacles() const { return m_obstacles; }
    const std::vector<engine::Handle<engine::Collider>>& Colliders() const { return m_colliders; }

    // Switches the obstacles, then the colliders.
    void EnableObstacle(bool enable);
    void EnableCollider(bool enable);
    // Local position becomes (x, y + deltaHeight, 0).
    void SetDeltaHeight(float deltaHeight);
    // Switches the obstacles off; the height is not used.
    void OnFallingDownFinish(float deltaHeight);

    void OnCreate() override;

private:
    std::vector<engine::Handle<Obstacle>> m_obstacles;
    std::vector<engine::Handle<engine::Collider>> m_colliders;
};
