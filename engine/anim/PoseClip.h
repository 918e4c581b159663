// A keyframed clip of joint poses (local rotations, and positions where a joint moves), read from
// content/animations/PATH.json and sampled by the animator at its state's time.
#pragma once

#include "engine/core/Asset.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Keys hold a joint's pose relative to its rest pose (the local placement the scene gives it):
// a rotation applied after the rest rotation, and an offset added to the rest position. Between
// keys the pose is interpolated (slerp for rotations); before the first key and after the last
// it holds the nearest one.
//
// File form (times in seconds, angles in degrees as [x, y, z] Euler angles, z then x then y):
//   {"length": 0.6,
//    "joints": {"Hips":      {"position": [[0, 0, 0, 0], [0.15, 0, 0.08, 0], [0.3, 0, 0, 0]],
//                             "rotation": [[0, 5, 0, 0]]},
//               "Hips/LegL": {"rotation": [[0, 30, 0, 0], [0.3, -30, 0, 0], [0.6, 30, 0, 0]]}}}
// Each key is [time, x, y, z]; times rise within [0, length]; paths name joints below the
// animator's object. Adjacent rotation keys must be less than 180 degrees apart.
class PoseClip final : public Asset {
public:
    struct Track {
        std::string path;
        std::vector<float> rotationTimes;
        std::vector<glm::quat> rotations;
        std::vector<float> positionTimes;
        std::vector<glm::vec3> positions;
    };

    // The clip described by `text`, or null with `error` saying where and why it is wrong.
    static std::shared_ptr<PoseClip> Parse(std::string_view text, std::string& error);

    // The state whose clip has this name plays it: the file's name without its folder.
    std::string_view Name() const;
    float Length() const { return m_length; }
    const std::vector<Track>& Tracks() const { return m_tracks; }

    // The track's rotation and position offset at `time` seconds; identity and zero where the
    // track has no keys of that kind.
    static glm::quat SampleRotation(const Track& track, float time);
    static glm::vec3 SamplePosition(const Track& track, float time);

private:
    float m_length = 1.0f;
    std::vector<Track> m_tracks;
};

} // namespace engine
