/*
 * Holds SlicedImageDecoder to the one-shot TextureFactory reader: for the same bytes both must
 * give the same pixels, size, scale and alpha flag, or the same error. Pictures come from libpng,
 * filled with seeded noise in many colour types, and from a baked atlas. Each goes through
 * sliced(), which steps the decoder with a deadline already past, and through atOnce(), and the
 * two results are compared.
 */
#include "engine/assets/SlicedImageDecoder.h"

#include <png.h>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/assets/AssetTesting.h"
#include "support/BakedAssets.h"

using namespace engine;

namespace {

// A PNG of any kind libpng writes: `samples` holds the rows packed as the colour type and depth
// say (big-endian for 16 bits).
struct PngKind {
    int width, height, colorType, bitDepth;
    int interlace = PNG_INTERLACE_NONE;
    std::vector<png_color> palette = {};
    // Alpha values by palette index; entries beyond the end of this list are opaque.
    std::vector<png_byte> transparency = {};
    // Used only for RGB and grey pictures that have no transparency list. With red and gray both
    // zero, no colour key is written.
    png_color_16 transparentColor = {};
};

std::string writePng(const PngKind& kind, const std::vector<std::uint8_t>& samples) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero;
    // the write structures are released before throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write the PNG fixture");
    }
    // Each piece libpng writes is appended to the string passed as its I/O pointer.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(kind.width), png_uint_32(kind.height), kind.bitDepth, kind.colorType,
                 kind.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!kind.palette.empty()) png_set_PLTE(png, info, kind.palette.data(), int(kind.palette.size()));
    const bool colourKey = kind.colorType == PNG_COLOR_TYPE_RGB || kind.colorType == PNG_COLOR_TYPE_GRAY;
    if (!kind.transparency.empty())
        png_set_tRNS(png, info, kind.transparency.data(), int(kind.transparency.size()), nullptr);
    else if (colourKey && (kind.transparentColor.red || kind.transparentColor.gray))
        png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(&kind.transparentColor));
    png_write_info(png, info);
    // Read after the header is set, since it follows from width, colour type and depth. The
    // samples must hold this many bytes for every row.
    const std::size_t stride = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows;
    for (int y = 0; y < kind.height; ++y) rows.push_back(const_cast<png_bytep>(samples.data() + std::size_t(y) * stride));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> noise(std::size_t count, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, so each case decodes the same
    // picture on every run.
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes) byte = std::uint8_t(random());
    return bytes;
}

std::vector<png_color> greyPalette(int count) {
    std::vector<png_color> palette;
    // The three parts differ, so an entry is not a true grey: index 10 gives (30, 245, 70).
    // Products above 255 wrap, but 255 - i keeps up to 256 entries distinct.
    for (int i = 0; i < count; ++i) palette.push_back({png_byte(i * 3), png_byte(255 - i), png_byte(i * 7)});
    return palette;
}

// Samples of a picture whose every byte is noise, except palette indices kept below `colours`.
std::string noisePng(const PngKind& kind, int channels, unsigned seed, int colours = 256) {
    // Rows are padded to whole bytes: 13 pixels of 4 bits are 52 bits, which take 7 bytes.
    const std::size_t stride = (std::size_t(kind.width) * std::size_t(channels) * std::size_t(kind.bitDepth) + 7) / 8;
    auto samples = noise(stride * std::size_t(kind.height), seed);
    // An index beyond the palette would make the file invalid, so noise is brought into range:
    // with 200 colours the indices run from 0 to 199.
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE && kind.bitDepth == 8)
        for (auto& index : samples) index = std::uint8_t(index % colours);
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE && kind.bitDepth == 4)
        for (auto& pair : samples) pair &= 0x77;  // both indices below 8
    return writePng(kind, samples);
}

// A file that cannot be opened gives an empty string, which the tests using it check for.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string battleAtlas() {
    const std::string folder = vortalis::test::bakedAssetFolder();
    return folder.empty() ? std::string() : readFile(folder + "content/art/hd/battle0-hd.png");
}

TextureDecodeResult atOnce(const std::string& bytes, double scale, const std::string& source) {
    return TextureFactory::fromImageBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, scale,
                                          source);
}

// Decodes with a deadline already past, so every call reads one slice; counts the calls.
TextureDecodeResult sliced(const std::string& bytes, double scale, const std::string& source, int* calls = nullptr) {
    SlicedImageDecoder decoder(bytes, scale, source);
    // Starts at 1 because the loop counts only the calls that return false; the last call, which
    // returns true, is the extra one.
    int count = 1;
    while (!decoder.advance(std::chrono::steady_clock::now() - std::chrono::seconds(1))) ++count;
    if (calls) *calls = count;
    return decoder.take();
}

void expectSameTexture(const TextureDecodeResult& slicedResult, const TextureDecodeResult& oneShot) {
    // An ASSERT here leaves only this helper; the calling test goes on with its next case.
    ASSERT_TRUE(oneShot.ok()) << oneShot.error;
    ASSERT_TRUE(slicedResult.ok()) << slicedResult.error;
    const Texture& a = *slicedResult.texture;
    const Texture& b = *oneShot.texture;
    EXPECT_EQ(a.nativeWidth(), b.nativeWidth());
    EXPECT_EQ(a.nativeHeight(), b.nativeHeight());
    EXPECT_EQ(a.scale(), b.scale());
    EXPECT_EQ(a.premultipliedAlpha(), b.premultipliedAlpha());
    // Checked before the pixels are dereferenced for the comparison.
    ASSERT_NE(a.pixels(), nullptr);
    EXPECT_TRUE(*a.pixels() == *b.pixels()) << "the pixels differ";
}

}  // namespace

TEST(SlicedImageDecoder, GivesTheOneShotTextureByteForByte) {
    const std::string atlas = battleAtlas();
    ASSERT_FALSE(atlas.empty()) << "the baked battle atlas is missing: build the baked assets";
    // Covers the first four of the eight palette entries: index 0 is fully transparent, index 2
    // opaque, and indices 4 to 7, which have no value here, are opaque as well.
    const std::vector<png_byte> translucent = {0, 128, 255, 40};
    const std::vector<png_byte> oneTransparent = {255, 0, 255};
    struct Case {
        const char* name;
        std::string bytes;
        bool manySlices;  // big enough that slicing must show
    };
    // The braces fill PngKind in field order: width, height, colour type, depth, interlacing,
    // palette, transparency, colour key. The numbers after them are the channels, the noise seed
    // and, for some palettes, the colour count.
    const Case cases[] = {
        {"the battle atlas", atlas, true},
        {"odd-sized RGBA", noisePng({37, 23, PNG_COLOR_TYPE_RGBA, 8}, 4, 1), false},
        {"big RGB", noisePng({301, 199, PNG_COLOR_TYPE_RGB, 8}, 3, 2), true},
        {"grey", noisePng({17, 9, PNG_COLOR_TYPE_GRAY, 8}, 1, 3), false},
        {"grey and alpha", noisePng({16, 5, PNG_COLOR_TYPE_GRAY_ALPHA, 8}, 2, 4), false},
        {"palette", noisePng({33, 7, PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, greyPalette(200)}, 1, 5, 200),
         false},
        {"palette, translucent entries",
         noisePng({12, 12, PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, greyPalette(8), translucent}, 1, 6, 8), false},
        {"palette, one transparent entry",
         noisePng({12, 12, PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, greyPalette(8), oneTransparent}, 1, 7, 8),
         false},
        {"palette of 4 bits", noisePng({13, 6, PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, greyPalette(16)}, 1, 8),
         false},
        {"RGB with a colour key",
         noisePng({10, 10, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, {}, {}, {0, 7, 7, 7, 0}}, 3, 9), false},
        {"16-bit RGBA", noisePng({9, 4, PNG_COLOR_TYPE_RGBA, 16}, 4, 10), false},
        {"interlaced RGBA", noisePng({40, 30, PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7}, 4, 11), false},
        {"JPEG", asset_testing::imageBytes(8, 8, std::vector<std::uint32_t>(64, 0x3366CCFF), asset_testing::ImageFormat::Jpeg),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        const TextureDecodeResult result = sliced(c.bytes, 2, c.name, &calls);
        expectSameTexture(result, atOnce(c.bytes, 2, c.name));
        // A picture this big cannot fit into a few slices, so few calls would mean that the
        // deadline was ignored. The small ones may finish in any number.
        if (c.manySlices) {
            EXPECT_GT(calls, 4);
        }
    }
}

TEST(SlicedImageDecoder, RefusesBrokenFilesWithTheOneShotError) {
    const std::string atlas = battleAtlas();
    ASSERT_FALSE(atlas.empty()) << "the baked battle atlas is missing: build the baked assets";
    std::string corrupt = atlas;
    // Inverts 64 bytes in the middle and keeps the length, so the file is damaged but not cut
    // short.
    for (std::size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 64; ++i) corrupt[i] = char(~corrupt[i]);
    const std::string small = noisePng({37, 23, PNG_COLOR_TYPE_RGBA, 8}, 4, 1);
    // The last 12 bytes of a PNG are its empty IEND chunk, and the first 8 are the signature; the
    // cuts below fall exactly on those borders.
    const std::pair<const char*, std::string> cases[] = {
        {"the atlas cut in half", atlas.substr(0, atlas.size() / 2)},
        {"the atlas with damaged data", corrupt},
        {"a small picture without its end", small.substr(0, small.size() - 12)},
        {"only the signature", atlas.substr(0, 8)},
        {"no bytes", ""},
        {"not a picture", "not a picture at all"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const TextureDecodeResult oneShot = atOnce(bytes, 1, "broken.png");
        const TextureDecodeResult result = sliced(bytes, 1, "broken.png");
        // Whatever the one-shot reader makes of it (libpng may let a damaged tail through).
        EXPECT_EQ(result.ok(), oneShot.ok());
        EXPECT_EQ(result.error, oneShot.error);
        if (oneShot.ok()) expectSameTexture(result, oneShot);
    }
    // Nothing taken before the end.
    SlicedImageDecoder decoder(atlas, 1, "atlas.png");
    // advance() was never called, so even a good file yields a result that is not ok.
    EXPECT_FALSE(decoder.take().ok());
}
