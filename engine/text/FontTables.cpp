/*
 * Reads the table directory of a TrueType file and sums the tables it lists. ReadFontTables checks
 * that each table lies inside the data, and FontTableChecksum relies on that, so it must be given
 * a table read from the same bytes.
 */
#include "engine/text/FontTables.h"

namespace engine {

namespace {

constexpr std::size_t kFontDirectoryHeader = 12;
constexpr std::size_t kFontRecordSize = 16;
// The 'head' table's checkSumAdjustment, which the whole-file sum sets after the table's own.
constexpr std::size_t kHeadAdjustmentOffset = 8;

// The caller makes sure that four bytes exist from `at` on.
std::uint32_t FontBigEndian32(std::span<const std::uint8_t> data, std::size_t at) {
    return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
           (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
}

} // namespace

std::optional<std::vector<FontTable>> ReadFontTables(std::span<const std::uint8_t> data, std::string& error) {
    if (data.size() < kFontDirectoryHeader) {
        error = "too short for a font";
        return std::nullopt;
    }
    const std::uint32_t version = FontBigEndian32(data, 0);
    if (version != 0x00010000u && version != 0x74727565u) { // 'true'
        error = "not a TrueType font";
        return std::nullopt;
    }
    // A count of 19 puts the end of the directory at 12 + 19 * 16 = 316 bytes. A count of 0 passes
    // and gives an empty list.
    const std::size_t count = (std::size_t{data[4]} << 8) | data[5];
    if (kFontDirectoryHeader + count * kFontRecordSize > data.size()) {
        error = "damaged: its table directory runs past the end of the file";
        return std::nullopt;
    }
    std::vector<FontTable> tables;
    tables.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = kFontDirectoryHeader + i * kFontRecordSize;
        FontTable table;
        for (std::size_t c = 0; c < 4; ++c) {
            const auto byte = static_cast<char>(data[record + c]);
            // Tags end up in error messages, so bytes outside printable ASCII become '?'.
            table.tag += byte >= 0x20 && byte < 0x7F ? byte : '?';
        }
        table.checksum = FontBigEndian32(data, record + kFontRecordChecksumOffset);
        table.offset = FontBigEndian32(data, record + 8);
        table.length = FontBigEndian32(data, record + 12);
        table.record = record;
        // Added in 64 bits, as 32 would wrap: 0xFFFFFFF0 + 0x20 would come out as 0x10 and pass.
        if (std::uint64_t{table.offset} + table.length > data.size()) {
            error = "damaged: its table '" + table.tag + "' runs past the end of the file";
            return std::nullopt;
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

std::uint32_t FontTableChecksum(std::span<const std::uint8_t> data, const FontTable& table) {
    const std::span<const std::uint8_t> bytes = data.subspan(table.offset, table.length);
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        if (table.tag == "head" && at == kHeadAdjustmentOffset) {
            continue;
        }
        std::uint32_t word = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            // Bytes past the end count as zero: 01 02 03 04 05 sums to 0x01020304 + 0x05000000 =
            // 0x06020304. The total wraps at 32 bits.
            word = (word << 8) | (at + c < bytes.size() ? bytes[at + c] : 0u);
        }
        sum += word;
    }
    return sum;
}

} // namespace engine
