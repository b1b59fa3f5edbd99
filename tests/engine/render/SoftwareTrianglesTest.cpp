// Turned and skewed pictures on the software renderer: filtered, kept inside their own
// rectangle of the atlas, each pixel drawn once.
#include "engine/render/SoftwareTriangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <numbers>
#include <set>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderer.h"
#include "support/PixelTesting.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace engine {
namespace {

using vortalis::test::NearColor;
using vortalis::test::pixelAt;
using vortalis::test::Rgba;

using TurnedPictures = test::OffscreenFixture;

// An 8 x 4 atlas: on the left a 4 x 4 picture, black and white in vertical halves; on the
// right its neighbour, pure red, touching it.
std::shared_ptr<Texture> atlas() {
    std::vector<std::uint8_t> pixels(8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y * 8 + x) * 4];
            if (x >= 4) p[0] = 255;
            else p[0] = p[1] = p[2] = x >= 2 ? 255 : 0;
            p[3] = 255;
        }
    return Texture::fromPixels(8, 4, pixels);
}

// The left picture, magnified 12 times and turned about its centre, in the middle of the output.
std::shared_ptr<Image> turned(double radians) {
    auto image = Image::create(Texture::fromTexture(atlas(), {0, 0, 4, 4}));
    image->setPivot(2, 2);
    image->setScale(12);
    image->setRotation(radians);
    image->setPosition(32, 32);
    return image;
}

TEST_F(TurnedPictures, AreFilteredInsideTheirOwnRectangle) {
    // Multiplied or modulated over white, the black and white picture shows as itself.
    struct Case {
        const char* name;
        double radians;
        BlendMode mode = BlendMode::of(BlendMode::Kind::Normal);
        std::uint32_t background = 0x000000;
    };
    const Case cases[] = {
        {"a slight turn", 0.1},
        {"an eighth of a turn", std::numbers::pi / 4},
        {"mirrored and turned", -2.5},
        {"multiplied", 0.3, BlendMode::of(BlendMode::Kind::Multiply), 0xFFFFFF},
        {"modulated", -0.7, BlendMode::custom(BlendFactor::DST_COLOR, BlendFactor::ZERO), 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeChildren();
        auto image = turned(c.radians);
        image->setBlendMode(c.mode);
        root->addChild(image);
        renderer->resetStatistics();
        const PixelBuffer picture = frame(c.background);
        EXPECT_GT(renderer->statistics().filteredTriangleRuns, 0);
        // Kept beside the test program for a look by eye.
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "turnedPictures";
        std::filesystem::create_directories(folder);
        PngFile::save(picture, (folder / (std::string(c.name) + ".png")).string());
        std::set<int> greys;
        int reddish = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const Rgba p = pixelAt(picture, x, y);
                // Filtering never reaches the red neighbour: every pixel is a grey.
                if (p.r > p.g + 8) ++reddish;
                greys.insert(p.g);
            }
        EXPECT_EQ(reddish, 0) << "the neighbour bled in";
        // Between black and white the edge runs through many greys, not a step.
        EXPECT_GT(greys.size(), 10u);
        // The middle of each half is its own colour.
        const double along = std::cos(c.radians) * 12, across = std::sin(c.radians) * 12;
        EXPECT_THAT(pixelAt(picture, static_cast<int>(32 - 1.2 * along), static_cast<int>(32 - 1.2 * across)),
                    NearColor(Rgba{0, 0, 0, 255}, 12));
        EXPECT_THAT(pixelAt(picture, static_cast<int>(32 + 1.2 * along), static_cast<int>(32 + 1.2 * across)),
                    NearColor(Rgba{255, 255, 255, 255}, 12));
    }
}

TEST_F(TurnedPictures, AMultipliedPictureDarkensByItsCoverage) {
    // A black square at half opacity multiplied over grey halves the grey; a red one keeps the
    // red channel and halves the others. Turned, both are drawn here and not by SDL.
    struct Case {
        const char* name;
        std::uint32_t colour;
        Rgba expected;
    };
    const Case cases[] = {
        {"black", 0xFF000000, Rgba{100, 100, 100, 255}},
        {"red", 0xFFFF0000, Rgba{200, 100, 100, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeChildren();
        auto image = Image::create(Texture::fromColor(4, 4, c.colour));
        image->setPivot(2, 2);
        image->setScale(10);
        image->setRotation(0.5);
        image->setPosition(32, 32);
        image->setAlpha(0.5);
        image->setBlendMode(BlendMode::of(BlendMode::Kind::Multiply));
        root->addChild(image);
        renderer->resetStatistics();
        const PixelBuffer picture = frame(0xC8C8C8);
        EXPECT_GT(renderer->statistics().filteredTriangleRuns, 0);
        EXPECT_THAT(pixelAt(picture, 32, 32), NearColor(c.expected, 2));
        EXPECT_THAT(pixelAt(picture, 2, 2), NearColor(Rgba{200, 200, 200, 255}, 0)) << "outside it, untouched";
    }
}

TEST_F(TurnedPictures, TrianglesSharingAnEdgeDrawItOnce) {
    // A half-transparent white square, turned: over black every pixel inside is the same grey,
    // the diagonal where its two triangles meet too.
    auto image = Image::create(Texture::fromColor(4, 4, 0xFFFFFFFF));
    image->setPivot(2, 2);
    image->setScale(10);
    image->setRotation(0.3);
    image->setPosition(32, 32);
    image->setAlpha(0.5);
    root->addChild(image);
    const PixelBuffer picture = frame(0x000000);
    for (int d = -12; d <= 12; ++d) {
        SCOPED_TRACE(d);
        EXPECT_THAT(pixelAt(picture, 32 + d, 32 + d), NearColor(Rgba{128, 128, 128, 255}, 2));
        EXPECT_THAT(pixelAt(picture, 32 + d, 32 - d), NearColor(Rgba{128, 128, 128, 255}, 2));
    }
}

TEST_F(TurnedPictures, UnturnedAndUnfilteredPicturesStayWithSdlsExactCopies) {
    struct Case {
        const char* name;
        double radians;
        TextureSmoothing smoothing;
    };
    const Case cases[] = {
        {"upright, filtered", 0, TextureSmoothing::Bilinear},
        {"turned, by nearest texel", 0.4, TextureSmoothing::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeChildren();
        auto image = turned(c.radians);
        image->setTextureSmoothing(c.smoothing);
        root->addChild(image);
        renderer->resetStatistics();
        frame();
        EXPECT_EQ(renderer->statistics().filteredTriangleRuns, 0);
    }
}

TEST(SoftwareTriangles, NeverDrawsOutsideItsTarget) {
    // A turned picture reaching far past a 4 x 4 target with a clip larger than the target.
    std::vector<std::uint32_t> pixels(4 * 4 + 4, 0x12345678);
    const SoftwareTriangles::Target target{pixels.data(), 4, 4, 4, {-10, -10, 40, 40}};
    const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    const SoftwareTriangles::Picture picture{white.data(), 4, 4, false};
    auto corner = [](float x, float y, float u, float v) {
        SDL_Vertex vertex{};
        vertex.position = {x, y};
        vertex.tex_coord = {u, v};
        vertex.color = {255, 255, 255, 255};
        return vertex;
    };
    const std::vector<SDL_Vertex> corners = {corner(2, -20, 0, 0), corner(24, 2, 1, 0), corner(-20, 2, 0, 1),
                                             corner(2, 24, 1, 1)};
    SoftwareTriangles::draw(target, picture, corners, std::vector<int>{0, 1, 3, 0, 3, 2}, SoftwareTriangles::Blend::Blend);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pixels[static_cast<std::size_t>(i)], 0xFFFFFFFFu) << i;
    for (int i = 16; i < 20; ++i) EXPECT_EQ(pixels[static_cast<std::size_t>(i)], 0x12345678u) << "past the target";
}

TEST(SoftwareTriangles, RecognisesRectangleCopies) {
    auto corner = [](float x, float y, float u, float v) {
        SDL_Vertex vertex{};
        vertex.position = {x, y};
        vertex.tex_coord = {u, v};
        vertex.color = {255, 255, 255, 255};
        return vertex;
    };
    struct Case {
        const char* name;
        std::vector<SDL_Vertex> corners;  // top left, top right, bottom left, bottom right
        bool copy;
    };
    const std::vector<Case> cases = {
        {"upright", {corner(0, 0, 0, 0), corner(8, 0, 1, 0), corner(0, 8, 0, 1), corner(8, 8, 1, 1)}, true},
        {"mirrored", {corner(0, 0, 1, 0), corner(8, 0, 0, 0), corner(0, 8, 1, 1), corner(8, 8, 0, 1)}, false},
        {"turned", {corner(4, 0, 0, 0), corner(8, 4, 1, 0), corner(0, 4, 0, 1), corner(4, 8, 1, 1)}, false},
        {"texture laid sideways", {corner(0, 0, 0, 0), corner(8, 0, 0, 1), corner(0, 8, 1, 0), corner(8, 8, 1, 1)}, false},
    };
    const std::vector<int> indices = {0, 1, 3, 0, 3, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SoftwareTriangles::isRectangleCopy(c.corners, indices), c.copy);
    }
    EXPECT_FALSE(SoftwareTriangles::isQuad(std::vector<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace engine
