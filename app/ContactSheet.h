// Frames of a run shrunk to tiles and laid side by side in one picture, for looking over a level.
#pragma once

#include "engine/render/Image.h"

#include <filesystem>
#include <ostream>
#include <vector>

namespace app {

class ContactSheet {
public:
    // Each tile is the frame shrunk by this factor (a 1080x1920 frame makes a 270x480 tile).
    static constexpr int kShrink = 4;
    static constexpr int kColumns = 4;
    static constexpr int kMargin = 8;

    // Keeps a shrunk copy of the frame; an empty frame is left out.
    void Add(const engine::Image& frame);
    bool Empty() const { return m_tiles.empty(); }
    // The tiles in rows of kColumns, left to right, on dark grey; false, said on `err`, when the
    // file cannot be written.
    bool Write(const std::filesystem::path& file, std::ostream& err) const;

private:
    std::vector<engine::Image> m_tiles;
};

} // namespace app
