// libFuzzer harness: any bytes go through the CSV tokenizer, with any separator, without a fault.
#include "framework/utils/CsvConverter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (const auto& row : CsvConverter::ReadCSV(bytes, ',')) {
        if (row.empty()) {
            std::abort();
        }
    }
    if (size > 0) {
        CsvConverter::ReadCSV(bytes.subspan(1), static_cast<char>(data[0]));
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CsvConverter::SerializeCSVParameter(text);
    CsvConverter::SerializeCSVData(text);
    return 0;
}
