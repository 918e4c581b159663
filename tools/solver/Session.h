// One headless run of the game from the boot scene, with the input a policy queues frame by frame
// recorded as a replay that plays the same run again.
#pragma once

#include "engine/core/World.h"
#include "engine/input/Replay.h"
#include "game/flow/MainGameManager.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace solver {

enum class Kind { Book, Runner };

// Screen points the input uses: the start overlay's tap area covers the screen; the finish
// screen's continue button hangs just below the middle, under its card.
inline constexpr glm::vec2 kTapPoint{540.0f, 960.0f};
inline constexpr glm::vec2 kContinuePoint{540.0f, 711.0f};
inline constexpr float kStep = 1.0f / 60.0f;

class Session {
public:
    Session(const std::filesystem::path& contentDir, Kind kind, std::int32_t level, std::uint64_t seed);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::World& World() { return *m_world; }
    int Frame() const { return m_frame; }
    Kind GetKind() const { return m_kind; }
    std::int32_t Level() const { return m_level; }

    // Queues an event for the coming frame and keeps it in the recording.
    void Press(glm::vec2 at);
    void MoveTo(glm::vec2 at);
    void Release();
    // Queues any event for the coming frame, as a replay gives it.
    void Queue(const engine::InputEvent& event);
    bool Held() const { return m_held; }
    glm::vec2 Pointer() const { return m_pointer; }

    void Step();

    // The game scene's manager once the boot has reached it and the cover has lifted, else null.
    MainGameManager* Ready() const;
    MainGameManager* Manager() const;
    engine::Transform* Avatar() const;

    // The recording so far, lasting to the current frame, with what the run started from.
    engine::Replay Recording() const;

private:
    std::unique_ptr<engine::World> m_world;
    engine::Replay* m_input = nullptr;
    engine::Replay m_recording;
    Kind m_kind;
    std::int32_t m_level;
    int m_frame = 0;
    bool m_held = false;
    glm::vec2 m_pointer{0.0f};
};

} // namespace solver
