// libFuzzer harness: any bytes as the text of the store's file. What the store keeps of it writes
// out as text that reads back the same. (Opening the file itself does not depend on its bytes.)
#include "engine/core/Store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Store::Values kept;
    const auto decoded =
        engine::Store::Decode(std::string_view(reinterpret_cast<const char*>(data), size), kept);
    if (decoded == engine::Store::Decoded::Damaged && !kept.empty()) {
        std::abort();
    }
    engine::Store::Values again;
    if (engine::Store::Decode(engine::Store::Encode(kept), again) != engine::Store::Decoded::Whole ||
        again != kept) {
        std::abort();
    }
    return 0;
}
