/*
 * Sends log lines of any level but Info to standard error and drops the Info lines.
 */
#include "tools/solver/QuietLog.h"

#include "engine/core/Log.h"

#include <iostream>
#include <string_view>

namespace solver {

void ShowOnlyTrouble() {
    engine::Log::SetSink([](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Info) {
            std::cerr << text << "\n";
        }
    });
}

} // namespace solver
