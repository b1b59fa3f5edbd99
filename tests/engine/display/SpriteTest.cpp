/*
 * Renders display trees into a recording sink instead of a screen and checks that a flattened
 * layer draws what its live children would. A traversal walks the tree and hands meshes and
 * filtered objects to the recorder, which turns them into root-space corners and a list of steps.
 * Most tests take one recording frozen and one live or earlier, then compare them corner by
 * corner. A recording shows the tree as it was at that moment, so it must be taken before the next
 * change to the scene.
 */
#include "engine/display/Sprite.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Graphics.h"
#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/Stage.h"

using namespace engine;

namespace {

// What reaches the screen: every triangle corner in root space with its final colour and
// alpha (the state's tint and alpha applied), the root texture and the blend mode.
struct DrawnCorner {
    double x, y, u, v;
    std::uint32_t color;
    double alpha;
    const Texture* texture;
    BlendMode blendMode;
};

// Corners hold the geometry in drawing order, while steps and the mesh count show how it was split
// into calls. Keeping them apart lets a merged drawing match an unmerged one corner by corner.
struct TriangleRecorder : IRenderSink {
    std::vector<DrawnCorner> corners;
    std::vector<std::string> steps;
    int meshes = 0;

    void drawMesh(const Mesh& mesh, const RenderState& state) override {
        ++meshes;
        // Compared by root, so regions cut from one atlas count as the same texture; untextured
        // meshes record null.
        const Texture* root = mesh.texture() ? &mesh.texture()->root() : nullptr;
        // Expanding the indices removes the vertex numbering from the recording: baked and live
        // meshes may number their vertices differently and still give equal corners.
        for (std::uint32_t index : mesh.indices()) {
            const Vertex& v = mesh.vertices()[index];
            const Point p = state.matrix.transformPoint(v.x, v.y);
            corners.push_back({p.x, p.y, v.u, v.v, RenderTraversal::multiplyColors(v.color, state.tint),
                               v.alpha * state.alpha, root, state.blendMode});
        }
        steps.push_back("mesh");
    }
    // Returning true leaves the drawing to the sink: the object adds a named step here and no mesh
    // of its own.
    bool drawFiltered(const DisplayObject& object, const RenderState&) override {
        steps.push_back("filtered " + object.name());
        return true;
    }
};

TriangleRecorder record(const DisplayObject& root) {
    TriangleRecorder recorder;
    RenderTraversal(recorder).render(root);
    return recorder;
}

// Compares corners in order but ignores meshes and steps, since flattening is expected to change
// the number of draw calls.
void expectSamePicture(const TriangleRecorder& actual, const TriangleRecorder& expected) {
    // The loop indexes both lists with one counter, so a difference in length has to end the
    // comparison here.
    ASSERT_EQ(actual.corners.size(), expected.corners.size());
    for (std::size_t i = 0; i < actual.corners.size(); ++i) {
        SCOPED_TRACE("corner " + std::to_string(i));
        const DrawnCorner &a = actual.corners[i], &e = expected.corners[i];
        EXPECT_NEAR(a.x, e.x, 1e-3);
        EXPECT_NEAR(a.y, e.y, 1e-3);
        EXPECT_NEAR(a.u, e.u, 1e-6);
        EXPECT_NEAR(a.v, e.v, 1e-6);
        // Baking multiplies the tints in another order: a step of rounding per channel.
        for (int shift = 0; shift <= 16; shift += 8)
            EXPECT_NEAR(int((a.color >> shift) & 0xFF), int((e.color >> shift) & 0xFF), 1) << "shift " << shift;
        EXPECT_NEAR(a.alpha, e.alpha, 1e-6);
        EXPECT_EQ(a.texture, e.texture);
        EXPECT_EQ(a.blendMode, e.blendMode);
    }
}

// The layer holds five children that mix transforms, tints, alpha, blend modes, nesting, vector
// shapes and invisibility, so a setting lost or applied twice in baking shows up as a corner
// difference.
struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(1024, 576);
    std::shared_ptr<Sprite> layer = Sprite::create();
    std::shared_ptr<Texture> atlasA = Texture::fromColor(64, 64, 0xFFFFFFFF);
    std::shared_ptr<Texture> atlasB = Texture::fromColor(64, 64, 0xFF00FF00);
    std::shared_ptr<Image> first;

    Scene() {
        stage->addChild(layer);
        // None of these is neutral: if flattening baked the layer's own settings into the meshes,
        // they would apply a second time on drawing.
        layer->setPosition(40, 30);
        layer->setRotation(0.3);
        layer->setScale(1.5);
        layer->setTint(0xC08040);
        layer->setAlpha(0.8);

        first = Image::create(Texture::fromTexture(atlasA, {0, 0, 32, 32}));
        first->setPosition(5, 5);
        first->setRotation(0.7);
        first->setColor(0x80FF80);
        layer->addChild(first);
        auto second = Image::create(Texture::fromTexture(atlasA, {32, 0, 32, 32}));
        // A negative scale mirrors the image, which also reverses the winding of its triangles.
        second->setScaleX(-2);
        second->setAlpha(0.5);
        layer->addChild(second);

        auto group = DisplayObjectContainer::create();
        group->setPosition(100, 0);
        group->setSkewX(0.2);
        group->setTint(0x8080FF);
        auto glow = Image::create(Texture::fromTexture(atlasB, {0, 0, 16, 16}));
        // The glow sits between pieces of atlas A, with both another texture and another blend
        // mode, so the pieces before and after it cannot share a mesh without changing the drawing
        // order.
        glow->setBlendMode(BlendMode::of(BlendMode::Kind::Add));
        group->addChild(glow);
        auto frame = Scale9Image::create(Texture::fromTexture(atlasA, {0, 32, 30, 30}), {10, 10, 10, 10});
        frame->setSize(70, 45);
        group->addChild(frame);
        layer->addChild(group);

        auto shape = Shape::create();
        shape->graphics().beginFill(0xFF0000, 0.5);
        shape->graphics().drawCircle(0, 0, 20);
        shape->graphics().lineStyle(3, 0x00FFFF);
        shape->graphics().lineTo(50, 50);
        layer->addChild(shape);
        auto hidden = Quad::create(10, 10);
        // Counts as a child but draws nothing, so it adds no mesh to the live count of five.
        hidden->setVisible(false);
        layer->addChild(hidden);
    }
};

}  // namespace

TEST(Sprite, FlattenedDrawingMatchesTheLiveTree) {
    Scene scene;
    const TriangleRecorder live = record(*scene.stage);
    scene.layer->flatten();
    const TriangleRecorder flat = record(*scene.stage);
    expectSamePicture(flat, live);
    // Pieces in a row that share a texture and blend mode go together: the two images of A;
    // the additive glow of B; the frame on A again; the untextured shape.
    EXPECT_EQ(live.meshes, 5);
    EXPECT_EQ(flat.meshes, 4);
    EXPECT_EQ(scene.layer->flattenedMeshes().size(), 4u);
}

// Everything is changed after the bake, then the same settings are drawn live for comparison. The
// white tint would reveal an earlier 0xC08040 frozen into the vertices.
TEST(Sprite, ContainersOwnSettingsStillApplyToTheFrozenPicture) {
    Scene scene;
    scene.layer->flatten();
    scene.layer->setX(-20);
    scene.layer->setTint(0xFFFFFF);
    scene.layer->setAlpha(0.3);
    // Set after the bake, so frozen pieces must end up with the same mode the live children get
    // under this layer.
    scene.layer->setBlendMode(BlendMode::of(BlendMode::Kind::Multiply));
    const TriangleRecorder flat = record(*scene.stage);
    scene.layer->unflatten();
    expectSamePicture(flat, record(*scene.stage));
}

TEST(Sprite, ChangesBelowDoNotShowUntilFlattenedAgain) {
    Scene scene;
    scene.layer->flatten();
    const TriangleRecorder frozen = record(*scene.stage);
    scene.first->setX(300);
    scene.first->setColor(0x000000);
    scene.layer->addChild(Quad::create(5, 5));
    // Index 1 is the second image; the frozen picture has to outlast the removal of an object it
    // was baked from.
    scene.layer->removeChildAt(1, true);
    expectSamePicture(record(*scene.stage), frozen);

    // Flattening an already flattened layer bakes afresh from the current children.
    scene.layer->flatten();
    const TriangleRecorder reflattened = record(*scene.stage);
    scene.layer->unflatten();
    const TriangleRecorder live = record(*scene.stage);
    expectSamePicture(reflattened, live);
    // Corner 0 belongs to the first image, moved from x 5 to 300. Without this check, two equally
    // stale recordings would pass.
    EXPECT_NE(live.corners[0].x, frozen.corners[0].x);
}

TEST(Sprite, ClipsInsideAreCutIntoTheBakedTriangles) {
    auto layer = Sprite::create();
    auto clipped = DisplayObjectContainer::create();
    clipped->setClipRect(Rectangle{0, 0, 10, 10});
    auto quad = Quad::create(20, 20, 0xFF0000);
    quad->setPosition(-5, 5);  // covers x -5..15, y 5..25: 10 x 5 stays visible
    clipped->addChild(quad);
    layer->addChild(clipped);
    layer->flatten();

    const TriangleRecorder drawn = record(*layer);
    double area = 0;
    // The loop reads three corners at a time, so an incomplete triangle must stop the test first.
    ASSERT_EQ(drawn.corners.size() % 3, 0u);
    for (std::size_t i = 0; i < drawn.corners.size(); i += 3) {
        const DrawnCorner *a = &drawn.corners[i], *b = a + 1, *c = a + 2;
        // Half the absolute cross product is the triangle's area whichever way it is wound.
        area += std::abs((b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x)) / 2;
        for (const DrawnCorner* corner : {a, b, c}) {
            EXPECT_GE(corner->x, -1e-6);
            EXPECT_LE(corner->x, 10 + 1e-6);
            EXPECT_GE(corner->y, 5 - 1e-6);
            EXPECT_LE(corner->y, 10 + 1e-6);
            // Texture coordinates follow the cut: at x = 0 the quad is a quarter across.
            if (std::abs(corner->x) < 1e-6) {
                EXPECT_NEAR(corner->u, 0.25, 1e-6);
            }
        }
    }
    // The visible part is 10 x 5 = 50; a gap would lower the sum and an overlap would raise it.
    EXPECT_NEAR(area, 50, 1e-6);
}

// A filtered child splits the bake in two, because the pieces before and after it must keep their
// places around a live drawing.
TEST(Sprite, FilteredObjectsStayLiveInTheirPlace) {
    auto layer = Sprite::create();
    auto before = Quad::create(10, 10);
    auto filtered = Quad::create(10, 10);
    filtered->setName("glowing");
    filtered->setFilter(std::make_shared<DisplayFilter>());
    auto after = Quad::create(10, 10);
    layer->addChild(before);
    layer->addChild(filtered);
    layer->addChild(after);
    layer->flatten();
    EXPECT_EQ(record(*layer).steps, (std::vector<std::string>{"mesh", "filtered glowing", "mesh"}));

    layer->removeChild(filtered);
    // Together with the removal, this drops the test's last reference. The layer is not flattened
    // again, so drawing must pass over the vanished object while both frozen meshes remain.
    filtered.reset();
    EXPECT_EQ(record(*layer).steps, (std::vector<std::string>{"mesh", "mesh"}));
}

TEST(Sprite, ChildrenStayReachableWhileFlattened) {
    Scene scene;
    scene.layer->flatten();
    // The point is the middle of the 32 x 32 image, taken through the layer's transform, so hit
    // testing still goes to the child and not to the frozen meshes.
    EXPECT_EQ(scene.stage->hitTest(scene.first->localToGlobal({16, 16})), scene.first.get());
    EXPECT_EQ(scene.layer->numChildren(), 5);
    scene.layer->dispose();
    EXPECT_FALSE(scene.layer->isFlattened());
    EXPECT_TRUE(scene.layer->flattenedMeshes().empty());
}
