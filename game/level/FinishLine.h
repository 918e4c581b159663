// A trigger volume that reports the end of a runner level the first time the avatar enters it.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

class FinishLine : public engine::Component {
public:
    bool IsTriggered() const { return m_isTrigger; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool m_isTrigger = false;
};
