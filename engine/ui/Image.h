// A sprite (or a plain colour) stretched over a rectangle, sliced by its border or filled in part.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"

#include <cstdint>
#include <string>

namespace engine::ui {

enum class ImageType : std::int32_t {
    Simple, // the sprite stretched over the rectangle
    Sliced, // the sprite's border kept at its size, the middle stretched
    Filled, // a part of the sprite, from the fill origin, as wide as the fill amount says
};

enum class FillOrigin : std::int32_t { Left, Right };

// The sprite is named by atlas and name; without a sprite the image is a plain rectangle of its
// colour. A name that the atlas lacks is reported once and draws as a plain rectangle.
class Image final : public Graphic {
public:
    Image() : Graphic(Type::Image) {}

    const std::string& AtlasName() const { return m_atlas; }
    void SetAtlasName(std::string atlas);
    const std::string& SpriteName() const { return m_sprite; }
    void SetSpriteName(std::string sprite);
    // The named sprite, or null.
    const Sprite* GetSprite() const;

    ImageType GetImageType() const { return m_type; }
    void SetImageType(ImageType type);
    FillOrigin GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin origin);
    // 0 to 1; values outside are taken as the nearest end, and not a number as 0.
    float FillAmount() const;
    void SetFillAmount(float amount);

    static void Reflect(TypeBuilder<Image>& type);

private:
    std::string m_atlas = "UI";
    std::string m_sprite;
    ImageType m_type = ImageType::Simple;
    FillOrigin m_fillOrigin = FillOrigin::Left;
    float m_fillAmount = 1.0f;

    mutable const Sprite* m_resolved = nullptr;
    mutable bool m_isResolved = false;
};

} // namespace engine::ui
