/*
 * Keeps a table of options by name and calls an option's handler as soon as its argument is met.
 * Parsing stops at the first mistake, by which time the handlers of earlier arguments have already
 * run. ParseCommandLine wraps this for tools, adding the help text and exit codes.
 */
#include "app/OptionParser.h"

#include <optional>
#include <utility>

namespace app {

void OptionParser::Flag(const std::string& name, std::string help, std::function<void()> set) {
    // The null reader is what marks an entry as a flag in Parse. Adding a name again replaces its
    // entry.
    m_entries[name] = Entry{std::move(help), std::move(set), nullptr};
}

void OptionParser::Value(const std::string& name, std::string help, Reader read) {
    m_entries[name] = Entry{std::move(help), nullptr, std::move(read)};
}

std::string OptionParser::Parse(const std::vector<std::string>& arguments) const {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Splits at the first '=', so `--a=b=c` gives the value `b=c`, and `--a=` gives an empty
        // value that still counts as given.
        if (auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.erase(equals);
        }
        auto it = m_entries.find(name);
        if (it == m_entries.end()) {
            return "unknown option '" + arguments[i] + "'";
        }
        const Entry& entry = it->second;
        if (!entry.read) {
            if (value) {
                return name + " takes no value";
            }
            entry.set();
            continue;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return name + " needs a value";
            }
            // Takes the next argument whatever it begins with, and steps past it so that it is not
            // read as an option.
            value = arguments[++i];
        }
        if (std::string error = entry.read(*value); !error.empty()) {
            return error;
        }
    }
    return "";
}

std::optional<int> OptionParser::ParseCommandLine(const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  std::ostream& out, std::ostream& err) {
    bool help = false;
    Flag("--help", "show this text", [&help] { help = true; });
    const std::string usage = "usage: " + program + " [options]\n";
    // A mistake wins over help: `--help` followed by an unknown option returns 2.
    if (const std::string error = Parse(arguments); !error.empty()) {
        err << program << ": " << error << "\n" << Usage(usage);
        return 2;
    }
    if (help) {
        out << Usage(usage);
        return 0;
    }
    return std::nullopt;
}

std::string OptionParser::Usage(const std::string& head) const {
    std::string text = head;
    for (const auto& [name, entry] : m_entries) {
        text += "  " + name + " " + entry.help + "\n";
    }
    return text;
}

} // namespace app
