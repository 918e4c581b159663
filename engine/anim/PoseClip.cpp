/*
 * Parses pose clips from JSON into per-joint tracks and samples those tracks at a given time. The
 * registered loader reads the file and hands its text to Parse, which passes each joint to
 * ReadTrack, and that passes each channel to ReadKeys; an error gains its place in the document at
 * each level on the way back. Times and values are parallel lists with one value for each time.
 * ReadKeys makes the times rise strictly, and Segment's binary search depends on that order.
 */
#include "engine/anim/PoseClip.h"

#include "engine/core/AssetCache.h"
#include "engine/core/FileText.h"
#include "engine/core/JsonText.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

using nlohmann::json;

// Appends to both lists in step, so they stay equally long. After an error they still hold the
// keys read before it, and the callers then give up the whole clip.
std::optional<std::string> ReadKeys(const json& keys, float length, std::vector<float>& times,
                                    std::vector<glm::vec3>& values) {
    if (!keys.is_array() || keys.empty()) {
        return "expected a list of keys [time, x, y, z]";
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const json& key = keys[i];
        const std::string where = "key " + std::to_string(i) + ": ";
        // The order matters: the shape and size are checked before the numbers, and key[0] to
        // key[3] are read only once all of that holds.
        if (!key.is_array() || key.size() != 4 ||
            !std::all_of(key.begin(), key.end(), [](const json& n) { return IsContentFloat(n); })) {
            return where + "expected [time, x, y, z] in numbers within a float's range";
        }
        const float time = key[0].get<float>();
        // Both ends are allowed, so a clip of length 0.6 can have a key at 0.6 that repeats its
        // first pose and closes a loop.
        if (time < 0.0f || time > length) {
            return where + "its time " + key[0].dump() + " is outside the clip's length";
        }
        if (!times.empty() && time <= times.back()) {
            return where + "its time " + key[0].dump() + " does not come after the key before it";
        }
        times.push_back(time);
        values.emplace_back(key[1].get<float>(), key[2].get<float>(), key[3].get<float>());
    }
    return std::nullopt;
}

// Makes sure that each part between slashes has a name: "Hips/Spine" passes, while "/Hips",
// "Hips/" and "Hips//Spine" do not. Whether such a joint exists is not known at this point.
bool IsJointPath(const std::string& path) {
    return !path.empty() && path.front() != '/' && path.back() != '/' && path.find("//") == std::string::npos;
}

std::optional<std::string> ReadTrack(const std::string& path, const json& channels, float length,
                                     PoseClip::Track& track) {
    if (!IsJointPath(path)) {
        return "\"" + path + "\" is not a joint path like \"Hips/Spine\"";
    }
    const std::string where = "\"joints\".\"" + path + "\": ";
    if (!channels.is_object() || channels.empty()) {
        return where + "expected {\"rotation\": [...], \"position\": [...]}";
    }
    track.path = path;
    // Either channel may be left out, but not both, since an empty object was refused above. A
    // channel left out keeps empty lists, which the samplers check for.
    for (const auto& [name, keys] : channels.items()) {
        std::optional<std::string> error;
        if (name == "rotation") {
            std::vector<glm::vec3> degrees;
            error = ReadKeys(keys, length, track.rotationTimes, degrees);
            for (const glm::vec3& euler : degrees) {
                // Converted once at load, so that sampling blends quaternions and never Euler
                // angles. After a failed ReadKeys this converts the keys read so far, which are
                // dropped with the track.
                track.rotations.push_back(math::FromEuler(euler));
            }
        } else if (name == "position") {
            error = ReadKeys(keys, length, track.positionTimes, track.positions);
        } else {
            error = "unknown key (a joint has \"rotation\" and \"position\")";
        }
        if (error) {
            return where + "\"" + name + "\": " + *error;
        }
    }
    return std::nullopt;
}

// The index of the key at or before `time`, and how far `time` is towards the next one.
std::size_t Segment(const std::vector<float>& times, float time, float& fraction) {
    // Finds the first key strictly later than `time`, so a time exactly on a key starts that key's
    // segment with fraction 0. With keys at 0, 0.3 and 0.6, time 0.45 finds 0.6, giving index 1
    // and fraction 0.15 / 0.3 = 0.5.
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    // Outside the keys the nearest one holds. The samplers rule out empty lists beforehand, as
    // index 0 would then have no key behind it.
    if (next == times.begin() || next == times.end()) {
        fraction = 0.0f;
        return next == times.begin() ? 0 : times.size() - 1;
    }
    // Here there is a key on both sides, with times[at] <= time < times[at + 1], so the divisor is
    // above 0.
    const auto at = static_cast<std::size_t>(next - times.begin()) - 1;
    fraction = (time - times[at]) / (times[at + 1] - times[at]);
    return at;
}

std::shared_ptr<PoseClip> LoadPoseClip(const AssetRequest& request, std::string& error) {
    const std::filesystem::path file = request.File("animations", ".json");
    FileText read = ReadFileText(file, kContentFileCap);
    if (!read.Ok()) {
        error = file.string() + ": " + read.problem;
        return nullptr;
    }
    std::shared_ptr<PoseClip> clip = PoseClip::Parse(read.text, error);
    if (!clip) {
        // A message that starts with "at line " reads on from the file name after a space; others
        // are set off by a colon.
        error = file.string() + (error.rfind("at line ", 0) == 0 ? " " : ": ") + error;
    }
    return clip;
}
ENGINE_REGISTER_ASSET_LOADER(PoseClip, "PoseClip", LoadPoseClip);

} // namespace

std::shared_ptr<PoseClip> PoseClip::Parse(std::string_view text, std::string& error) {
    json document;
    if (auto problem = ParseJsonText(text, document)) {
        error = *problem;
        return nullptr;
    }
    if (!document.is_object()) {
        error = "expected an object with \"length\" and \"joints\"";
        return nullptr;
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "length" && key != "joints") {
            error = "unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    const auto length = document.find("length");
    if (length == document.end() || !IsContentFloat(*length) || length->get<double>() <= 0.0) {
        error = "\"length\": expected a number of seconds above 0";
        return nullptr;
    }
    const auto joints = document.find("joints");
    if (joints == document.end() || !joints->is_object()) {
        error = "\"joints\": expected an object of joint paths";
        return nullptr;
    }
    auto clip = std::make_shared<PoseClip>();
    clip->m_length = length->get<float>();
    // nlohmann::json keeps object keys sorted, so tracks come out in path order rather than file
    // order, with "Hips" ahead of "Hips/LegL". An empty object gives a clip without tracks.
    for (const auto& [path, channels] : joints->items()) {
        Track track;
        if (auto problem = ReadTrack(path, channels, clip->m_length, track)) {
            error = *problem;
            return nullptr;
        }
        clip->m_tracks.push_back(std::move(track));
    }
    return clip;
}

// "hero/Run" gives "Run", and a path without a slash is returned whole. The view points into the
// string Path() refers to and must not outlive it.
std::string_view PoseClip::Name() const {
    const std::string& path = Path();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

glm::quat PoseClip::SampleRotation(const Track& track, float time) {
    if (track.rotations.empty()) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    float fraction = 0.0f;
    const std::size_t at = Segment(track.rotationTimes, time, fraction);
    // Besides saving a blend, this keeps at + 1 within the list: Segment gives fraction 0 whenever
    // it returns the last key.
    if (fraction <= 0.0f) {
        return track.rotations[at];
    }
    return math::Slerp(track.rotations[at], track.rotations[at + 1], fraction);
}

// Works like SampleRotation on the position keys. With offsets of 0 at time 0 and 0.08 at 0.15,
// time 0.075 gives fraction 0.5 and an offset of 0.04.
glm::vec3 PoseClip::SamplePosition(const Track& track, float time) {
    if (track.positions.empty()) {
        return glm::vec3(0.0f);
    }
    float fraction = 0.0f;
    const std::size_t at = Segment(track.positionTimes, time, fraction);
    if (fraction <= 0.0f) {
        return track.positions[at];
    }
    return math::Lerp(track.positions[at], track.positions[at + 1], fraction);
}

} // namespace engine
