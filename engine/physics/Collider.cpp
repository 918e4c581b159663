/*
 * Enabling a collider adds it to its world's physics; disabling takes it out.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Collider::OnEnable() {
    GetGameObject().GetWorld().GetSystem<PhysicsSystem>().Add(*this);
}

void Collider::OnDisable() {
    // Without a physics system there is no body to remove.
    if (auto* physics = GetGameObject().GetWorld().FindSystem<PhysicsSystem>()) {
        physics->Remove(*this);
    }
}

} // namespace engine
