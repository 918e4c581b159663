/*
 * Turns the draw lists of the UI's canvases into one batch of quads and hands it to the render
 * system. Draw works out the pixel scale, Build walks the items in order and resolves their clip
 * boxes, and AddImage or AddText makes the quads, with AddSolid standing in where a sprite has no
 * picture. Pictures are loaded on first use and kept with the pass, as are the glyph pages,
 * because the batch's runs point at them. Geometry stays in screen units throughout; the pixel
 * scale serves only to choose glyph sizes and to snap text.
 */
#include "engine/render/UiPass.h"

#include "engine/core/BundledFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

namespace {

// Screen point of a local point of an item's rectangle.
glm::vec2 ToScreen(const ui::DrawItem& item, glm::vec2 local) {
    return item.origin + local.x * item.axisX + local.y * item.axisY;
}

// Corner order of the batch: bottom-left, top-left, top-right, bottom-right.
std::array<glm::vec2, 4> Box(glm::vec2 min, glm::vec2 max) {
    return {glm::vec2(min.x, min.y), glm::vec2(min.x, max.y), glm::vec2(max.x, max.y),
            glm::vec2(max.x, min.y)};
}

// Scales each colour by its alpha, rounding to nearest: 201 at alpha 128 becomes 101, where plain
// division would give 100. It expects four bytes per pixel and must run once per image, as a
// second pass would darken translucent pixels again.
void Premultiply(Image& image) {
    auto& pixels = image.Pixels();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * alpha + 127) / 255);
        }
    }
}

} // namespace

std::filesystem::path UiPass::BuiltPictureFolder() {
    return Bundled().pictures;
}

void UiPass::Draw() {
    auto* render = m_world.FindSystem<RenderSystem>();
    if (render == nullptr || !render->Attached()) {
        return;
    }
    const auto* system = m_world.FindSystem<ui::UiSystem>();
    if (system == nullptr) {
        return;
    }
    const ScreenInfo screen = system->Screen();
    const PixelRect viewport = render->Viewport();
    if (screen.width <= 0 || screen.height <= 0) {
        return;
    }
    // Taken from the heights alone: a viewport 1440 pixels high over a screen of 720 units gives
    // 2. A viewport without height falls back to 1.
    const float pixelsPerUnit =
        viewport.height > 0 ? static_cast<float>(viewport.height) / static_cast<float>(screen.height) : 1.0f;
    Build(pixelsPerUnit);
    render->DrawUi(m_batch, glm::vec2(screen.width, screen.height));
}

void UiPass::Build(float pixelsPerUnit) {
    m_batch.Clear();
    auto* system = m_world.FindSystem<ui::UiSystem>();
    if (system == nullptr) {
        return;
    }
    system->Prepare();
    for (const ui::Canvas* canvas : system->Canvases()) {
        const ui::DrawList& list = canvas->GetDrawList();
        for (const ui::DrawItem& item : list.Items()) {
            // Written as a negated comparison so that a NaN alpha is skipped as well.
            if (item.graphic == nullptr || item.rect == nullptr || !(item.color.a > 0.0f)) {
                continue;
            }
            glm::vec4 clip = UiBatch::NoClip();
            // A negative index means that the item is not clipped.
            if (item.clip >= 0) {
                const ui::ClipRect& box = list.Clips()[static_cast<std::size_t>(item.clip)];
                // An empty clip box would hide the whole item, so it is dropped before it costs
                // any vertices.
                if (box.max.x <= box.min.x || box.max.y <= box.min.y) {
                    continue;
                }
                clip = {box.min, box.max};
            }
            // Whatever is not an Image is cast to Text without a further check, so a new graphic
            // type needs its own branch here.
            if (item.graphic->GraphicType() == ui::Graphic::Type::Image) {
                AddImage(item, static_cast<const ui::Image&>(*item.graphic), clip);
            } else {
                AddText(item, static_cast<const ui::Text&>(*item.graphic), clip, pixelsPerUnit);
            }
        }
    }
}

// Looks up an atlas and loads it on first request. Failures are cached too: the entry stays with
// loaded false, so later calls return null without touching the disk or repeating the warning.
// Folders set afterwards therefore do not affect a name already asked for. The returned pointer
// survives later loads because map nodes do not move, which the image pointers held by the batch
// depend on.
UiPass::Picture* UiPass::FindPicture(const std::string& atlas) {
    if (auto it = m_pictures.find(atlas); it != m_pictures.end()) {
        return it->second.loaded ? &it->second : nullptr;
    }
    Picture& picture = m_pictures[atlas];
    std::string reason = "no picture in " + std::to_string(m_folders.size()) + " folder(s)";
    for (const std::filesystem::path& folder : m_folders) {
        // The name becomes part of a file path, so it is checked before any path is built from it.
        if (!IsSafeContentPath(atlas)) {
            reason = "not an atlas name";
            break;
        }
        std::error_code code;
        const std::filesystem::path file = folder / (atlas + ".png");
        // Only a missing picture moves the search to the next folder. Once a folder has the PNG, a
        // failure in it or in its rectangle file ends the search.
        if (!std::filesystem::is_regular_file(file, code)) {
            continue;
        }
        std::string error;
        std::optional<Image> image = Image::Load(file, error);
        if (!image) {
            reason = error;
            break;
        }
        if (!ReadSpriteRects(folder / (atlas + ".rects.json"), image->Width(), image->Height(), picture.rects,
                             error)) {
            reason = (folder / (atlas + ".rects.json")).string() + " " + error;
            // A failed read may have stored the rectangles that came before the bad one.
            picture.rects.clear();
            break;
        }
        // Done before the picture is marked as loaded, so a cached image goes through this exactly
        // once.
        Premultiply(*image);
        picture.image = std::move(*image);
        picture.loaded = true;
        return &picture;
    }
    Log::Warning("[UiPass] - the atlas \"" + atlas + "\" draws its sprites as plain rectangles: " + reason);
    return nullptr;
}

// Draws a plain shape through the glyph path, with all four corners on the page's white block so
// that only the colour shows. It reuses the page of the last run where there is one, so a
// rectangle between two texts does not bring in a different page and split the run.
void UiPass::AddSolid(const std::array<glm::vec2, 4>& corners, const Color& color, const glm::vec4& clip) {
    const GlyphPage& page = m_batch.Runs().empty() || m_batch.Runs().back().page == nullptr
                                ? m_glyphs.FirstPage()
                                : *m_batch.Runs().back().page;
    const glm::vec2 white = page.WhiteUv();
    m_batch.CoverageQuad(page, corners, {white, white, white, white}, color, clip);
}

// Draws a sprite whole or in nine pieces. With no sprite, no loaded picture or no rectangle for
// the sprite's name, the item becomes a solid quad of its colour instead.
void UiPass::AddImage(const ui::DrawItem& item, const ui::Image& image, const glm::vec4& clip) {
    const ui::Sprite* sprite = image.GetSprite();
    Picture* picture = sprite != nullptr ? FindPicture(image.AtlasName()) : nullptr;
    const SpriteRect* rect = nullptr;
    if (picture != nullptr) {
        if (auto it = picture->rects.find(sprite->name); it != picture->rects.end()) {
            // The insert succeeds only the first time a name is seen, which limits the warning to
            // one per sprite rather than one per frame.
            rect = &it->second;
        } else if (picture->missing.insert(sprite->name).second) {
            Log::Warning("[UiPass] - the atlas \"" + image.AtlasName() +
                         "\" has no rectangle for the sprite \"" + sprite->name +
                         "\"; it is drawn as a plain rectangle");
        }
    }
    if (rect == nullptr) {
        AddSolid(item.corners, item.color, clip);
        return;
    }
    // A fraction of the sprite (from its bottom-left) as a fraction of the picture (y down).
    const auto uv = [rect](glm::vec2 f) {
        // The y fraction is flipped: for a rectangle from 0.25 to 0.5 down the picture, 0 at the
        // sprite's bottom gives 0.5 and 1 at its top gives 0.25.
        return glm::vec2(rect->min.x + f.x * (rect->max.x - rect->min.x),
                         rect->max.y - f.y * (rect->max.y - rect->min.y));
    };
    const glm::vec4 border = sprite->border;
    // The size tests protect the divisions by the sprite's size below. A sprite whose borders are
    // all zero takes the single-quad path.
    const bool sliced = image.GetImageType() == ui::ImageType::Sliced && sprite->size.x > 0.0f &&
                        sprite->size.y > 0.0f && (border.x + border.y + border.z + border.w) > 0.0f;
    // The item's own corners and uv range are used here, so a partly shown image keeps its cut;
    // the nine-piece path ignores that range.
    if (!sliced) {
        const glm::vec2 a = item.uvMin;
        const glm::vec2 b = item.uvMax;
        m_batch.PictureQuad(picture->image, item.corners,
                            {uv({a.x, a.y}), uv({a.x, b.y}), uv({b.x, b.y}), uv({b.x, a.y})}, item.color,
                            clip);
        return;
    }
    // Nine pieces: the edges keep the border's size (shrunk together when the rectangle is
    // smaller than both borders), the middle stretches.
    const glm::vec2 size = item.rectSize;
    // Borders of 30 and 30 in a width of 40 shrink by two thirds to 20 each, leaving nothing for
    // the middle. The border holds left, bottom, right and top in x, y, z and w.
    const float fitX = border.x + border.z > size.x ? size.x / (border.x + border.z) : 1.0f;
    const float fitY = border.y + border.w > size.y ? size.y / (border.y + border.w) : 1.0f;
    const float xs[4] = {0.0f, border.x * fitX, size.x - border.z * fitX, size.x};
    const float ys[4] = {0.0f, border.y * fitY, size.y - border.w * fitY, size.y};
    // The texture cuts use the unshrunk border, so a shrunken edge still shows all of its artwork:
    // a border of 10 on a sprite 50 wide cuts at 0.2 and 0.8.
    const float us[4] = {0.0f, border.x / sprite->size.x, 1.0f - border.z / sprite->size.x, 1.0f};
    const float vs[4] = {0.0f, border.y / sprite->size.y, 1.0f - border.w / sprite->size.y, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Drops pieces without area, such as the left column when the left border is zero.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
                continue;
            }
            const glm::vec2 min = item.rectMin + glm::vec2(xs[column], ys[row]);
            const glm::vec2 max = item.rectMin + glm::vec2(xs[column + 1], ys[row + 1]);
            const std::array<glm::vec2, 4> local = Box(min, max);
            const glm::vec2 u0(us[column], vs[row]);
            const glm::vec2 u1(us[column + 1], vs[row + 1]);
            // The pieces are laid out in the item's local space and transformed corner by corner,
            // so slicing also works on rotated or scaled items.
            m_batch.PictureQuad(picture->image,
                                {ToScreen(item, local[0]), ToScreen(item, local[1]), ToScreen(item, local[2]),
                                 ToScreen(item, local[3])},
                                {uv({u0.x, u0.y}), uv({u0.x, u1.y}), uv({u1.x, u1.y}), uv({u1.x, u0.y})},
                                item.color, clip);
        }
    }
}

// Places the glyphs already laid out by the text, using an atlas picked for their size on screen.
// The outline is made of shifted copies of the same glyphs, drawn before the fill.
void UiPass::AddText(const ui::DrawItem& item, const ui::Text& text, const glm::vec4& clip,
                     float pixelsPerUnit) {
    if (text.GetFont() == nullptr || !(text.FontSize() > 0.0f)) {
        return;
    }
    // The length of the x axis is the item's scale. A font size of 20 at scale 1.5 and 2 pixels
    // per unit asks for glyphs of 60 pixels.
    const float unitsPerLocal = glm::length(item.axisX);
    const float pixelsPerLocal = unitsPerLocal * pixelsPerUnit;
    const GlyphPages::Placed* placed =
        m_glyphs.Find(text.Bold(), static_cast<int>(std::lround(text.FontSize() * pixelsPerLocal)));
    if (placed == nullptr || !(pixelsPerLocal > 0.0f)) {
        return;
    }
    const GlyphAtlas& atlas = *placed->atlas;
    // Local units per atlas pixel.
    const float k = text.FontSize() / atlas.Size();
    // Upright text whose atlas matches the screen size lands its pens on whole pixels, so that
    // every glyph is copied texel for pixel.
    const bool snap = std::abs(item.axisX.y) < 1e-4f && std::abs(item.axisY.x) < 1e-4f &&
                      std::abs(atlas.Size() - text.FontSize() * pixelsPerLocal) < 0.5f;
    const Color& own = text.GetColor();
    // Recovers the fade applied on top of the text's own alpha, so that the outline fades with the
    // fill: an item alpha of 0.4 over an own alpha of 0.8 gives 0.5. The test avoids dividing by
    // zero.
    const float groupAlpha = own.a > 0.0f ? item.color.a / own.a : 1.0f;
    const Color outline = text.OutlineColor().WithAlpha(text.OutlineColor().a * groupAlpha);
    const float outlineWidth = text.OutlineWidth();
    const bool outlined = outline.a > 0.0f && outlineWidth > 0.0f;

    const auto glyphs = [&](const Color& color, glm::vec2 shift) {
        for (const ui::Text::Glyph& laid : text.Glyphs()) {
            const GlyphAtlas::Glyph& glyph = atlas.Find(laid.codepoint);
            if (!(glyph.size.x > 0.0f && glyph.size.y > 0.0f)) {
                continue;
            }
            glm::vec2 pen = ToScreen(item, laid.pen + shift);
            // Rounding comes after the shift, so each outline copy lands on whole pixels too. At 2
            // pixels per unit, 10.3 becomes 20.6 pixels, rounds to 21 and returns as 10.5.
            if (snap) {
                pen = glm::round(pen * pixelsPerUnit) / pixelsPerUnit;
            }
            // Glyph boxes count y down from the baseline.
            const glm::vec2 lo(glyph.offset.x * k, -(glyph.offset.y + glyph.size.y) * k);
            const glm::vec2 hi(lo.x + glyph.size.x * k, -glyph.offset.y * k);
            const auto at = [&](glm::vec2 p) { return pen + p.x * item.axisX + p.y * item.axisY; };
            // Corners follow the batch's order from bottom-left. The bottom ones take uvMax.y
            // because the atlas counts y down, and PageUv turns atlas coordinates into those of
            // the page.
            m_batch.CoverageQuad(*placed->page, {at(lo), at({lo.x, hi.y}), at(hi), at({hi.x, lo.y})},
                                 {placed->PageUv({glyph.uvMin.x, glyph.uvMax.y}), placed->PageUv(glyph.uvMin),
                                  placed->PageUv({glyph.uvMax.x, glyph.uvMin.y}),
                                  placed->PageUv(glyph.uvMax)},
                                 color, clip);
        }
    };
    if (outlined) {
        // About one over the square root of two, so the diagonal copies sit as far out as the
        // straight ones.
        constexpr float kDiagonal = 0.7071f;
        const glm::vec2 directions[8] = {{1, 0},
                                         {-1, 0},
                                         {0, 1},
                                         {0, -1},
                                         {kDiagonal, kDiagonal},
                                         {-kDiagonal, kDiagonal},
                                         {kDiagonal, -kDiagonal},
                                         {-kDiagonal, -kDiagonal}};
        for (const glm::vec2& direction : directions) {
            glyphs(outline, direction * outlineWidth);
        }
    }
    // The fill comes last so that it covers the inner parts of the outline copies.
    glyphs(item.color, glm::vec2(0.0f));
}

} // namespace engine
