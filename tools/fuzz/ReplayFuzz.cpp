// libFuzzer harness: any text read as a replay; what is accepted writes out and reads back the same.
#include "engine/input/Replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Small enough that a cut replay is common among the inputs.
constexpr engine::ReplayLimits kLimits{.frames = 1000};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto loaded =
        engine::Replay::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", kLimits);
    if (!loaded.replay) {
        if (loaded.error.empty()) {
            std::abort();
        }
        return 0;
    }
    const engine::Replay& replay = *loaded.replay;
    if (replay.Length() > kLimits.frames) {
        std::abort();
    }
    const auto again = engine::Replay::Parse(replay.ToJson(), "again", kLimits);
    if (!again.replay || again.replay->Frames() != replay.Frames() ||
        again.replay->Length() != replay.Length() || !(again.replay->Screen() == replay.Screen())) {
        std::abort();
    }
    return 0;
}
