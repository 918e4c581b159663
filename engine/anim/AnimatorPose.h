// Poses an animator's joints from the pose clips of its states, blending across a state fade.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;
class PoseClip;

// Binds lazily, on the first Apply after Invalidate: each state finds the pose clip named like its
// clip, and every joint path those clips name is looked up once under the animator's object, its
// local placement then taken as the joint's rest pose. Joints are held by weak handles; one that
// is destroyed is looked up again once by its path. A path that leads nowhere is reported once,
// naming the clip, and that joint is left alone. A state without a pose clip holds the rest pose.
// Apply allocates nothing and walks no tree once bound.
class AnimatorPose {
public:
    void Invalidate() { m_bound = false; }
    // Writes the pose of the animator's current state (crossfaded with the state it fades from)
    // to the joints.
    void Apply(const Animator& animator);
    int JointCount() const { return static_cast<int>(m_joints.size()); }

private:
    struct Joint {
        std::string path;
        Handle<Transform> transform;
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restPosition{0.0f};
        bool moves = false; // some clip keys its position
        bool missing = false;
        std::string clip; // the first clip that names it, for the report when it is missing
    };
    struct Channel {
        int joint;
        int track;
    };
    struct StateClip {
        const PoseClip* clip = nullptr;
        int firstChannel = 0;
        int channelCount = 0;
    };

    void Bind(const Animator& animator);
    int JointIndex(const std::string& path, std::string_view clip);
    // Looks the joint up under `root`; reports it once when it is not there.
    void Resolve(Joint& joint, const Transform& root);
    // Fills the scratch pose with the rest pose, then with state `state` sampled at `clipTime`.
    void Sample(const Animator& animator, int state, float clipTime, std::vector<glm::quat>& rotations,
                std::vector<glm::vec3>& positions) const;

    bool m_bound = false;
    // Entering a state while a blend shows fades from that blend as it stood, so nothing pops.
    long long m_seenEntries = 0;
    bool m_blending = false;
    bool m_frozen = false;
    std::vector<Joint> m_joints;
    std::vector<Channel> m_channels;
    std::vector<StateClip> m_states;
    std::vector<glm::quat> m_rotations;
    std::vector<glm::vec3> m_positions;
    std::vector<glm::quat> m_fromRotations;
    std::vector<glm::vec3> m_fromPositions;
};

} // namespace engine
