// Precondition checks that stop a debug build with a message naming what was wrong.
#pragma once

#include <string>

namespace engine::detail {
// Writes the message to the standard error stream and aborts.
[[noreturn]] void CheckFailed(const std::string& message);
} // namespace engine::detail

// The message is only built when the check fails; release builds skip the check altogether.
#ifdef NDEBUG
#define ENGINE_CHECK(condition, message) ((void)0)
#else
#define ENGINE_CHECK(condition, message) ((condition) ? (void)0 : ::engine::detail::CheckFailed(message))
#endif
