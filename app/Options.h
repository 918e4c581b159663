// The command line of `topple`: what to run, for how long, with which seed, data and input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    // The scene to open first; empty means the boot scene.
    std::string scene;
    // Frames to run; 0 runs until the window closes (headless runs need a count).
    int frames = 0;
    // The game scheme the boot leads to: "book" (the default, empty) or "runner".
    std::string mode;
    std::uint64_t seed = 1;
    // Whether --seed was given (a replay's own seed is used otherwise).
    bool seedGiven = false;
    // The level the session starts at, kept off the store; none plays the stored one.
    std::optional<std::int32_t> level;
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    // Input to play instead of live input, and where to record the session's input.
    std::filesystem::path replay;
    std::filesystem::path record;
    // Where the last frame of a --frames run is written as a PNG (drawn offscreen when headless).
    std::filesystem::path capture;
    // With capture: the frame drawn as each page of the first level lands, laid side by side in
    // CAPTURE/KIND_LEVEL_pages.png.
    bool capturePages = false;
    // Seconds each shown frame of a live run counts as, in turn and round again, instead of the
    // clock's: tests play a window or a page at uneven frame rates with it.
    std::vector<float> frameTimes;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;
};

ParseResult ParseOptions(const std::vector<std::string>& arguments);
std::string UsageText();

} // namespace app
