/*
 * Turns argument strings into Options through one table that serves both the parser and the help
 * text. ParseOptions looks up each name and passes its value to the entry's `take`, which checks
 * and stores it. The first error ends parsing and yields no Options at all, so callers never see a
 * half-filled set.
 */
#include "app/Options.h"

#include <charconv>
#include <functional>
#include <map>

namespace app {
namespace {

struct OptionEntry {
    const char* help;
    // Null for a flag; otherwise takes the option's value and returns an error text or "".
    std::function<std::string(Options&, const std::string&)> take;
};

// The whole text must be the number: "12x" stops before the end and "" has no digits, so both
// fail, as does a value too large for the type. "12x" still leaves 12 in `out`, which does no harm
// because ParseOptions drops its Options on an error.
template <class Integer>
bool ParseInteger(const std::string& text, Integer& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

// An option whose value is stored as it is.
template <class Field>
std::function<std::string(Options&, const std::string&)> Set(Field Options::*field) {
    // Captures the member pointer by value, since the function stays in the table after Set
    // returns. Empty text is accepted: "--scene=" leaves the scene empty, as if it had not been
    // given.
    return [field](Options& o, const std::string& v) {
        o.*field = v;
        return std::string();
    };
}

const std::map<std::string, OptionEntry>& OptionTable() {
    static const std::map<std::string, OptionEntry> table = {
        {"--headless", {"run without a window, with a fixed 1/60 s step", nullptr}},
        {"--help", {"show this text", nullptr}},
        {"--scene",
         {"NAME  open the scene content/scenes/NAME.json first (default: the boot scene)",
          Set(&Options::scene)}},
        {"--frames",
         {"N  run N frames, then print the state line and stop",
          [](Options& o, const std::string& v) {
              // Zero is refused because in Options it means a run without a frame limit.
              if (!ParseInteger(v, o.frames) || o.frames <= 0) {
                  return std::string("--frames takes a whole number above 0");
              }
              return std::string();
          }}},
        {"--seed",
         {"S  seed of the random source (default: 1)",
          [](Options& o, const std::string& v) {
              // The seed is unsigned, so "-1" fails to parse and does not wrap to a huge number.
              if (!ParseInteger(v, o.seed)) {
                  return std::string("--seed takes a whole number from 0 up");
              }
              // Lets PlanStart tell an explicit --seed 1 from the default, which a replay may
              // override.
              o.seedGiven = true;
              return std::string();
          }}},
        {"--mode",
         {"MODE  the game the boot leads to: book (touch-drag, the default) or runner (swipe)",
          [](Options& o, const std::string& v) {
              if (v != "book" && v != "runner") {
                  return std::string("--mode takes book or runner");
              }
              o.mode = v;
              return std::string();
          }}},
        {"--data-dir",
         {"DIR  keep the saved progress in DIR (default: the user's data folder)", Set(&Options::dataDir)}},
        {"--replay",
         {"FILE  play the input of a replay file (a headless run lasts as long as the replay)",
          Set(&Options::replay)}},
        {"--record",
         {"FILE  write the session's input to FILE as a replay when the run ends", Set(&Options::record)}},
        {"--capture",
         {"DIR  write the last frame of a --frames run to DIR/SCENE_N.png", Set(&Options::capture)}},
        {"--content-dir",
         {"DIR  read scenes and templates from DIR (default: the installed content)",
          Set(&Options::contentDir)}},
    };
    return table;
}

} // namespace

ParseResult ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Splits at the first "=", so "--scene=a=b" gives the name "--scene" and the value "a=b".
        // Arguments without the leading dashes stay whole and fail the lookup.
        if (auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.erase(equals);
        }
        auto it = OptionTable().find(name);
        if (it == OptionTable().end()) {
            return {std::nullopt, "unknown option '" + arguments[i] + "'"};
        }
        if (!it->second.take) {
            if (value) {
                return {std::nullopt, name + " takes no value"};
            }
            // The table has just two flags, so the other branch can only be --help. A new flag
            // needs its own branch here, or it would show the help text.
            if (name == "--headless") {
                options.headless = true;
            } else {
                options.help = true;
            }
            continue;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return {std::nullopt, name + " needs a value"};
            }
            // The next argument is taken whatever it looks like: "--scene --frames" makes
            // "--frames" the scene name. The increment keeps it from being parsed again as an
            // option.
            value = arguments[++i];
        }
        // Each call overwrites the field, so the last of a repeated option wins.
        if (std::string error = it->second.take(options, *value); !error.empty()) {
            return {std::nullopt, error};
        }
    }
    return {options, ""};
}

std::string UsageText() {
    std::string text = "usage: topple [options]\n";
    // The map is sorted by name, so the help lists options alphabetically and not in the order of
    // the table.
    for (const auto& [name, entry] : OptionTable()) {
        text += "  " + name + " " + entry.help + "\n";
    }
    return text;
}

} // namespace app
