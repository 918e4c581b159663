/*
 * Averages each captured frame down to a small tile as it arrives, so that full-size frames need
 * not be held, and keeps the tiles in memory until Write lays them out. Write leaves the tiles
 * untouched. Tiles appear on the sheet in the order they were added.
 */
#include "app/ContactSheet.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace app {

void ContactSheet::Add(const engine::Image& frame) {
    // Integer division leaves out a remainder at the right and bottom edges: a frame 1082 wide
    // gives a tile 270 wide and its last two columns are not read. A side under 4 pixels gives 0,
    // and the frame is skipped.
    const int width = frame.Width() / kShrink;
    const int height = frame.Height() / kShrink;
    if (width == 0 || height == 0) {
        return;
    }
    engine::Image tile(width, height);
    std::vector<std::uint8_t>& out = tile.Pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                // Sixteen samples of at most 255 add up to 4080 at most. The division rounds down,
                // so a sum of 1000 gives 62.
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy) {
                    for (int dx = 0; dx < kShrink; ++dx) {
                        sum += frame.At(x * kShrink + dx, y * kShrink + dy)[channel];
                    }
                }
                out[(static_cast<std::size_t>(y) * width + x) * 4 + channel] =
                    static_cast<std::uint8_t>(sum / (kShrink * kShrink));
            }
        }
    }
    m_tiles.push_back(std::move(tile));
}

bool ContactSheet::Write(const std::filesystem::path& file, std::ostream& err) const {
    if (m_tiles.empty()) {
        err << "topple: no page landed, so there is no contact sheet for " << file.string() << "\n";
        return false;
    }
    const int tileWidth = m_tiles.front().Width();
    const int tileHeight = m_tiles.front().Height();
    const int columns = std::min(kColumns, static_cast<int>(m_tiles.size()));
    // Rounds up, so five tiles take (5 + 3) / 4 = 2 rows.
    const int rows = (static_cast<int>(m_tiles.size()) + kColumns - 1) / kColumns;
    engine::Image sheet(kMargin + columns * (tileWidth + kMargin), kMargin + rows * (tileHeight + kMargin));
    std::vector<std::uint8_t>& pixels = sheet.Pixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 0x30;
        pixels[i + 3] = 0xFF;
    }
    for (std::size_t n = 0; n < m_tiles.size(); ++n) {
        const engine::Image& tile = m_tiles[n];
        // With 270x480 tiles, tile 5 is in column 1 of row 1: left is 8 + 278 = 286 and top is 8 +
        // 488 = 496.
        const int left = kMargin + static_cast<int>(n % kColumns) * (tileWidth + kMargin);
        const int top = kMargin + static_cast<int>(n / kColumns) * (tileHeight + kMargin);
        // The first tile sets the cell size; a larger tile is cropped to it and a smaller one
        // leaves grey showing.
        for (int y = 0; y < std::min(tileHeight, tile.Height()); ++y) {
            const std::uint8_t* from = tile.At(0, y);
            std::copy(from, from + std::min(tileWidth, tile.Width()) * 4,
                      pixels.begin() + (static_cast<std::ptrdiff_t>(top + y) * sheet.Width() + left) * 4);
        }
    }
    std::error_code code;
    std::filesystem::create_directories(file.parent_path(), code);
    std::string error;
    if (!sheet.WritePng(file, false, error)) {
        err << "topple: the contact sheet could not be written: " << error << "\n";
        return false;
    }
    return true;
}

} // namespace app
