/*
 * Runs the app through a shell and returns its exit code with the text it printed; Lines splits
 * that text for tests that look at single lines.
 */
#include "tests/app/AppRun.h"
#include "tests/support/Fixtures.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace topple::test {

std::vector<std::string> RunResult::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

RunResult RunApp(const std::string& arguments, const std::string& prefix) {
    // A run that hangs fails its test instead of stalling the suite.
    const std::string command =
        prefix + " timeout 60 " + AppPath().string() + " " + arguments + " 2>&1 </dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    // Read to the end before pclose waits, since a child blocked on a full pipe would not exit.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    // -1 marks a command that did not end by a normal exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

} // namespace topple::test
