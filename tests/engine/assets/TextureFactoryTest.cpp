/*
 * Decodes encoded image bytes into RGBA textures and checks both the pixels and the refusals.
 * Pictures are made in memory, passed to TextureFactory::fromImageBytes with a scale and a source
 * name, and the result is either a texture or an error that starts with that name. The placeholder
 * test instead fixes the process-wide random source for one call.
 */
#include "engine/assets/TextureFactory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetTesting.h"
#include "engine/core/UnseededRandom.h"

using namespace engine;

TEST(TextureFactory, DecodesPngIntoStraightRgbaPixels) {
    // Colours are written as 0xRRGGBBAA, so 0xFF000080 must come back as 255, 0, 0, 128. The last
    // pixel has alpha 0 but keeps 255 in its colour bytes; premultiplied pixels would hold 0
    // there.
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
    // Four bytes for each of the 64 pixels make 256. The check comes before the indexing below.
    ASSERT_EQ(pixels.size(), 8u * 8 * 4);
    // Lossy, but a flat colour comes back close and opaque.
    EXPECT_NEAR(pixels[0], 0x33, 4);
    EXPECT_NEAR(pixels[1], 0x66, 4);
    EXPECT_NEAR(pixels[2], 0xCC, 4);
    EXPECT_EQ(pixels[3], 255);
}

TEST(TextureFactory, RefusesWhatIsNoPicture) {
    // The cut PNG keeps its 8-byte signature and 25-byte header chunk within the 40 bytes, so it
    // looks like a PNG at the start and has to fail later than the other two.
    const std::string cases[] = {"", "not a picture at all", asset_testing::pngOfColor(4, 4, 0xFFFFFFFF).substr(0, 40)};
    for (const auto& bytes : cases) {
        const TextureDecodeResult result = TextureFactory::fromImageBytes(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 1, "broken.png");
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.starts_with("broken.png: ")) << result.error;
    }
}

// Pictures of other kinds SDL could read are refused unread: a BMP whose header claims a
// picture of about an exabyte made SDL's reader ask for that much memory.
TEST(TextureFactory, RefusesPicturesOfOtherKindsBeforeDecoding) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    std::string bmp(256, '\0');
    SDL_RWops* out = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
    ASSERT_EQ(SDL_SaveBMP_RW(surface, out, 0), 0) << SDL_GetError();
    // The write position gives the real length of the BMP within the 256 bytes. It must be read
    // before SDL_RWclose frees the stream, which is why the save is told (with 0) not to close it.
    bmp.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    std::string hugeBmp = bmp;
    // A BMP stores width at byte 18 and height at byte 22, both little-endian in four bytes.
    // Filling the lower three of each gives 0x007F7F7F, or 8355711, per side, and the untouched
    // top byte keeps the values positive.
    for (std::size_t at : {18u, 19u, 20u, 22u, 23u, 24u}) hugeBmp[at] = '\x7F';  // width and height
    const std::string cases[] = {bmp, hugeBmp, "GIF89a\x02\x00\x02\x00\x80\x00\x00", std::string("BMFF\xb4\x01\x00\xd4", 8)};
    for (const auto& bytes : cases) {
        const TextureDecodeResult result = TextureFactory::fromImageBytes(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 1, "odd.png");
        EXPECT_FALSE(result.ok());
        // The intact BMP gets the same message as the inflated one, so it is the kind of picture
        // that is refused, not its size. The name "odd.png" does not help: the bytes decide.
        EXPECT_EQ(result.error, "odd.png: cannot decode image: not a PNG or JPEG picture");
    }
}

TEST(TextureFactory, PlaceholderIsASquareOfARandomColour) {
    UnseededRandom::setSource([] { return 0.5; });
    auto texture = TextureFactory::placeholder();
    // The source is shared by the whole process, so it is put back before any expectation runs.
    UnseededRandom::setSource(nullptr);
    EXPECT_EQ(texture->width(), 100);
    EXPECT_EQ(texture->height(), 100);
    const auto& pixels = *texture->pixels();
    // Half of 0xFFFFFF, rounded down, is 0x7FFFFF: red 7F, green FF and blue FF, with full alpha.
    EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4)),
              (std::vector<std::uint8_t>{0x7F, 0xFF, 0xFF, 0xFF}));
}
