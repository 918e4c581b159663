// libFuzzer harness: any text read as a typed table, every cell converted by its column's type.
#include "engine/core/Log.h"
#include "framework/utils/CsvConverter.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

void Convert(const std::string& type, const std::string& value) {
    try {
        if (type.find("int") != std::string::npos) {
            CsvConverter::ConvertToArray<int>(value);
        } else if (type.find("long") != std::string::npos) {
            CsvConverter::ConvertToArray<long long>(value);
        } else if (type.find("float") != std::string::npos) {
            CsvConverter::ConvertToArray<float>(value);
        } else if (type.find("double") != std::string::npos) {
            CsvConverter::ConvertToArray<double>(value);
        } else if (type.find("bool") != std::string::npos) {
            CsvConverter::ConvertToArray<bool>(value);
        } else {
            CsvConverter::ConvertToArray<std::string>(value);
        }
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CsvConverter::Datas table;
    try {
        table =
            CsvConverter::GetCsvDatas("fuzz", std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::out_of_range&) {
        return 0;
    }
    for (const auto& [key, row] : table) {
        for (const auto& [column, value] : row) {
            Convert(CsvConverter::GetCSVHeaderInfo("fuzz", column), value);
        }
    }
    // An empty text drops the table kept under "fuzz": a run that ends holding more than it began
    // with looks like a leak to libFuzzer, which then runs the input a second time to check.
    CsvConverter::GetCsvDatas("fuzz", "");
    return 0;
}
