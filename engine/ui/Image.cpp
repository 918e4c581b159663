/*
 * Holds what an image shows and looks its sprite up lazily. A setter given a new value notes the
 * change for the draw list, and the two name setters also drop the cached sprite, which the next
 * GetSprite finds again through the world's UiSystem.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(Image, "Image");
static const bool g_imageEnums =
    RegisterEnum<ImageType>(
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}}) &&
    RegisterEnum<FillOrigin>({{"Left", FillOrigin::Left}, {"Right", FillOrigin::Right}});

void Image::Reflect(TypeBuilder<Image>& type) {
    ReflectGraphic(type);
    type.Field("Atlas", &Image::m_atlas)
        .Field("Sprite", &Image::m_sprite)
        .Field("Type", &Image::m_type)
        .Field("FillOrigin", &Image::m_fillOrigin)
        .Field("FillAmount", &Image::m_fillAmount);
}

void Image::SetAtlasName(std::string atlas) {
    if (atlas != m_atlas) {
        m_atlas = std::move(atlas);
        m_isResolved = false;
        NoteChange();
    }
}

void Image::SetSpriteName(std::string sprite) {
    if (sprite != m_sprite) {
        m_sprite = std::move(sprite);
        m_isResolved = false;
        NoteChange();
    }
}

const Sprite* Image::GetSprite() const {
    if (!m_isResolved) {
        // An empty name skips the lookup. A null result is cached as well, so a name that is not
        // found is not searched for again until the atlas or sprite name is set to another one.
        m_resolved = m_sprite.empty()
                         ? nullptr
                         : GetGameObject().GetWorld().GetSystem<UiSystem>().FindSprite(m_atlas, m_sprite);
        m_isResolved = true;
    }
    return m_resolved;
}

void Image::SetImageType(ImageType type) {
    if (type != m_type) {
        m_type = type;
        NoteChange();
    }
}

void Image::SetFillOrigin(FillOrigin origin) {
    if (origin != m_fillOrigin) {
        m_fillOrigin = origin;
        NoteChange();
    }
}

float Image::FillAmount() const {
    // The test for not a number comes first because clamp would let it through: its comparisons
    // with both ends are false.
    return std::isnan(m_fillAmount) ? 0.0f : std::clamp(m_fillAmount, 0.0f, 1.0f);
}

void Image::SetFillAmount(float amount) {
    // The raw amount is compared and stored, so going from 1.2 to 1.5 notes a change though both
    // read as 1.
    if (!(amount == m_fillAmount)) {
        m_fillAmount = amount;
        NoteChange();
    }
}

} // namespace engine::ui
