// The game loop on a platform that draws: a desktop window, an offscreen surface or a browser page.
#pragma once

#include "app/Options.h"

#include <nlohmann/json.hpp>

#include "engine/input/Key.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class Platform;
class World;
} // namespace engine

namespace app {

// One run of the game on a platform: the world, its input (live or a replay, maybe recorded) and
// its renderer. Everything the frames use lives here, on the heap, because a browser keeps calling
// frames after the function that started them has gone.
class PlatformSession : public std::enable_shared_from_this<PlatformSession> {
public:
    // Loads the start scene and attaches input and drawing; null, with the exit code in `exitCode`
    // and the reason said on `err`, when the run cannot start.
    static std::shared_ptr<PlatformSession> Start(engine::Platform& platform, const Options& options,
                                                  const std::filesystem::path& contentDir, std::ostream& out,
                                                  std::ostream& err, int& exitCode);
    ~PlatformSession();
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;

    // Runs until the frame count (of simulation steps) is reached or the platform's loop ends, then
    // finishes. Each frame the platform shows runs the fixed steps its real time covers, then draws.
    // Returns the exit code; a browser returns from this only once the page stops the loop.
    int Run();
    // Runs `action` on the world after the step in which `key` goes down.
    void OnKey(engine::Key key, std::function<void(engine::World&)> action);
    // The line a run with --frames ends with: scene, frames, seed, objects, hash, draw calls and
    // the game's state.
    nlohmann::ordered_json StateLine() const;
    // The replay file of the session so far when it is recorded, else empty.
    std::string RecordingSoFar() const;

    struct State;

private:
    explicit PlatformSession(std::unique_ptr<State> state);
    bool Frame(float delta);
    // Writes the capture, closes the recording and prints the state line, once.
    void Finish();

    std::unique_ptr<State> m_state;
};

// Start and Run in one: the process exit code.
int RunOnPlatform(engine::Platform& platform, const Options& options, const std::filesystem::path& contentDir,
                  std::ostream& out, std::ostream& err);

} // namespace app
