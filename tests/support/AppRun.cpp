/*
 * Runs the app through a shell and reads its output to the end before taking the exit status.
 */
#include "tests/support/AppRun.h"

#include "tests/support/Fixtures.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace topple::test {

RunResult RunApp(const std::string& arguments, const std::string& prefix) {
    const std::string command = prefix + " " + AppPath().string() + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {-1, "popen failed"};
    }
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    // -1 stands for a command that a signal ended, or for any other end without an exit code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

} // namespace topple::test
