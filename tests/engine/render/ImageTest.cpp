/*
 * Takes pictures through PNG bytes and files and back: pixels must survive, while bytes that are
 * no PNG or sides above the cap must give an empty optional. The last test runs a world with no
 * renderer attached and checks that a capture request is still answered, once and with null.
 */
#include "engine/render/Image.h"
#include "engine/render/FrameCapture.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

using engine::Image;

TEST(Image, PngRoundTripsWithOrWithoutAlphaAndRowsFlip) {
    Image image(3, 2);
    for (int i = 0; i < 6; ++i) {
        for (int c = 0; c < 4; ++c) {
            // The bytes run from 0 to 5 * 40 + 3 = 203 and none repeats, so a swapped channel,
            // pixel or row shows.
            image.Pixels()[static_cast<std::size_t>(i * 4 + c)] = static_cast<std::uint8_t>(i * 40 + c);
        }
    }
    const std::optional<Image> decoded = Image::Decode(image.EncodePng(true));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->Width(), 3);
    EXPECT_EQ(decoded->Height(), 2);
    EXPECT_EQ(decoded->Pixels(), image.Pixels());

    const std::optional<Image> opaque = Image::Decode(image.EncodePng(false));
    ASSERT_TRUE(opaque.has_value());
    EXPECT_EQ(opaque->At(2, 1)[0], image.At(2, 1)[0]);
    // The pixel's alpha was 203; a PNG written without alpha decodes as fully opaque.
    EXPECT_EQ(opaque->At(2, 1)[3], 255);

    image.FlipRows();
    // Row 1 began with pixel 3, and 3 * 40 = 120.
    EXPECT_EQ(image.At(0, 0)[0], 120);
    EXPECT_EQ(image.At(0, 1)[0], 0);
    EXPECT_FALSE(Image::Decode({1, 2, 3, 4}).has_value());
    EXPECT_FALSE(Image::Decode({}).has_value());
}

// The side cap is read from the header, before the pixels take any memory.
TEST(Image, APictureLargerThanTheCapIsRefusedWithItsSize) {
    const std::vector<std::uint8_t> wide = Image(Image::kDefaultMaxSide + 1, 1).EncodePng(false);
    EXPECT_FALSE(Image::Decode(wide).has_value());
    EXPECT_TRUE(Image::Decode(wide, Image::kDefaultMaxSide + 1).has_value());
    EXPECT_TRUE(Image::Decode(Image(Image::kDefaultMaxSide, 1).EncodePng(false)).has_value());

    const topple::test::TempFolder folder;
    const auto file = folder.Path() / "wide.png";
    std::string error;
    ASSERT_TRUE(Image(1, Image::kDefaultMaxSide + 1).WritePng(file, false, error)) << error;
    EXPECT_FALSE(Image::Load(file, error).has_value());
    EXPECT_EQ(error, file.string() + ": 1x4097 pixels, larger than the 4096x4096 a picture may have");
}

// Without a renderer that draws, a capture is answered with no picture as the frame draws.
TEST(FrameCapture, HeadlessRequestsGetNoPicture) {
    engine::World world;
    int answers = 0;
    // Starts as true, so the false expected below can only come from the callback.
    bool gotPicture = true;
    engine::FrameCapture::Of(world).Request([&](const Image* picture) {
        ++answers;
        gotPicture = picture != nullptr;
    });
    // More than one frame, so that a second answer to the same request would be counted.
    world.Run(2);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(gotPicture);
}

} // namespace
