// Drives its object's camera from the live virtual camera, blending to each newly live one. Keeps
// its whole state without a window, so game logic and tests can read it headless.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <vector>

namespace engine {

// The live virtual camera is, among the enabled ones on active objects, the one of highest
// priority (on a tie, the one enabled last). When another becomes live the camera blends from
// where it is to the new one over BlendTime seconds of game time along BlendEase; a blend that is
// interrupted starts the next from the pose reached. A blend to a camera that looks at a target
// swings round that target (CameraPose::Orbit), so the target stays in view. The first live camera after the
// director starts is taken at once. With none live the camera stays where it was left.
class CameraDirector final : public Component {
public:
    float BlendTime() const { return m_blendTime; }
    void SetBlendTime(float seconds) { m_blendTime = seconds; }
    Ease BlendEase() const { return m_blendEase; }
    void SetBlendEase(Ease ease) { m_blendEase = ease; }

    VirtualCamera* LiveCamera() const { return m_live.Get(); }
    bool IsBlending() const { return m_blending; }
    // Elapsed share of the blend's time, 0 to 1; 1 when no blend runs.
    float BlendProgress() const;
    // The camera it blends from, while that camera is still live (null for a fixed start pose).
    VirtualCamera* BlendingFrom() const { return m_blending ? m_from.Get() : nullptr; }
    // The pose given to the camera last.
    const CameraPose& CurrentPose() const { return m_pose; }

    // Picks the live camera, advances the blend by `deltaTime` and places the camera.
    void Evaluate(float deltaTime);
    // Jolts the placed camera for `seconds` by up to `strength` world units on each axis, fading
    // out; the pose the director reports stays the unshaken one. A new shake replaces a running one.
    void Shake(float seconds, float strength);
    bool IsShaking() const { return m_shakeLeft > 0.0f; }

    void OnLateUpdate() override;

    static void Reflect(TypeBuilder<CameraDirector>& t);

private:
    VirtualCamera* PickLive();
    void Apply(const CameraPose& pose, float deltaTime);

    float m_blendTime = 2.0f;
    Ease m_blendEase = Ease::InOutSine;

    Handle<VirtualCamera> m_live;
    Handle<VirtualCamera> m_from;
    CameraPose m_fromPose;
    CameraPose m_pose;
    double m_elapsed = 0.0; // summed in double, so that N steps of 1/N s reach a second
    bool m_blending = false;
    bool m_placed = false;
    std::vector<VirtualCamera*> m_candidates;
    float m_shakeTime = 0.0f;
    float m_shakeLeft = 0.0f;
    float m_shakeStrength = 0.0f;
    // Its own sequence, so a shake draws nothing from the game's random source.
    std::uint32_t m_shakeSeed = 0x2545F491u;
};

} // namespace engine
