// A trigger volume that reports a hit every time the avatar (tagged "Player") enters it.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

// Whether it reports is decided by its trigger collider's enabled flag; the component's own flag
// is what a page switches with it.
class Obstacle : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
