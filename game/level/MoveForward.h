// Slides a transform along a fixed direction at a constant speed once it is told to start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

// In a game scene it moves only while the game is played, so a mover stands where the template puts
// it however long the start screen is up (and stops at a win or a loss); in a scene without a game
// manager it moves from the start. With UseWorldDirection the direction is world +z (or -z with
// UseNegativeDirection); without, the moved object's own forward direction.
class MoveForward : public engine::Component {
public:
    bool StartMove = false;
    float Speed = 5.0f;
    float SpeedRatio = 1.0f;
    bool UseWorldDirection = true;
    bool UseNegativeDirection = false;
    // The transform to move; its own when left empty.
    engine::Handle<engine::Transform> m_objectTransform;

    float GetSpeed() const { return SpeedRatio * Speed; }

    void OnCreate() override;
    void OnUpdate() override;

    static void Reflect(engine::TypeBuilder<MoveForward>& t);
};
