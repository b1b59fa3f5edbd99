/*
 * Renders a skeleton view into sinks that record or count draw calls, and checks the resulting
 * quads, batches, colours, hit areas and allocations. Time enters through the view's advanceTime,
 * directly or from a juggler, which moves the animation state on and poses the skeleton; a render
 * traversal then hands the view's meshes to the sink. The view shares its skeleton and state with
 * the test, so changes made through either show up in the next drawing.
 */
#include "engine/skeleton/SkeletonView.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/RenderTraversal.h"
#include "support/AllocationCounting.h"
#include "support/SkeletonFixture.h"

using namespace engine;
using vortalis::test::skeletonFixtureAtlas;
using vortalis::test::skeletonFixtureData;

namespace {

// Keeps every draw call: the mesh's corners in root space, their texture coordinates and
// colours, the texture and the blend.
class RecordingSink : public IRenderSink {
public:
    struct Corner {
        double x, y, u, v;
        std::uint32_t color;
        float alpha;
    };
    struct Call {
        // Kept only for comparing identity; the record does not own the texture.
        const Texture* texture;
        BlendMode::Kind blend;
        std::vector<Corner> corners;
        std::size_t indices;
    };
    void drawMesh(const Mesh& mesh, const RenderState& state) override {
        Call call{mesh.texture().get(), state.blendMode.kind, {}, mesh.indices().size()};
        for (const Vertex& v : mesh.vertices()) {
            // The matrix takes a vertex from the mesh's own space to that of the object the
            // traversal started from, so expected positions include the transforms between them.
            const Point p = state.matrix.transformPoint(v.x, v.y);
            call.corners.push_back({p.x, p.y, v.u, v.v, v.color, v.alpha});
        }
        calls.push_back(std::move(call));
    }
    std::vector<Call> calls;
};

// Keeps two running totals and stores nothing per call, so the sink itself adds no allocations to
// the count in the frame test.
class CountingSink : public IRenderSink {
public:
    void drawMesh(const Mesh& mesh, const RenderState&) override {
        ++calls;
        vertices += mesh.vertices().size();
    }
    int calls = 0;
    std::size_t vertices = 0;
};

RecordingSink drawn(const DisplayObject& object) {
    RecordingSink sink;
    RenderTraversal(sink).render(object);
    return sink;
}

// Each quad takes four consecutive corners, the first being the image's top-left and the fourth
// its bottom-right. These are sides of the image, not of the screen, so a mirrored quad has left
// greater than right. A missing corner makes at() throw, which fails the test instead of reading
// past the end.
void expectQuad(const std::vector<RecordingSink::Corner>& corners, std::size_t quad, double left, double top,
                double right, double bottom) {
    SCOPED_TRACE("quad " + std::to_string(quad));
    const auto& tl = corners.at(quad * 4);
    const auto& br = corners.at(quad * 4 + 3);
    EXPECT_NEAR(tl.x, left, 1e-4);
    EXPECT_NEAR(tl.y, top, 1e-4);
    EXPECT_NEAR(br.x, right, 1e-4);
    EXPECT_NEAR(br.y, bottom, 1e-4);
}

// Members are initialised in the order they are declared, and each initialiser uses those above
// it, so data must stay first and view last.
struct ViewFixture {
    std::shared_ptr<const SkeletonData> data = skeletonFixtureData();
    std::shared_ptr<Skeleton> skeleton = std::make_shared<Skeleton>(data);
    std::shared_ptr<AnimationState> state = AnimationState::create(std::make_shared<AnimationStateData>(data));
    std::shared_ptr<SkeletonView> view = SkeletonView::create(skeleton, state);
};

}  // namespace

TEST(SkeletonView, DrawsTheSlotsAsOneBatchOfQuadsInDrawOrder) {
    ViewFixture f;
    const RecordingSink sink = drawn(*f.view);
    ASSERT_EQ(sink.calls.size(), 1u);
    const auto& call = sink.calls[0];
    EXPECT_EQ(call.texture, f.data->atlas->texture().get());
    EXPECT_EQ(call.blend, BlendMode::Kind::Normal);
    ASSERT_EQ(call.corners.size(), 8u);
    // Two quads of two triangles each: 2 * 2 * 3 = 12 indices over 8 shared corners.
    EXPECT_EQ(call.indices, 12u);
    // The torso upright above the body bone, then the hand to the right of the arm bone.
    expectQuad(call.corners, 0, -16, -52, 16, -20);
    expectQuad(call.corners, 1, 2, -64, 18, -56);
    EXPECT_NEAR(call.corners[0].u, 0, 1e-6);
    EXPECT_NEAR(call.corners[3].u, 0.5, 1e-6);
    EXPECT_NEAR(call.corners[3].v, 1, 1e-6);
    // The hand is stored turned: its upright top-left is the stored bottom-left.
    EXPECT_NEAR(call.corners[4].u, 0.5, 1e-6);
    EXPECT_NEAR(call.corners[4].v, 0.5, 1e-6);
    EXPECT_EQ(call.corners[0].color, 0xFFFFFFu);
    EXPECT_EQ(call.corners[4].color, 0xFF8080u);

    // From the wave's middle on, the open hand is drawn first, behind the torso.
    f.state->setAnimation(0, "wave", false);
    // Advancing the view is what applies the animation; setAnimation alone comes before any time
    // has passed on it.
    f.view->advanceTime(0.5);
    const RecordingSink waved = drawn(*f.view);
    ASSERT_EQ(waved.calls.size(), 1u);
    // The draw order is now reversed, so the first quad's corners belong to the hand and the torso
    // begins at corner 4.
    const auto& hand = waved.calls[0].corners[0];
    const auto& torso = waved.calls[0].corners[4];
    EXPECT_NEAR(hand.u, 40 / 64.0, 1e-6);  // the open hand's region
    EXPECT_NEAR(torso.u, 0, 1e-6);
}

TEST(SkeletonView, SkeletonColourAboveOnePassesThroughToTheSlots) {
    ViewFixture f;
    f.skeleton->color = {1.6, 1.6, 1.6, 0.5};
    const auto corners = drawn(*f.view).calls.at(0).corners;
    EXPECT_EQ(corners[0].color, 0xFFFFFFu);  // white stays white
    // The hand's 128 / 255 green and blue times 1.6.
    EXPECT_EQ(corners[4].color, 0xFFCDCDu);
    EXPECT_FLOAT_EQ(corners[4].alpha, 0.5f);
}

TEST(SkeletonView, ANegativeScaleMirrorsTheDrawingButNotTheBones) {
    ViewFixture f;
    auto stage = DisplayObjectContainer::create();
    stage->addChild(f.view);
    f.view->setPosition(100, 200);
    f.view->setScaleX(-1);
    const auto corners = drawn(*stage).calls.at(0).corners;
    // With the view at 100 and mirrored, x becomes 100 - x: the hand's 2 and 18 land on 98 and 82.
    // Vertically 200 is added, so -64 and -56 become 136 and 144.
    expectQuad(corners, 1, 98, 136, 82, 144);
    EXPECT_NEAR(f.skeleton->findBone("arm")->worldX(), 0, 1e-9);
    // The torso's -16 to 16 becomes 84 to 116, so with the hand the drawing spans 82 to 116, a
    // width of 34. Its height runs from 136 to the torso's bottom edge at 180.
    const Rectangle bounds = f.view->getBounds(stage.get());
    EXPECT_NEAR(bounds.x, 82, 1e-4);
    EXPECT_NEAR(bounds.width, 34, 1e-4);
    EXPECT_NEAR(bounds.y, 136, 1e-4);
    EXPECT_NEAR(bounds.height, 44, 1e-4);
}

TEST(SkeletonView, SlotsOfAnotherBlendStartABatchOfTheirOwn) {
    const char* json = R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root", "attachment": "torso"},
                {"name": "b", "bone": "root", "attachment": "torso"},
                {"name": "glow", "bone": "root", "attachment": "hand", "blend": "additive"},
                {"name": "c", "bone": "root", "attachment": "torso"},
                {"name": "empty", "bone": "root"}],
      "skins": {"default": {"a": {"torso": {}}, "b": {"torso": {}}, "glow": {"hand": {}}, "c": {"torso": {}}}}
    })";
    const SkeletonJsonResult read = SkeletonJson::read(json, "blend.json", 1, skeletonFixtureAtlas());
    ASSERT_TRUE(read.ok()) << read.error;
    auto view = SkeletonView::create(std::make_shared<Skeleton>(read.data));
    const RecordingSink sink = drawn(*view);
    // Slots a and b share a batch, the additive glow breaks it, and c needs a third one although
    // its blend matches the first, because joining it to a and b would draw it beneath the glow.
    // The empty slot adds no quad.
    ASSERT_EQ(sink.calls.size(), 3u);
    EXPECT_EQ(sink.calls[0].blend, BlendMode::Kind::Normal);
    EXPECT_EQ(sink.calls[0].corners.size(), 8u);
    EXPECT_EQ(sink.calls[1].blend, BlendMode::Kind::Add);
    EXPECT_EQ(sink.calls[1].corners.size(), 4u);
    EXPECT_EQ(sink.calls[2].corners.size(), 4u);

    // A slot that is cleared leaves its batch; the batches follow.
    view->skeleton().findSlot("glow")->clearAttachment();
    const RecordingSink cleared = drawn(*view);
    // With glow gone, a, b and c are neighbours of the same blend and merge into one batch of 3 *
    // 4 corners, without any advanceTime in between.
    ASSERT_EQ(cleared.calls.size(), 1u);
    EXPECT_EQ(cleared.calls[0].corners.size(), 12u);
}

TEST(SkeletonView, AdvancesOnAClockAndHitsByItsQuads) {
    ViewFixture f;
    f.state->setAnimation(0, "walk", true);
    auto clock = std::make_shared<Juggler>();
    clock->add(f.view);
    clock->advanceTime(0.5);
    const Bone& arm = *f.skeleton->findBone("arm");
    // Halfway through, the body has moved 5 to the right and leans to 110 degrees, with the arm
    // still 40 along it: 5 + 40 * cos(110°) is about -8.68.
    EXPECT_NEAR(arm.worldX(), 5 + 40 * std::cos(110 * std::acos(-1) / 180), 1e-9);
    EXPECT_NEAR(arm.worldRotation(), -20, 1e-9);

    f.skeleton->setToSetupPose();
    f.skeleton->updateWorldTransform();  // posed by hand: drawn as it stands
    // The first point lies in the torso's quad, the second in the hand's above it, and the third
    // to the right of both. A hit returns the view itself, not a slot.
    EXPECT_EQ(f.view->hitTest({0, -36}), f.view.get());
    EXPECT_EQ(f.view->hitTest({10, -60}), f.view.get());
    EXPECT_EQ(f.view->hitTest({30, -30}), nullptr);
    f.view->setTouchable(false);
    EXPECT_EQ(f.view->hitTest({0, -36}), nullptr);

    f.view->dispose();
    EXPECT_TRUE(f.view->isFinished());
    // A disposed view counts as finished, and the juggler drops it while advancing.
    clock->advanceTime(0.1);
    EXPECT_FALSE(clock->contains(f.view));
}

TEST(SkeletonView, AFrameAllocatesNothingOnceRunning) {
    ViewFixture f;
    f.state->setAnimation(0, "walk", true);
    f.state->setAnimation(1, "wave", true);
    CountingSink sink;
    RenderTraversal traversal(sink);
    // The first frames are left out of the count, because buffers may still grow to their working
    // size while the view starts up.
    for (int frame = 0; frame < 5; ++frame) {
        f.view->advanceTime(1.0 / 60);
        traversal.render(*f.view);
    }
    // Two seconds of frames: events, loop completions, attachment and draw order changes.
    vortalis::test::AllocationCount allocations;
    for (int frame = 0; frame < 120; ++frame) {
        f.view->advanceTime(1.0 / 60);
        traversal.render(*f.view);
    }
    EXPECT_EQ(allocations.count(), 0u);
    // 5 + 120 frames with one draw call each, so the swaps of attachment and draw order never
    // split the batch.
    EXPECT_EQ(sink.calls, 125);
}
