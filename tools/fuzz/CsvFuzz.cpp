// libFuzzer harness: any bytes go through the tokenizer and the typed-table reader without a fault.
#include "framework/utils/CsvConverter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>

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
    try {
        CsvConverter::GetCsvDatas("fuzz", std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::out_of_range&) {
    }
    return 0;
}
