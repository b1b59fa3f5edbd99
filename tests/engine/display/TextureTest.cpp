/*
 * Checks textures from pixel storage up to the images and meshes that show them. A root owns
 * pixels and an upload handle, while a region maps its own 0 to 1 coordinates onto that root and
 * shares its upload state. The later tests follow those coordinates and sizes into image vertices,
 * scaling and hit testing. None of it needs a graphics context, as plain shared integers serve as
 * handles.
 */
#include "engine/display/Texture.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "support/PointTesting.h"

using namespace engine;
using vortalis::test::expectPointNear;

namespace {
std::shared_ptr<Texture> atlas(int width, int height) { return Texture::fromColor(width, height, 0xFF336699); }
}  // namespace

TEST(Texture, RootKeepsItsPixelsAndSizeInPoints) {
    // At scale 2 the 64 x 32 pixels measure 32 x 16 points, while the stored bytes stay at four
    // per native pixel.
    auto texture = Texture::fromPixels(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 7), 2);
    EXPECT_EQ(texture->width(), 32);
    EXPECT_EQ(texture->height(), 16);
    EXPECT_EQ(texture->nativeWidth(), 64);
    ASSERT_NE(texture->pixels(), nullptr);
    EXPECT_EQ(texture->pixels()->size(), 64u * 32 * 4);
    EXPECT_THROW(Texture::fromPixels(4, 4, std::vector<std::uint8_t>(10)), std::invalid_argument);
    // Zero width times four bytes does match an empty buffer, so the dimensions must be refused in
    // their own right.
    EXPECT_THROW(Texture::fromPixels(0, 4, {}), std::invalid_argument);

    auto square = Texture::fromColor(2, 1, 0x80FF0000);
    // The colour is given as ARGB and stored as RGBA bytes. Red stays 255 beside alpha 128, so it
    // is not premultiplied.
    EXPECT_EQ(*square->pixels(), (std::vector<std::uint8_t>{255, 0, 0, 128, 255, 0, 0, 128}));
}

struct RegionCase {
    const char* name;
    Rectangle region;
    bool rotated;
    double width, height;
    Point topLeftUV, topRightUV, bottomLeftUV;
};

TEST(Texture, SubTextureCoordinatesOnTheRoot) {
    // On the 200 x 100 root the upright region runs from 50 / 200 = 0.25 to 150 / 200 = 0.75
    // across and down to 50 / 100 = 0.5. The rotated one stores 50 x 100 but reports 100 x 50, and
    // moving right across its picture moves down the root.
    const RegionCase cases[] = {
        {"upright", {50, 0, 100, 50}, false, 100, 50, {0.25, 0}, {0.75, 0}, {0.25, 0.5}},
        // Stored a quarter turn clockwise: the picture's top-left corner lies at the region's top-right.
        {"rotated", {0, 0, 50, 100}, true, 100, 50, {0.25, 0}, {0.25, 1}, {0, 0}},
    };
    auto root = atlas(200, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sub = Texture::fromTexture(root, c.region, std::nullopt, c.rotated);
        EXPECT_EQ(sub->width(), c.width);
        EXPECT_EQ(sub->height(), c.height);
        expectPointNear(sub->rootUV(0, 0), c.topLeftUV);
        expectPointNear(sub->rootUV(1, 0), c.topRightUV);
        expectPointNear(sub->rootUV(0, 1), c.bottomLeftUV);
        EXPECT_EQ(&sub->root(), root.get());
    }
}

TEST(Texture, RegionOfARegionMapsThroughBoth) {
    auto root = atlas(200, 100);
    auto half = Texture::fromTexture(root, {100, 0, 100, 100});
    auto quarter = Texture::fromTexture(half, {0, 50, 50, 50});
    // The offsets add up to (100, 50) on the 200 x 100 root, giving (0.5, 0.5); 50 units further
    // lies (150, 100), giving (0.75, 1).
    expectPointNear(quarter->rootUV(0, 0), {0.5, 0.5});
    expectPointNear(quarter->rootUV(1, 1), {0.75, 1});
    // Nesting is resolved to the outermost texture, not to the half in between.
    EXPECT_EQ(&quarter->root(), root.get());
}

TEST(Texture, LostContextDropsHandlesAndRestoresWhatHasNoPixels) {
    auto withPixels = atlas(4, 4);
    auto rendered = Texture::empty(8, 8);
    int restored = 0;
    rendered->setRestoreCallback([&](Texture& t) {
        EXPECT_EQ(&t, rendered.get());
        ++restored;
    });
    // Passing the current content revision marks the handle as up to date with the pixels.
    withPixels->setHandle(std::make_shared<int>(1), withPixels->contentRevision());
    rendered->setHandle(std::make_shared<int>(2), rendered->contentRevision());
    auto sub = Texture::fromTexture(withPixels, {0, 0, 2, 2});
    EXPECT_FALSE(sub->needsUpload());  // a region answers for its root

    Texture::dropAllHandles();
    EXPECT_EQ(withPixels->handle(), nullptr);
    EXPECT_EQ(rendered->handle(), nullptr);
    EXPECT_TRUE(sub->needsUpload());
    // Just the texture without pixels has to be drawn anew by its callback; the other one can be
    // uploaded again from the 4 * 4 * 4 = 64 bytes it kept.
    EXPECT_EQ(restored, 1);
    ASSERT_NE(withPixels->pixels(), nullptr);  // ready to upload again
    EXPECT_EQ(withPixels->pixels()->size(), 64u);
}

TEST(Texture, NewPixelsAskForAnUpload) {
    auto texture = atlas(2, 2);
    texture->setHandle(std::make_shared<int>(0), texture->contentRevision());
    EXPECT_FALSE(texture->needsUpload());
    // A 2 x 2 texture takes exactly 16 bytes; a wrong size is reported by the return value, not by
    // an exception.
    EXPECT_FALSE(texture->setPixels(std::vector<std::uint8_t>(3)));
    EXPECT_TRUE(texture->setPixels(std::vector<std::uint8_t>(16, 9)));
    EXPECT_TRUE(texture->needsUpload());
    // The size is right here, but a texture created empty holds no pixels to replace.
    EXPECT_FALSE(Texture::empty(2, 2)->setPixels(std::vector<std::uint8_t>(16)));
}

TEST(Image, TrimmedPictureKeepsItsFullSizeAndPlace) {
    auto root = atlas(100, 100);
    // 40 x 30 stored, from a 60 x 50 picture whose top-left 5 x 10 margin was trimmed away.
    auto trimmed = Texture::fromTexture(root, {0, 0, 40, 30}, Rectangle{-5, -10, 60, 50});
    auto image = Image::create(trimmed);
    // The bounds cover the untrimmed picture, so layout does not shift when an atlas trims its
    // margins.
    EXPECT_EQ(image->getBounds(image.get()), (Rectangle{0, 0, 60, 50}));
    const auto& v = image->vertices();
    // The vertices cover just the stored part: from the margin (5, 10) to (5 + 40, 10 + 30). Their
    // texture coordinates end at 40 / 100 and 30 / 100 of the root.
    EXPECT_EQ(v[0].x, 5);
    EXPECT_EQ(v[0].y, 10);
    EXPECT_EQ(v[3].x, 45);
    EXPECT_EQ(v[3].y, 40);
    EXPECT_FLOAT_EQ(v[3].u, 0.4f);
    EXPECT_FLOAT_EQ(v[3].v, 0.3f);
}

TEST(Image, WidthScalesAndANewTextureKeepsTheScale) {
    auto parent = DisplayObjectContainer::create();
    auto image = Image::create(Texture::fromTexture(atlas(100, 100), {0, 0, 20, 10}));
    parent->addChild(image);
    image->setWidth(60);
    EXPECT_EQ(image->scaleX(), 3);
    image->setTexture(Texture::fromTexture(atlas(100, 100), {0, 0, 30, 30}));
    // The scale is kept, not the width of 60: 30 * 3 = 90 across, while the untouched vertical
    // scale leaves 30.
    EXPECT_EQ(image->scaleX(), 3);
    EXPECT_EQ(image->width(), 90);
    EXPECT_EQ(image->height(), 30);
    EXPECT_THROW(image->setTexture(nullptr), std::invalid_argument);
    EXPECT_THROW(Image::create(nullptr), std::invalid_argument);
    image->setSmoothing(false);
    EXPECT_EQ(image->textureSmoothing(), TextureSmoothing::None);
}

TEST(Quad, CornerColoursAndTriangleHitTests) {
    auto quad = Quad::create(10, 10, 0x123456);
    EXPECT_EQ(quad->color(), 0x123456u);
    quad->setVertexColor(3, 0xFF0000);
    quad->setVertexAlpha(3, 2);  // kept within 0 to 1
    EXPECT_EQ(quad->vertexColor(3), 0xFF0000u);
    EXPECT_EQ(quad->vertexAlpha(3), 1);
    EXPECT_EQ(quad->vertexColor(0), 0x123456u);

    // A triangle mesh is hit inside its triangles only.
    auto triangle = std::make_shared<Mesh>(std::vector<Vertex>{{0, 0}, {10, 0}, {0, 10}}, std::vector<std::uint32_t>{0, 1, 2});
    EXPECT_EQ(triangle->hitTest({2, 2}), triangle.get());
    // Inside the 10 x 10 bounds but beyond the slanted edge, where x + y exceeds 10.
    EXPECT_EQ(triangle->hitTest({8, 8}), nullptr);
    EXPECT_EQ(triangle->getBounds(triangle.get()), (Rectangle{0, 0, 10, 10}));
    // One vertex with indices up to 2: the constructor rejects indices past the end, so drawing
    // can use them unchecked.
    EXPECT_THROW(Mesh({{0, 0}}, {0, 1, 2}), std::out_of_range);
}
