// A command line read against a table of named options, shared by the game and its tools.
#pragma once

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

// Flags stand alone; an option with a value takes it as `--name value` or `--name=value`. A value
// is handed to its option's reader, which returns what is wrong with it, or "" when it is taken.
class OptionParser {
public:
    using Reader = std::function<std::string(const std::string&)>;

    void Flag(const std::string& name, std::string help, std::function<void()> set);
    void Value(const std::string& name, std::string help, Reader read);

    // Takes the arguments in order; returns the first error, or "" when all were taken.
    std::string Parse(const std::vector<std::string>& arguments) const;
    // `head` followed by one line per option, in name order.
    std::string Usage(const std::string& head) const;
    // What a tool's main does first: adds --help, then parses. Gives the exit code when the
    // program should stop here: 0 once --help has written the usage to `out`, 2 once the mistake
    // and the usage went to `err`. Gives nothing when it should go on.
    std::optional<int> ParseCommandLine(const std::string& program, const std::vector<std::string>& arguments,
                                        std::ostream& out, std::ostream& err);

    // The whole text as a number of the type, and nothing else.
    template <class Number>
    static bool ReadNumber(const std::string& text, Number& out) {
        const char* end = text.data() + text.size();
        auto [ptr, error] = std::from_chars(text.data(), end, out);
        return error == std::errc() && ptr == end;
    }

private:
    struct Entry {
        std::string help;
        std::function<void()> set;
        Reader read;
    };
    std::map<std::string, Entry> m_entries;
};

} // namespace app
