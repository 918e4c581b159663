// The table directory at the start of a TrueType file, read with every offset checked, and the
// checksums by which the format tells a damaged table from a sound one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct FontTable {
    std::string tag;
    std::uint32_t checksum = 0; // as the directory states it
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    // Where the directory's record of this table starts in the file.
    std::size_t record = 0;
};

// The tables of a TrueType file (version 0x00010000 or 'true'), each lying inside the data; nothing
// with the reason in `error` otherwise.
std::optional<std::vector<FontTable>> ReadFontTables(std::span<const std::uint8_t> data, std::string& error);

// The sum of a table's big-endian words, zero-padded; the 'head' table's sum leaves out its
// checkSumAdjustment word, as the format defines it.
std::uint32_t FontTableChecksum(std::span<const std::uint8_t> data, const FontTable& table);

// Where a record's checksum field lies from the record's start.
inline constexpr std::size_t kFontRecordChecksumOffset = 4;

} // namespace engine
