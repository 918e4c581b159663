// Runs the `topple` program for the app tests and collects what it prints.
#pragma once

#include <string>

namespace topple::test {

struct RunResult {
    int exitCode;
    std::string out; // standard output and standard error together
};

// `prefix` goes before the program (for example "env -u DISPLAY").
RunResult RunApp(const std::string& arguments, const std::string& prefix = "");
// The same for the program at `program` (a copy of `topple`, for example).
RunResult RunProgram(const std::string& program, const std::string& arguments,
                     const std::string& prefix = "");

// The last line of what a run printed (a headless run's state line), without its newline.
std::string LastLine(const std::string& out);

} // namespace topple::test
