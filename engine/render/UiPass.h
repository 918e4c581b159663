// Draws the UI over the scene: every canvas's draw list, in drawing order, becomes one UiBatch of
// sprite quads (sliced, filled), solid rectangles and text, clipped by the masks and faded by the
// groups, handed to the RenderSystem in a few draw calls.
#pragma once

#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRects.h"
#include "engine/render/UiBatch.h"
#include "engine/text/GlyphPage.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

namespace ui {
class Image;
class Text;
struct DrawItem;
} // namespace ui

// Sprite pictures are "atlases/NAME.png" with the pixel rectangle of each sprite in
// "atlases/NAME.rects.json" ({"width", "height", "sprites": {NAME: {"x", "y", "w", "h"}}}, from
// the picture's top-left corner), looked up in each of the picture folders in turn. Without them
// the atlas's sprites draw as plain rectangles of their colour, reported once. The batch, the
// glyph pages and the pictures are kept, so a frame of unchanged UI allocates nothing.
class UiPass final : public System {
public:
    explicit UiPass(World& world) : m_world(world) {}

    int Order() const override { return SystemOrder::Ui; }
    void Draw() override;

    // Where sprite pictures are read from, first match winning.
    void SetPictureFolders(std::vector<std::filesystem::path> folders) { m_folders = std::move(folders); }
    // Where the packed atlas pictures the program ships are read from (engine/core/BundledFiles.h).
    static std::filesystem::path BuiltPictureFolder();

    // Fills the batch from the world's canvases; screen units map to `pixelsPerUnit` pixels.
    void Build(float pixelsPerUnit);
    const UiBatch& Batch() const { return m_batch; }

private:
    struct Picture {
        Image image; // premultiplied
        SpriteRects rects;
        // Sprites asked for that the rectangles lack, each reported once.
        std::set<std::string, std::less<>> missing;
        bool loaded = false;
    };

    Picture* FindPicture(const std::string& atlas);
    void AddImage(const ui::DrawItem& item, const ui::Image& image, const glm::vec4& clip);
    void AddText(const ui::DrawItem& item, const ui::Text& text, const glm::vec4& clip, float pixelsPerUnit);
    void AddSolid(const std::array<glm::vec2, 4>& corners, const Color& color, const glm::vec4& clip);

    World& m_world;
    std::vector<std::filesystem::path> m_folders;
    std::map<std::string, Picture, std::less<>> m_pictures;
    GlyphPages m_glyphs;
    UiBatch m_batch;
};

} // namespace engine
