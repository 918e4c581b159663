// libFuzzer harness: any bytes as a font file. The table checksums are made to match first, so
// that inputs reach past them into FreeType and the checks after it; a font that is accepted is
// measured and drawn into an atlas at a small size.
#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/text/FontTables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    if (const auto tables = engine::ReadFontTables(bytes, error)) {
        for (const engine::FontTable& table : *tables) {
            const std::uint32_t sum = engine::FontTableChecksum(bytes, table);
            for (std::size_t i = 0; i < 4; ++i) {
                bytes[table.record + engine::kFontRecordChecksumOffset + i] =
                    static_cast<std::uint8_t>(sum >> (24 - 8 * i));
            }
        }
    }
    const auto font = engine::Font::FromBytes(std::move(bytes), "fuzz", error);
    if (font) {
        (void)font->Metrics(12.0f);
        (void)font->MeasureWidth("AV To\xC3\xA9?\xE2\x82\xAC", 12.0f);
        (void)engine::GlyphAtlas::Build(font, 12.0f, engine::GlyphAtlas::DefaultRanges(), 512);
    }
    return 0;
}
