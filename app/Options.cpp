/*
 * Builds the table of the game's options, whose handlers check each value and write it into one
 * Options object. ParseOptions runs that table over the arguments, while UsageText builds it only
 * for its help texts. The handlers hold references into the Options object, so it must outlive the
 * parser. Each value is checked on its own here; whether options fit together is checked where the
 * run starts.
 */
#include "app/Options.h"

#include "app/OptionParser.h"
#include "game/flow/PlayerDataManager.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {
namespace {

// Seconds separated by commas, each above 0 and at most a minute.
bool ReadFrameTimes(const std::string& text, std::vector<float>& out) {
    // A repeated option replaces the earlier list instead of adding to it.
    out.clear();
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        // The browser's library reads no floats with from_chars; the program never changes its locale.
        char* end = nullptr;
        // `end` stays null for an empty item, which the test below refuses before it looks at
        // `end`.
        const float seconds = item.empty() ? 0.0f : std::strtof(item.c_str(), &end);
        // The `end` test refuses trailing text such as "0.5s". NaN would pass both range
        // comparisons, so isfinite has to catch it.
        if (item.empty() || end != item.c_str() + item.size() || !std::isfinite(seconds) || seconds <= 0.0f ||
            seconds > 60.0f) {
            // Items accepted before the bad one stay in `out`: "0.1,x" returns false with 0.1 in
            // the list.
            return false;
        }
        out.push_back(seconds);
    }
    // getline gives no empty item after a final comma, so "0.1," would get through the loop and is
    // refused here. Empty text leaves the list empty, which ends the test before back() is called
    // on it.
    return !out.empty() && text.back() != ',';
}

// The game's options, reading into `o`.
OptionParser GameOptions(Options& o) {
    OptionParser parser;
    parser.Flag("--headless", "run without a window, with a fixed 1/60 s step", [&o] { o.headless = true; });
    // Only notes the wish; parsing goes on, so a later mistake is still reported.
    parser.Flag("--help", "show this text", [&o] { o.help = true; });
    parser.Flag(
        "--capture-pages",
        "with --capture DIR, also lay the frame drawn as each page of the level lands side by side in "
        "DIR/KIND_LEVEL_pages.png",
        [&o] { o.capturePages = true; });
    // Makes a reader that takes any text. It refers to the Options member passed in, not to
    // anything local to this call, so it stays usable after the lambda returns.
    auto text = [](std::string& field) {
        return [&field](const std::string& v) {
            field = v;
            return std::string();
        };
    };
    auto path = [](std::filesystem::path& field) {
        return [&field](const std::string& v) {
            field = v;
            return std::string();
        };
    };
    parser.Value("--scene", "NAME  open the scene content/scenes/NAME.json first (default: the boot scene)",
                 text(o.scene));
    parser.Value("--frames", "N  run N simulation steps (1/60 s each), then print the state line and stop",
                 [&o](const std::string& v) {
                     // Reads straight into the field, so a refused 0 or -5 is left there;
                     // ParseOptions then returns no options at all.
                     if (!OptionParser::ReadNumber(v, o.frames) || o.frames <= 0) {
                         return std::string("--frames takes a whole number above 0");
                     }
                     return std::string();
                 });
    parser.Value("--seed",
                 "S  seed of the random source (default: 1 headless, a fresh one in a window or page)",
                 [&o](const std::string& v) {
                     if (!OptionParser::ReadNumber(v, o.seed)) {
                         return std::string("--seed takes a whole number from 0 up");
                     }
                     // Set only after a good read; PlanStart uses it to let a typed seed win over
                     // a replay's.
                     o.seedGiven = true;
                     return std::string();
                 });
    parser.Value(
        "--level",
        "N  start at level N of the game the boot leads to, without reading or changing the stored level",
        [&o](const std::string& v) {
            // Read into a local first, so the optional level stays unset unless the number passes
            // the range check.
            std::int32_t level = 0;
            if (!OptionParser::ReadNumber(v, level) || level < 1 ||
                level > PlayerDataManager::kMaxStoredLevel) {
                return "--level takes a whole number from 1 to " +
                       std::to_string(PlayerDataManager::kMaxStoredLevel);
            }
            o.level = level;
            return std::string();
        });
    parser.Value("--mode",
                 "MODE  the game the boot leads to: book (touch-drag, the default) or runner (swipe)",
                 [&o](const std::string& v) {
                     // Since an empty mode cannot be typed, it always means that --mode was not
                     // given, and PlanStart then looks to the replay.
                     if (v != "book" && v != "runner") {
                         return std::string("--mode takes book or runner");
                     }
                     o.mode = v;
                     return std::string();
                 });
    parser.Value("--data-dir", "DIR  keep the saved progress in DIR (default: the user's data folder)",
                 path(o.dataDir));
    parser.Value("--replay",
                 "FILE  play the input of a replay file (a headless run lasts as long as the replay)",
                 path(o.replay));
    parser.Value("--record", "FILE  write the session's input to FILE as a replay when the run ends",
                 path(o.record));
    parser.Value("--capture", "DIR  write the last frame of a --frames run to DIR/SCENE_N.png",
                 path(o.capture));
    parser.Value("--frame-times",
                 "T1,T2,...  count the frames of a window or page as these seconds, in turn, instead of the "
                 "clock's (for tests)",
                 [&o](const std::string& v) {
                     if (!ReadFrameTimes(v, o.frameTimes)) {
                         return std::string(
                             "--frame-times takes seconds above 0 (at most 60) separated by commas");
                     }
                     return std::string();
                 });
    parser.Value("--content-dir", "DIR  read scenes and templates from DIR (default: the installed content)",
                 path(o.contentDir));
    // The handlers refer to `o` and not to the parser, so returning the parser leaves them valid.
    return parser;
}

} // namespace

ParseResult ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    // The parser is a temporary that is gone after this condition, while `options` keeps what the
    // handlers wrote. After an error the half-filled options are dropped and only the message is
    // returned.
    if (std::string error = GameOptions(options).Parse(arguments); !error.empty()) {
        return {std::nullopt, error};
    }
    return {options, ""};
}

std::string UsageText() {
    Options unused;
    // No handler runs here, so `unused` is there only to give them something to refer to.
    return GameOptions(unused).Usage("usage: topple [options]\n");
}

} // namespace app
