// Takes the animation events the avatar model's clips raise; none of them changes anything.
#pragma once

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"

class AnimationEventReceiver : public engine::Component {
public:
    static constexpr const char* LOOP_EVENT_KEY = "Loop";

    void OnAnimationStart(const engine::AnimationEvent& animationEvent);
    void OnAnimationEnd(const engine::AnimationEvent& animationEvent);
};
