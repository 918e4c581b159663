// Runs the real `topple` program with a command line and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace topple::test {

struct RunResult {
    // The exit code; 124 when the run had to be stopped after the time limit.
    int exitCode;
    // Standard output and standard error together.
    std::string out;

    std::vector<std::string> Lines() const;
};

// `prefix` goes before the program, e.g. a command that changes what the run may do.
RunResult RunApp(const std::string& arguments, const std::string& prefix = "");

} // namespace topple::test
