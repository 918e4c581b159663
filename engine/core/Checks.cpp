/*
 * Prints a failed check's message to standard error, then aborts the process.
 */
#include "engine/core/Checks.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void CheckFailed(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace engine::detail
