// A viewpoint the main camera can take: placed by its own object, or following a target at an
// offset and looking at a target. The live one is chosen by priority (see CameraDirector).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace engine {

// Where a camera stands, which way it looks, and how wide.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;

    // Straight-line position, shortest-way rotation, linear field of view.
    static CameraPose Lerp(const CameraPose& from, const CameraPose& to, float t);
    // Swings round `pivot` instead: the distance to it changes linearly and the direction from it
    // turns the shortest way, while the view keeps the pivot where the start shows it and moves it
    // to where the end shows it, so a blend keeps the pivot in sight the whole way. Falls back to
    // Lerp when either end sits on the pivot or the two directions are opposite.
    static CameraPose Orbit(const CameraPose& from, const CameraPose& to, const glm::vec3& pivot, float t);
};

class VirtualCamera final : public Component {
public:
    // Of the live virtual cameras the highest priority wins; on a tie, the one enabled last.
    int Priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }
    // With a follow target the camera stands at the target's position plus FollowOffset (world
    // axes); without one it stands where its own object is.
    Transform* Follow() const { return m_follow.Get(); }
    void SetFollow(Transform* target) { m_follow = target; }
    const glm::vec3& FollowOffset() const { return m_followOffset; }
    void SetFollowOffset(const glm::vec3& offset) { m_followOffset = offset; }
    // With a look-at target it faces the target's position plus LookAtOffset; without one it keeps
    // its own object's rotation.
    Transform* LookAt() const { return m_lookAt.Get(); }
    void SetLookAt(Transform* target) { m_lookAt = target; }
    const glm::vec3& LookAtOffset() const { return m_lookAtOffset; }
    void SetLookAtOffset(const glm::vec3& offset) { m_lookAtOffset = offset; }
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }

    // The pose it asks of the camera this frame.
    CameraPose Pose() const;
    // The point it looks at, when it has a look-at target.
    std::optional<glm::vec3> Focus() const;
    // The point a blend to this camera swings round: the look-at target's position plus
    // BlendPivotOffset when BlendAroundTarget is set (a camera that looks past its target, so
    // that the target sits off the middle of the picture), else the focus.
    std::optional<glm::vec3> BlendPivot() const;
    // Rises every time a virtual camera is enabled; breaks priority ties.
    long long EnabledOrder() const { return m_enabledOrder; }

    void OnEnable() override;

    static void Reflect(TypeBuilder<VirtualCamera>& t);

private:
    int m_priority = 10;
    Handle<Transform> m_follow;
    glm::vec3 m_followOffset{0.0f};
    Handle<Transform> m_lookAt;
    glm::vec3 m_lookAtOffset{0.0f};
    float m_fieldOfView = 60.0f;
    bool m_blendAroundTarget = false;
    glm::vec3 m_blendPivotOffset{0.0f};
    long long m_enabledOrder = 0;
};

} // namespace engine
