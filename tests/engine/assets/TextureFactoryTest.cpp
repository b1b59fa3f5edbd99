#include "engine/assets/TextureFactory.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetTesting.h"
#include "engine/core/UnseededRandom.h"

using namespace engine;

TEST(TextureFactory, DecodesPngIntoStraightRgbaPixels) {
    const std::string png = asset_testing::imageBytes(2, 2, {0xFF000080, 0x00FF00FF, 0x0000FFFF, 0xFFFFFF00});
    const TextureDecodeResult result =
        TextureFactory::fromImageBytes({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}, 2, "tiny.png");
    ASSERT_TRUE(result.ok()) << result.error;
    const Texture& texture = *result.texture;
    EXPECT_EQ(texture.nativeWidth(), 2);
    EXPECT_EQ(texture.width(), 1);  // at scale 2
    EXPECT_FALSE(texture.premultipliedAlpha());
    ASSERT_NE(texture.pixels(), nullptr);
    EXPECT_EQ(*texture.pixels(),
              (std::vector<std::uint8_t>{255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0}));
}

TEST(TextureFactory, DecodesJpeg) {
    const std::string jpeg =
        asset_testing::imageBytes(8, 8, std::vector<std::uint32_t>(64, 0x3366CCFF), asset_testing::ImageFormat::Jpeg);
    const TextureDecodeResult result = TextureFactory::fromImageBytes(
        {reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()}, 1, "photo.jpg");
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& pixels = *result.texture->pixels();
    ASSERT_EQ(pixels.size(), 8u * 8 * 4);
    // Lossy, but a flat colour comes back close and opaque.
    EXPECT_NEAR(pixels[0], 0x33, 4);
    EXPECT_NEAR(pixels[1], 0x66, 4);
    EXPECT_NEAR(pixels[2], 0xCC, 4);
    EXPECT_EQ(pixels[3], 255);
}

TEST(TextureFactory, RefusesWhatIsNoPicture) {
    const std::string cases[] = {"", "not a picture at all", asset_testing::pngOfColor(4, 4, 0xFFFFFFFF).substr(0, 40)};
    for (const auto& bytes : cases) {
        const TextureDecodeResult result = TextureFactory::fromImageBytes(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 1, "broken.png");
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.starts_with("broken.png: ")) << result.error;
    }
}

TEST(TextureFactory, PlaceholderIsASquareOfARandomColour) {
    UnseededRandom::setSource([] { return 0.5; });
    auto texture = TextureFactory::placeholder();
    UnseededRandom::setSource(nullptr);
    EXPECT_EQ(texture->width(), 100);
    EXPECT_EQ(texture->height(), 100);
    const auto& pixels = *texture->pixels();
    EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4)),
              (std::vector<std::uint8_t>{0x7F, 0xFF, 0xFF, 0xFF}));
}
