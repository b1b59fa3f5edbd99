/*
 * Exercises drawing into a texture, reading it back and showing that texture in an ordinary frame.
 * Most tests draw objects into a RenderTexture, then check single pixels either in the target
 * itself or on the fixture's output through an Image of its texture. The remaining ones cover a
 * lost context, a renderer that is gone, and replacing a container's children by one picture.
 * Tolerances are zero for opaque or empty pixels and a few levels where blending rounds.
 */
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include "support/PixelTesting.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace engine {
namespace {

using vortalis::test::NearColor;
using vortalis::test::pixelAt;
using vortalis::test::Rgba;

using RenderTextureFixture = test::OffscreenFixture;

TEST_F(RenderTextureFixture, DrawsObjectsWhereTheirMatrixPutsThem) {
    RenderTexture target(renderer, 32, 32);
    auto quad = Quad::create(8, 8, 0x00FF00);
    quad->setPosition(4, 4);
    EXPECT_TRUE(target.draw(*quad));
    // A given matrix replaces the quad's own position. It lands on 20 to 28; were the two combined
    // it would start at 24 and leave (21, 21) empty.
    const Matrix elsewhere = Matrix::translation(20, 20);
    EXPECT_TRUE(target.draw(*quad, &elsewhere));

    const PixelBuffer picture = target.readPixels();
    EXPECT_THAT(pixelAt(picture, 5, 5), NearColor(Rgba{0, 255, 0, 255}, 0));
    EXPECT_THAT(pixelAt(picture, 21, 21), NearColor(Rgba{0, 255, 0, 255}, 0));
    EXPECT_THAT(pixelAt(picture, 15, 15), NearColor(Rgba{0, 0, 0, 0}, 0));

    auto image = Image::create(target.texture());
    image->setPosition(16, 16);
    // The image sits at (16, 16), so the target's pixel (5, 5) appears at (21, 21). Where the
    // target is empty the blue background shows through.
    EXPECT_THAT(pixelAt(show(*image, 0x0000FF), 16 + 5, 16 + 5), NearColor(Rgba{0, 255, 0, 255}, 0));
    EXPECT_THAT(pixelAt(show(*image, 0x0000FF), 16 + 15, 16 + 15), NearColor(Rgba{0, 0, 255, 255}, 0));

    EXPECT_FALSE(target.draw(*quad, nullptr, 0)) << "nothing to draw at alpha 0";
}

TEST_F(RenderTextureFixture, TranslucentDrawsComposeAsOnScreen) {
    RenderTexture target(renderer, 16, 16);
    auto quad = Quad::create(16, 16, 0xFF0000);
    quad->setAlpha(0.5);
    target.draw(*quad);
    target.draw(*quad);
    // Two halves over nothing: three quarters of full red.
    EXPECT_THAT(pixelAt(target.readPixels(), 8, 8), NearColor(Rgba{255, 0, 0, 191}, 2));

    // Shown over white, the picture gives what drawing the two quads there directly gives.
    auto direct = DisplayObjectContainer::create();
    for (int i = 0; i < 2; ++i) {
        auto copy = Quad::create(16, 16, 0xFF0000);
        copy->setAlpha(0.5);
        direct->addChild(copy);
    }
    // Each half-transparent red halves the white's green and blue, 255 to about 128 to about 64.
    // The picture, three quarters opaque, lets the same quarter through.
    const Rgba expected = pixelAt(show(*direct, 0xFFFFFF), 8, 8);
    EXPECT_THAT(pixelAt(show(*Image::create(target.texture()), 0xFFFFFF), 8, 8), NearColor(expected, 3));

    // Clearing replaces what was drawn instead of blending over it, so no red remains.
    target.clear(0x0000FF, 1);
    EXPECT_THAT(pixelAt(target.readPixels(), 8, 8), NearColor(Rgba{0, 0, 255, 255}, 0));
}

TEST_F(RenderTextureFixture, ScaleAndContentsOfAContainer) {
    // Sizes are in points, two pixels each here; 20.4 pixels round up to 21 so that the last
    // fraction of a point has room.
    RenderTexture target(renderer, 10.2, 8, 2);
    EXPECT_EQ(target.texture()->nativeWidth(), 21);
    EXPECT_EQ(target.texture()->nativeHeight(), 16);

    auto container = DisplayObjectContainer::create();
    container->setPosition(100, 100);  // left out: only the contents are drawn
    container->setAlpha(0.2);
    container->setClipRect(Rectangle{0, 0, 4, 8});
    container->addChild(Quad::create(8, 8, 0xFFFFFF));
    // The clip, 0 to 4 points, moves with the contents to 1 to 5, which is pixels 2 to 10. So x 3
    // is filled and x 1 and 11 are empty, although the quad alone would reach pixel 18. The full
    // alpha at x 3 shows that the container's 0.2 is left out as well.
    target.drawContents(*container, 1, 0);
    const PixelBuffer picture = target.readPixels();
    EXPECT_THAT(pixelAt(picture, 3, 3), NearColor(Rgba{255, 255, 255, 255}, 0));
    EXPECT_THAT(pixelAt(picture, 1, 3), NearColor(Rgba{0, 0, 0, 0}, 0)) << "shifted by one point, two pixels";
    EXPECT_THAT(pixelAt(picture, 11, 3), NearColor(Rgba{0, 0, 0, 0}, 0)) << "the container's clip holds";
}

TEST_F(RenderTextureFixture, KeepsItsPictureThroughALostContext) {
    RenderTexture target(renderer, 8, 8);
    target.draw(*Quad::create(8, 8, 0xFFFF00));
    auto image = Image::create(target.texture());
    EXPECT_THAT(pixelAt(show(*image), 4, 4), NearColor(Rgba{255, 255, 0, 255}, 0));
    renderer->contextLost();
    // Nothing is drawn into the target again after the loss; the same image must still find its
    // picture.
    EXPECT_THAT(pixelAt(show(*image), 4, 4), NearColor(Rgba{255, 255, 0, 255}, 0));
}

TEST_F(RenderTextureFixture, DrawsNothingOnceTheRendererIsGone) {
    RenderTexture target(renderer, 8, 8);
    std::vector<std::string> logged;
    SdlRenderer::setLogSink([&](std::string_view line) { logged.emplace_back(line); });
    // Drops the fixture's pointer; the target must not keep the renderer alive. The draw and the
    // read that follow log one line between them, not one each.
    renderer.reset();
    EXPECT_FALSE(target.draw(*Quad::create(8, 8, 0xFFFFFF)));
    EXPECT_THAT(pixelAt(target.readPixels(), 4, 4), NearColor(Rgba{0, 0, 0, 0}, 0));
    EXPECT_EQ(logged.size(), 1u);
    // The sink refers to the local `logged`, so it has to be removed before the test returns.
    SdlRenderer::setLogSink(nullptr);
}

TEST_F(RenderTextureFixture, FlattenReplacesChildrenByOneImage) {
    auto layer = DisplayObjectContainer::create();
    layer->setPosition(3, 2);
    auto first = Quad::create(10, 10, 0xFF0000);
    first->setPosition(10, 10);
    auto second = Quad::create(10, 6, 0x00FF00);
    second->setPosition(30, 20);
    second->setAlpha(0.5);
    layer->addChild(first);
    layer->addChild(second);
    const PixelBuffer before = show(*layer, 0x202020);

    auto image = RenderTexture::flatten(renderer, *layer);
    ASSERT_TRUE(image);
    ASSERT_EQ(layer->numChildren(), 1);
    EXPECT_EQ(layer->getChildAt(0), image);
    // The image starts at the upper left of the children's joint bounds, in the layer's own space:
    // (10, 10), without the layer's offset of (3, 2).
    EXPECT_EQ(image->x(), 10);
    EXPECT_EQ(image->y(), 10);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_TRUE(second->isDisposed());

    const PixelBuffer after = show(*layer, 0x202020);
    // On the output, with the layer's offset, these points fall in the first quad, in the
    // translucent second one, in the gap between them inside the image, and outside it.
    for (const auto& [x, y] : {std::pair{15, 15}, {35, 23}, {25, 15}, {2, 2}}) {
        SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
        EXPECT_THAT(pixelAt(after, x, y), NearColor(pixelAt(before, x, y), 3));
    }
    renderer->beginFrame();
    renderer->drawTree(*layer);
    EXPECT_EQ(renderer->batchCount(), 1);

    EXPECT_FALSE(RenderTexture::flatten(renderer, *DisplayObjectContainer::create())) << "nothing to flatten";
}

}  // namespace
}  // namespace engine
