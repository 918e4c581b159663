/*
 * Keeps a table of the joints that an animator's pose clips move and writes a blended pose to them
 * on each Apply. Bind builds the table, giving every state a run of channels that link a clip's
 * track to a joint's index. Apply then samples the current state, mixes in the state being faded
 * from, and writes the result to the transforms. The mixed pose stays in m_rotations and
 * m_positions between calls, so an interrupted fade can carry on from what was last shown.
 */
#include "engine/anim/AnimatorPose.h"

#include "engine/anim/Animator.h"
#include "engine/anim/PoseClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

// Returns the existing entry for a path or appends one, so clips that move the same joint share
// one index. The search is linear, but it runs only while binding. Callers keep the index rather
// than a reference, because appending can move the vector's storage.
int AnimatorPose::JointIndex(const std::string& path, std::string_view clip) {
    for (std::size_t i = 0; i < m_joints.size(); ++i) {
        if (m_joints[i].path == path) {
            return static_cast<int>(i);
        }
    }
    Joint joint;
    joint.path = path;
    joint.clip = clip;
    m_joints.push_back(std::move(joint));
    return static_cast<int>(m_joints.size()) - 1;
}

// Takes the rest pose from where the joint stands at this moment, so it must run before anything
// has posed that joint. Setting `missing` stops Apply from searching, and reporting, again on
// every call.
void AnimatorPose::Resolve(Joint& joint, const Transform& root) {
    Transform* found = root.Find(joint.path);
    if (found == nullptr) {
        joint.missing = true;
        joint.transform.Reset();
        Log::Error("[Animator] - " + root.GetGameObject().Name() + ": the clip \"" + joint.clip +
                   "\" moves the joint \"" + joint.path + "\", which is not there; it is left alone.");
        return;
    }
    joint.transform = found;
    joint.restRotation = found->LocalRotation();
    joint.restPosition = found->LocalPosition();
}

// Rebuilds everything from the animator's current states and clips; m_states runs parallel to the
// animator's list. Channels lie back to back: if the first state's clip has 3 tracks it owns
// channels 0 to 2, and the next bound state starts at 3.
void AnimatorPose::Bind(const Animator& animator) {
    // The old joints are kept until the end of the bind, as the source of rest poses recorded
    // earlier.
    std::vector<Joint> previous = std::move(m_joints);
    m_joints.clear();
    m_channels.clear();
    m_states.assign(animator.m_states.size(), StateClip{});
    const std::string owner = "[Animator] - " + animator.GetGameObject().Name() + ": ";
    for (std::size_t s = 0; s < animator.m_states.size(); ++s) {
        const AnimatorState& state = animator.m_states[s];
        const auto named = std::find_if(
            animator.m_clips.begin(), animator.m_clips.end(),
            [&](const AssetRef<PoseClip>& clip) { return clip && clip->Name() == state.clip.name; });
        // The state's clip pointer stays null, which Sample reads as the rest pose. An animator
        // with no pose clips at all gets no warning.
        if (named == animator.m_clips.end()) {
            if (!animator.m_clips.empty()) {
                Log::Warning(owner + "no pose clip is named \"" + state.clip.name + "\"; the state \"" +
                             state.name + "\" holds the rest pose.");
            }
            continue;
        }
        const PoseClip& clip = **named;
        StateClip& bound = m_states[s];
        // A plain pointer, so the clip must stay alive until the next Bind.
        bound.clip = &clip;
        bound.firstChannel = static_cast<int>(m_channels.size());
        for (std::size_t t = 0; t < clip.Tracks().size(); ++t) {
            const PoseClip::Track& track = clip.Tracks()[t];
            const int joint = JointIndex(track.path, clip.Name());
            // Set if any clip keys the position. Apply leaves the position of other joints alone,
            // so whatever else places them keeps its effect.
            m_joints[static_cast<std::size_t>(joint)].moves |= !track.positions.empty();
            m_channels.push_back({joint, static_cast<int>(t)});
        }
        bound.channelCount = static_cast<int>(m_channels.size()) - bound.firstChannel;
    }
    const Transform& root = animator.GetGameObject().GetTransform();
    for (Joint& joint : m_joints) {
        const auto kept = std::find_if(previous.begin(), previous.end(),
                                       [&](const Joint& old) { return old.path == joint.path; });
        // A joint bound before keeps the rest pose it had then: it may be posed by now.
        if (kept != previous.end() && (kept->transform || kept->missing)) {
            // `missing` is carried over too, so a rebind does not report the same joint twice.
            joint.transform = kept->transform;
            joint.restRotation = kept->restRotation;
            joint.restPosition = kept->restPosition;
            joint.missing = kept->missing;
        } else {
            Resolve(joint, root);
        }
    }
    // Sized once here so that Apply can fill these buffers without allocating.
    m_rotations.resize(m_joints.size());
    m_positions.resize(m_joints.size());
    m_fromRotations.resize(m_joints.size());
    m_fromPositions.resize(m_joints.size());
    for (std::size_t j = 0; j < m_joints.size(); ++j) {
        m_rotations[j] = m_joints[j].restRotation;
        m_positions[j] = m_joints[j].restPosition;
    }
    // Entries made before the bind count as seen, so the first Apply does not mistake them for a
    // new state interrupting a blend.
    m_seenEntries = animator.StateEntries();
    m_blending = false;
    m_frozen = false;
    m_bound = true;
}

// Begins from the rest pose so that joints this state does not key return to rest instead of
// keeping another state's pose. Time is scaled between the two lengths: with a state length of
// 0.6, a pose clip of 1.2 and a clipTime of 0.3, the clip is sampled at 0.6.
void AnimatorPose::Sample(const Animator& animator, int state, float clipTime,
                          std::vector<glm::quat>& rotations, std::vector<glm::vec3>& positions) const {
    for (std::size_t j = 0; j < m_joints.size(); ++j) {
        rotations[j] = m_joints[j].restRotation;
        positions[j] = m_joints[j].restPosition;
    }
    const StateClip& bound = m_states[static_cast<std::size_t>(state)];
    if (bound.clip == nullptr) {
        return;
    }
    // The pose clip stretches to the state's clip length.
    const float time =
        clipTime / animator.m_states[static_cast<std::size_t>(state)].clip.length * bound.clip->Length();
    for (int c = bound.firstChannel; c < bound.firstChannel + bound.channelCount; ++c) {
        const Channel& channel = m_channels[static_cast<std::size_t>(c)];
        const PoseClip::Track& track = bound.clip->Tracks()[static_cast<std::size_t>(channel.track)];
        const auto j = static_cast<std::size_t>(channel.joint);
        // The factors cannot be swapped, as quaternion products depend on order. An identity
        // sample and a zero offset give exactly the rest pose.
        rotations[j] = m_joints[j].restRotation * PoseClip::SampleRotation(track, time);
        positions[j] = m_joints[j].restPosition + PoseClip::SamplePosition(track, time);
    }
}

void AnimatorPose::Apply(const Animator& animator) {
    if (animator.m_current < 0) {
        return;
    }
    if (!m_bound) {
        Bind(animator);
    }
    if (m_joints.empty()) {
        return;
    }
    const Transform& root = animator.GetGameObject().GetTransform();
    for (Joint& joint : m_joints) {
        // An empty handle on a joint not marked missing means its transform is gone, so the path
        // is looked up again and a new rest pose is taken.
        if (!joint.missing && !joint.transform) {
            Resolve(joint, root);
        }
    }
    if (animator.StateEntries() != m_seenEntries) {
        m_seenEntries = animator.StateEntries();
        // m_blending still describes the previous Apply here, so this must run before it is
        // updated below. If C is entered while A is fading into B, the last A and B mix becomes
        // the pose that C fades from.
        m_frozen = m_blending && animator.m_previous >= 0;
        if (m_frozen) {
            // Must happen before Sample overwrites m_rotations and m_positions with the new
            // state's pose.
            std::copy(m_rotations.begin(), m_rotations.end(), m_fromRotations.begin());
            std::copy(m_positions.begin(), m_positions.end(), m_fromPositions.begin());
        }
    }
    Sample(animator, animator.m_current, animator.ClipTime(), m_rotations, m_positions);
    m_blending = animator.m_previous >= 0;
    if (m_blending) {
        // A frozen source already sits in the from buffers; sampling the previous state would
        // replace it and make the joints jump.
        if (!m_frozen) {
            Sample(animator, animator.m_previous, animator.FadingFromClipTime(), m_fromRotations,
                   m_fromPositions);
        }
        const float weight = animator.FadeWeight();
        // Weight 0 shows the old pose and 1 the new one: at 0.25, a position going from 0 to 0.08
        // lands at 0.02.
        for (std::size_t j = 0; j < m_joints.size(); ++j) {
            m_rotations[j] = math::Slerp(m_fromRotations[j], m_rotations[j], weight);
            m_positions[j] = math::Lerp(m_fromPositions[j], m_positions[j], weight);
        }
    } else {
        m_frozen = false;
    }
    for (std::size_t j = 0; j < m_joints.size(); ++j) {
        // Null for a missing joint, which is skipped while its slot in the buffers remains,
        // keeping the indices aligned.
        if (Transform* transform = m_joints[j].transform.Get()) {
            transform->SetLocalRotation(m_rotations[j]);
            if (m_joints[j].moves) {
                transform->SetLocalPosition(m_positions[j]);
            }
        }
    }
}

} // namespace engine
