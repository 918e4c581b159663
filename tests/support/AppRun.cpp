/*
 * Runs a program through the shell, gathers its whole output in one string and turns its end into
 * an exit code. Callers can then pick the final line out of that output.
 */
#include "tests/support/AppRun.h"

#include "tests/support/Fixtures.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace topple::test {

RunResult RunApp(const std::string& arguments, const std::string& prefix) {
    return RunProgram(AppPath().string(), arguments, prefix);
}

RunResult RunProgram(const std::string& program, const std::string& arguments, const std::string& prefix) {
    // Nothing is quoted, so the shell splits each part into words; that lets a prefix carry a
    // command with its own arguments.
    const std::string command = prefix + " " + program + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {-1, "popen failed"};
    }
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        out.append(buffer.data(), n);
    }
    // The pipe is read to its end first, since a child blocked on a full pipe would never exit. A
    // child ended by a signal gives -1.
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Trailing newlines are skipped first: "a\nb\n\n" gives "b", and an output of newlines alone gives
// "".
std::string LastLine(const std::string& out) {
    const std::size_t end = out.find_last_not_of('\n');
    if (end == std::string::npos) {
        return "";
    }
    const std::size_t start = out.rfind('\n', end);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    return out.substr(from, end + 1 - from);
}

} // namespace topple::test
