/*
 * Converts replay text to a map from frame number to events and back, and plays that map one frame
 * per poll. Load reads the file and hands its text to Parse, which stops at the first problem and
 * returns an empty replay with a message naming the place. Playback follows m_next alone: the
 * length is not consulted, and polls past the last event deliver nothing.
 */
#include "engine/input/Replay.h"

#include "engine/core/JsonText.h"
#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

using nlohmann::json;

// The order must match the pointer values of InputEvent::Type: ReadEvent adds the index to
// PointerDown, while EventJson uses the type's value directly as the index.
constexpr const char* kPointerNames[] = {"down", "move", "up"};

// Both bounds are inclusive. A number written as 240.0 is stored as a float and so refused.
bool IsWhole(const json& value, long long low, long long high) {
    if (!value.is_number_integer() && !value.is_number_unsigned()) {
        return false;
    }
    // Compared as unsigned first, since a value beyond the range of long long would turn negative
    // in the conversion below. This needs `high` not to be negative.
    if (value.is_number_unsigned() &&
        value.get<unsigned long long>() > static_cast<unsigned long long>(high)) {
        return false;
    }
    const long long n = value.get<long long>();
    return n >= low && n <= high;
}

bool IsCoordinate(const json& value) {
    return IsContentFloat(value);
}

// Reads one event, or returns what is wrong with it.
std::string ReadEvent(const json& item, InputEvent& event) {
    if (!item.is_array() || item.empty() || !item[0].is_string()) {
        return "an event is a list that starts with its kind";
    }
    const std::string kind = item[0].get<std::string>();
    for (int i = 0; i < 3; ++i) {
        if (kind == kPointerNames[i]) {
            // The size counts the kind itself, so a pointer event has three items and a key event
            // two.
            if (item.size() != 3 || !IsCoordinate(item[1]) || !IsCoordinate(item[2])) {
                return "\"" + kind + "\" takes x and y in pixels";
            }
            event.type = static_cast<InputEvent::Type>(static_cast<int>(InputEvent::Type::PointerDown) + i);
            event.position = {item[1].get<float>(), item[2].get<float>()};
            return {};
        }
    }
    if (kind == "key" || kind == "keyup") {
        if (item.size() != 2 || !item[1].is_string()) {
            return "\"" + kind + "\" takes a key name";
        }
        const auto key = KeyFromName(item[1].get<std::string>());
        if (!key) {
            return "unknown key \"" + item[1].get<std::string>() + "\"";
        }
        event.type = kind == "key" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        event.key = *key;
        return {};
    }
    return "unknown event \"" + kind + "\" (down, move, up, key or keyup)";
}

// Entries that are left out keep what `screen` already holds: {"width": 720} on a fresh replay
// changes the width and leaves the headless height and dpi.
std::string ReadScreen(const json& item, ScreenInfo& screen) {
    if (!item.is_object()) {
        return "\"screen\" is an object with width, height and dpi";
    }
    for (const auto& [name, value] : item.items()) {
        if (name == "width" || name == "height") {
            if (!IsWhole(value, 1, std::numeric_limits<int>::max())) {
                return "\"screen\": " + name + " is a whole number above 0";
            }
            (name == "width" ? screen.width : screen.height) = value.get<int>();
        } else if (name == "dpi") {
            if (!IsContentFloat(value) || !(value.get<double>() >= 0.0)) {
                return "\"screen\": dpi is a number from 0 up";
            }
            screen.dpi = value.get<float>();
        } else {
            return "\"screen\" has no \"" + name + "\"";
        }
    }
    return {};
}

// The inverse of ReadEvent; the default case covers the pointer events.
json EventJson(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::KeyDown:
        return json::array({"key", KeyName(event.key)});
    case InputEvent::Type::KeyUp:
        return json::array({"keyup", KeyName(event.key)});
    default:
        return json::array({kPointerNames[static_cast<int>(event.type)], event.position.x, event.position.y});
    }
}

} // namespace

Replay::LoadResult Replay::Load(const std::filesystem::path& path, const ReplayLimits& limits) {
    const FileText file = ReadFileText(path, limits.fileBytes);
    if (!file.Ok()) {
        return {nullptr, path.string() + ": " + file.problem, {}};
    }
    return Parse(file.text, path.string(), limits);
}

Replay::LoadResult Replay::Parse(std::string_view text, const std::string& source,
                                 const ReplayLimits& limits) {
    auto fail = [&source](const std::string& what) { return LoadResult{nullptr, source + ": " + what, {}}; };
    json document;
    if (auto problem = ParseJsonText(text, document)) {
        return fail("not valid JSON " + *problem);
    }
    // The contains test has to come before the lookup, because operator[] on a non-const json
    // object inserts a null for a missing name.
    if (!document.is_object() || !document.contains("frames") || !document["frames"].is_array()) {
        return fail("expected an object with a \"frames\" list");
    }
    auto replay = std::make_unique<Replay>();
    // Walks the names present, so a misspelt optional entry is an error and not silently ignored.
    // "frames" is passed over here and read below.
    for (const auto& [name, value] : document.items()) {
        if (name == "screen") {
            if (std::string error = ReadScreen(value, replay->m_screen); !error.empty()) {
                return fail(error);
            }
        } else if (name == "length") {
            if (!IsWhole(value, 0, std::numeric_limits<int>::max())) {
                return fail("\"length\" is a whole number of frames");
            }
            replay->m_length = value.get<int>();
        } else if (name == "start") {
            if (auto error = ReplayStart::Read(value, replay->m_start)) {
                return fail(*error);
            }
        } else if (name != "frames") {
            return fail("unknown entry \"" + name + "\" (screen, length, start or frames)");
        }
    }
    // Starting at -1 lets frame 0 come first. The comparison below also refuses repeats: frames 0,
    // 12, 12 fail at the third entry.
    int previous = -1;
    const json& frames = document["frames"];
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const json& entry = frames[i];
        const std::string where = "frames[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("frame") || !entry.contains("events") ||
            entry.size() != 2) {
            return fail(where + ": expected {\"frame\": N, \"events\": [...]}");
        }
        // One below the largest int, because Length adds 1 to the last frame.
        if (!IsWhole(entry["frame"], 0, std::numeric_limits<int>::max() - 1)) {
            return fail(where + ": \"frame\" is a whole number from 0 up");
        }
        const int frame = entry["frame"].get<int>();
        if (frame <= previous) {
            return fail(where + ": frame " + std::to_string(frame) + " does not come after frame " +
                        std::to_string(previous));
        }
        previous = frame;
        if (!entry["events"].is_array()) {
            return fail(where + ": \"events\" is a list");
        }
        for (std::size_t j = 0; j < entry["events"].size(); ++j) {
            InputEvent event;
            if (std::string error = ReadEvent(entry["events"][j], event); !error.empty()) {
                return fail(where + ".events[" + std::to_string(j) + "]: " + error);
            }
            replay->Add(frame, event);
        }
    }
    // A length of 0 counts as not given. Frames start at 0, so a last entry at frame 13 needs a
    // length of at least 14. An entry with an empty event list counts here too, though it never
    // reaches Add and so does not lengthen the replay.
    if (replay->m_length > 0 && replay->m_length <= previous) {
        return fail("\"length\" " + std::to_string(replay->m_length) + " ends before frame " +
                    std::to_string(previous));
    }
    std::string warning;
    if (const int length = replay->Length(); length > limits.frames) {
        // With a limit of 100, frame 99 stays and frame 100 goes. The length is assigned directly
        // because SetLength cannot shorten a replay.
        replay->m_frames.erase(replay->m_frames.lower_bound(limits.frames), replay->m_frames.end());
        replay->m_length = limits.frames;
        warning = source + ": the replay lasts " + std::to_string(length) + " frames; only the first " +
                  std::to_string(limits.frames) + " are played";
    }
    return {std::move(replay), {}, warning};
}

// Writes Length() rather than m_length, so the saved length always covers the last event and
// passes the check in Parse.
std::string Replay::ToJson() const {
    // One frame per line, so that recordings read and compare well.
    std::string text =
        "{\"screen\": " +
        json{{"width", m_screen.width}, {"height", m_screen.height}, {"dpi", m_screen.dpi}}.dump() +
        ",\n \"length\": " + std::to_string(Length()) +
        (m_start.Empty() ? std::string() : ",\n \"start\": " + m_start.ToJson().dump()) + ",\n \"frames\": [";
    bool first = true;
    // The map iterates in ascending frame order, which Parse requires of the list.
    for (const auto& [frame, events] : m_frames) {
        json list = json::array();
        for (const InputEvent& event : events) {
            list.push_back(EventJson(event));
        }
        text += (first ? "\n  " : ",\n  ") + json{{"frame", frame}, {"events", list}}.dump();
        first = false;
    }
    return text + "\n ]}\n";
}

// Events of one frame keep the order in which they were added. One added for a frame already
// polled is stored and saved, but not played.
void Replay::Add(int frame, const InputEvent& event) {
    m_frames[frame].push_back(event);
}

void Replay::SetLength(int frames) {
    m_length = std::max(m_length, frames);
}

int Replay::Length() const {
    // The last key is the highest frame: a last event at frame 13 makes 14 frames, unless m_length
    // is larger.
    return m_frames.empty() ? m_length : std::max(m_length, m_frames.rbegin()->first + 1);
}

void Replay::Poll(std::vector<InputEvent>& events) {
    // Uses find, not operator[], so that polling a quiet frame adds no empty entry to the map.
    // Played events stay in it, and ToJson still writes them afterwards.
    if (auto it = m_frames.find(m_next); it != m_frames.end()) {
        events.insert(events.end(), it->second.begin(), it->second.end());
    }
    ++m_next;
}

} // namespace engine
