/*
 * Checks how an image cut by a 3 x 3 grid fills a box of a chosen size. Its corners keep their
 * size while the edges and the centre stretch or repeat, and the mesh is read back as patches that
 * pair a place in the box with a part of the texture. Later tests set it beside a plain Image for
 * atlas regions, and check trimmed pictures, sizing and the limits of the grid. Changing the size,
 * tiling, texture or colour acts on the existing image, so the tests read the mesh after the last
 * change.
 */
#include "engine/display/Scale9Image.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/display/DisplayObjectContainer.h"
#include "support/GeometryTesting.h"
#include "support/MeshTesting.h"

using namespace engine;
using vortalis::test::expectPatchesNear;
using vortalis::test::quadPatchesOf;
using vortalis::test::QuadPatch;

namespace {
constexpr double T = 1.0 / 3;  // a third of the 30-unit test texture

std::shared_ptr<Texture> square30() { return Texture::fromColor(30, 30, 0xFFFFFFFF); }

// The expected patches run row by row from the top left. Each one gives x, y, width and height in
// the box, then the same four for the texture as fractions of its size.
struct Scale9Case {
    const char* name;
    double width, height;
    bool tiled;
    std::vector<QuadPatch> expected;
};
}  // namespace

// A 30 x 30 texture with the grid at 10, 10, 10 x 10: corners of 10 in every case.
TEST(Scale9Image, LaysOutNinePiecesForTheBox) {
    // At 50 x 40 the corners take 20 each way and leave 30 x 20 for the centre. At a width of 16
    // the two corners share it as 8 and 8, still showing their full thirds, and the middle column
    // disappears. Tiled at 45, the middle 25 are filled by copies of 10, 10 and 5, the last one
    // showing only half of its third so that nothing is squeezed.
    const Scale9Case cases[] = {
        {"stretched centre and edges", 50, 40, false,
         {{{0, 0, 10, 10}, {0, 0, T, T}},   {{10, 0, 30, 10}, {T, 0, T, T}},   {{40, 0, 10, 10}, {2 * T, 0, T, T}},
          {{0, 10, 10, 20}, {0, T, T, T}},  {{10, 10, 30, 20}, {T, T, T, T}},  {{40, 10, 10, 20}, {2 * T, T, T, T}},
          {{0, 30, 10, 10}, {0, 2 * T, T, T}}, {{10, 30, 30, 10}, {T, 2 * T, T, T}},
          {{40, 30, 10, 10}, {2 * T, 2 * T, T, T}}}},
        {"box smaller than two corners shrinks them and drops the centre", 16, 30, false,
         {{{0, 0, 8, 10}, {0, 0, T, T}},
          {{8, 0, 8, 10}, {2 * T, 0, T, T}},
          {{0, 10, 8, 10}, {0, T, T, T}},
          {{8, 10, 8, 10}, {2 * T, T, T, T}},
          {{0, 20, 8, 10}, {0, 2 * T, T, T}},
          {{8, 20, 8, 10}, {2 * T, 2 * T, T, T}}}},
        {"tiled: the middle column repeats and its last copy is cut", 45, 30, true,
         {{{0, 0, 10, 10}, {0, 0, T, T}},
          {{10, 0, 10, 10}, {T, 0, T, T}},
          {{20, 0, 10, 10}, {T, 0, T, T}},
          {{30, 0, 5, 10}, {T, 0, T / 2, T}},
          {{35, 0, 10, 10}, {2 * T, 0, T, T}},
          {{0, 10, 10, 10}, {0, T, T, T}},
          {{10, 10, 10, 10}, {T, T, T, T}},
          {{20, 10, 10, 10}, {T, T, T, T}},
          {{30, 10, 5, 10}, {T, T, T / 2, T}},
          {{35, 10, 10, 10}, {2 * T, T, T, T}},
          {{0, 20, 10, 10}, {0, 2 * T, T, T}},
          {{10, 20, 10, 10}, {T, 2 * T, T, T}},
          {{20, 20, 10, 10}, {T, 2 * T, T, T}},
          {{30, 20, 5, 10}, {T, 2 * T, T / 2, T}},
          {{35, 20, 10, 10}, {2 * T, 2 * T, T, T}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Scale9Image::create(square30(), {10, 10, 10, 10});
        image->setTiled(c.tiled);
        image->setSize(c.width, c.height);
        expectPatchesNear(quadPatchesOf(*image), c.expected);
        // Two triangles a patch make six indices, so dropped pieces may not leave empty triangles
        // behind.
        EXPECT_EQ(image->indices().size(), c.expected.size() * 6);
    }
}

TEST(Scale9Image, TextureScaleSizesCornersAndTheStartingBox) {
    // At a scale of 0.5 the 30-unit texture starts as a box of 15 and its corners measure 5.
    auto image = Scale9Image::create(square30(), {10, 10, 10, 10}, 0.5);
    EXPECT_EQ(image->width(), 15);
    EXPECT_EQ(image->height(), 15);
    // Only the width grows, so the middle column gets 20 - 2 * 5 = 10 while the rows stay at 5.
    image->setSize(20, 15);
    expectPatchesNear(quadPatchesOf(*image),
                      {{{0, 0, 5, 5}, {0, 0, T, T}},     {{5, 0, 10, 5}, {T, 0, T, T}},     {{15, 0, 5, 5}, {2 * T, 0, T, T}},
                       {{0, 5, 5, 5}, {0, T, T, T}},     {{5, 5, 10, 5}, {T, T, T, T}},     {{15, 5, 5, 5}, {2 * T, T, T, T}},
                       {{0, 10, 5, 5}, {0, 2 * T, T, T}}, {{5, 10, 10, 5}, {T, 2 * T, T, T}},
                       {{15, 10, 5, 5}, {2 * T, 2 * T, T, T}}});
}

// Atlas pictures: a grid over the whole picture at the picture's own size must draw exactly
// what a plain image of it draws, trimmed or rotated.
TEST(Scale9Image, AtlasPicturesMatchThePlainImage) {
    auto atlas = Texture::fromColor(100, 100, 0xFFFFFFFF);
    struct AtlasCase {
        const char* name;
        std::shared_ptr<Texture> texture;
    };
    const AtlasCase cases[] = {
        {"plain region", Texture::fromTexture(atlas, {50, 0, 20, 30})},
        {"rotated region", Texture::fromTexture(atlas, {10, 60, 30, 20}, std::nullopt, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Image::create(c.texture);
        // The grid covers the whole picture, which leaves nothing for the corners and edges: the
        // centre is the only piece, with four vertices.
        auto nine = Scale9Image::create(c.texture, {0, 0, c.texture->width(), c.texture->height()});
        ASSERT_EQ(nine->numVertices(), 4);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // Vertices are compared by index, so their order has to match the plain image as well
            // as their places.
            EXPECT_NEAR(nine->vertices()[i].x, image->vertices()[i].x, 1e-5);
            EXPECT_NEAR(nine->vertices()[i].y, image->vertices()[i].y, 1e-5);
            EXPECT_NEAR(nine->vertices()[i].u, image->vertices()[i].u, 1e-5);
            EXPECT_NEAR(nine->vertices()[i].v, image->vertices()[i].v, 1e-5);
        }
    }
}

// A picture trimmed by 5 units on the left: pieces over the trimmed strip shrink to the stored
// part, but the image still answers for its whole box.
TEST(Scale9Image, TrimmedPicturesLeaveTheTrimEmptyButKeepTheBox) {
    auto atlas = Texture::fromColor(100, 100, 0xFFFFFFFF);
    // The frame's x of -5 puts the stored 25 units at 5 to 30 within a box 30 wide.
    auto trimmed = Texture::fromTexture(atlas, {50, 0, 25, 30}, Rectangle{-5, 0, 30, 30});
    auto image = Scale9Image::create(trimmed, {10, 10, 10, 10});
    const auto patches = quadPatchesOf(*image);
    ASSERT_EQ(patches.size(), 9u);
    // The left piece should span 0 to 10, but the picture starts at 5, so it is 5 wide and shows
    // the atlas from 50 to 55. The right piece spans 20 to 30, which is 15 to 25 in the stored
    // part and so starts at 65 in the atlas.
    expectPatchesNear({patches[0], patches[2]}, {{{5, 0, 5, 10}, {0.5, 0, 0.05, 0.1}}, {{20, 0, 10, 10}, {0.65, 0, 0.1, 0.1}}});

    auto parent = DisplayObjectContainer::create();
    parent->addChild(image);
    image->setPosition(100, 50);
    vortalis::test::expectRectNear(image->getBounds(parent.get()), {100, 50, 30, 30});
    // This point lies in the trimmed strip, where there is no triangle, so the hit test has to go
    // by the box.
    EXPECT_EQ(image->hitTest({2, 2}), image.get());
    EXPECT_EQ(image->hitTest({31, 2}), nullptr);
}

TEST(Scale9Image, SizesItselfInsteadOfScaling) {
    auto image = Scale9Image::create(square30(), {10, 10, 10, 10});
    image->setColor(0xFF0000);
    image->setScaleX(-1);
    // Changes the box and not the scale, which is why scaleX is still -1 below and the width reads
    // 80 and not -80.
    image->setWidth(80);
    image->setHeight(-5);
    EXPECT_EQ(image->width(), 80);
    // A negative height counts as 0, and a box without height has no triangles.
    EXPECT_EQ(image->height(), 0);
    EXPECT_EQ(image->scaleX(), -1);
    EXPECT_TRUE(image->indices().empty());
    image->setHeight(30);
    ASSERT_FALSE(image->vertices().empty());
    // The pieces made for the new height must take the colour that was set before they existed.
    for (const auto& v : image->vertices()) EXPECT_EQ(v.color, 0xFF0000u);
}

TEST(Scale9Image, GridIsKeptWithinTheTexture) {
    auto image = Scale9Image::create(square30(), {20, -5, 40, 10});
    // The width of 40 is cut to the 10 units left beyond x 20. The negative y moves to 0 and the
    // height of 10 stays whole.
    EXPECT_EQ(image->scale9Grid(), (Rectangle{20, 0, 10, 10}));
    image->setTexture(Texture::fromColor(25, 25, 0xFFFFFFFF));
    // The narrower texture leaves only 25 - 20 = 5 units for the centre.
    EXPECT_EQ(image->scale9Grid(), (Rectangle{20, 0, 5, 10}));
    EXPECT_THROW(image->setTexture(nullptr), std::invalid_argument);
}
