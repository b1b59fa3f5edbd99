/*
 * Walks small display trees with a sink that writes down what it is asked to do, then compares
 * that record with the expected calls. The traversal combines position, alpha, tint and blend mode
 * on the way down and hands the result to the sink with each mesh. Clip rectangles are pushed and
 * popped around the subtree they limit, and filtered objects are first offered to the sink as a
 * whole. No graphics device is needed, because the sink only stores names and states.
 */
#include "engine/display/RenderTraversal.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"

using namespace engine;

namespace {

// Records what a back end would be asked to draw.
struct RecordingSink : IRenderSink {
    struct Draw {
        std::string name;
        RenderState state;
    };
    // Holds meshes only, while steps also records clips and filtered objects, so an index into one
    // does not fit the other.
    std::vector<Draw> draws;
    std::vector<std::string> steps;
    // The answer drawFiltered gives: true means that the sink has dealt with the object, false
    // leaves the drawing to the traversal.
    bool takesFiltered = false;

    void drawMesh(const Mesh& mesh, const RenderState& state) override {
        // The state is copied, so a test can still read it when the traversal is over.
        draws.push_back({mesh.name(), state});
        steps.push_back("draw " + mesh.name());
    }
    void pushClipRect(const Rectangle& r) override {
        // The casts cut off fractions, so the tests keep their clips on whole numbers to get exact
        // text.
        steps.push_back("clip " + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
                        std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)));
    }
    void popClipRect() override { steps.push_back("unclip"); }
    bool drawFiltered(const DisplayObject& object, const RenderState&) override {
        if (takesFiltered) steps.push_back("filtered " + object.name());
        return takesFiltered;
    }
};

// The name matters, since it is what the recorded steps are compared by.
std::shared_ptr<Quad> quad(const char* name, double size = 10) {
    auto q = Quad::create(size, size);
    q->setName(name);
    return q;
}

struct GlowFilter : DisplayFilter {};

}  // namespace

TEST(RenderTraversal, DrawsInOrderWithStatesCombinedOnTheWayDown) {
    auto stage = Stage::create(1024, 576);
    auto group = DisplayObjectContainer::create();
    group->setName("group");
    group->setPosition(100, 50);
    group->setAlpha(0.5);
    group->setTint(0xFF8000);
    group->setBlendMode(BlendMode::of(BlendMode::Kind::Add));
    auto first = quad("first");
    first->setAlpha(0.5);
    first->setTint(0x808080);
    first->setPosition(5, 0);
    auto hidden = quad("hidden");
    hidden->setVisible(false);
    auto transparent = quad("transparent");
    transparent->setAlpha(0);
    auto custom = quad("custom");
    custom->setBlendMode(BlendMode::custom(BlendFactor::DST_COLOR, BlendFactor::ZERO));
    group->addChild(first);
    group->addChild(hidden);
    group->addChild(transparent);
    group->addChild(custom);
    auto after = quad("after");
    stage->addChild(group);
    stage->addChild(after);

    RecordingSink sink;
    RenderTraversal(sink).render(*stage);
    // The invisible quad and the one with alpha 0 do not reach the sink at all.
    EXPECT_EQ(sink.steps, (std::vector<std::string>{"draw first", "draw custom", "draw after"}));
    const RenderState& s = sink.draws[0].state;
    EXPECT_EQ(s.matrix.tx, 105);
    EXPECT_EQ(s.matrix.ty, 50);
    EXPECT_DOUBLE_EQ(s.alpha, 0.25);
    // Multiplied channel by channel: FF with 80 gives 80, 80 with 80 gives 40, and 00 stays 00.
    EXPECT_EQ(s.tint, 0x804000u);
    // The first quad sets no blend mode and takes over the group's, while the custom one below
    // keeps its own.
    EXPECT_EQ(s.blendMode, BlendMode::of(BlendMode::Kind::Add));
    EXPECT_EQ(sink.draws[1].state.blendMode, BlendMode::custom(BlendFactor::DST_COLOR, BlendFactor::ZERO));
    // Comes after the group in the stage, so none of the group's state may have stuck.
    EXPECT_EQ(sink.draws[2].state.blendMode, BlendMode::of(BlendMode::Kind::Normal));
    EXPECT_EQ(sink.draws[2].state.tint, 0xFFFFFFu);
}

TEST(RenderTraversal, NestedClipsAreCutToEachOtherAndEmptyOnesSkipTheirSubtree) {
    auto stage = Stage::create(1024, 576);
    auto outer = DisplayObjectContainer::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    outer->setClipRect(Rectangle{0, 0, 50, 50});  // stage 100,100 100x100
    auto inner = DisplayObjectContainer::create();
    inner->setPosition(25, 25);
    inner->setClipRect(Rectangle{0, 0, 100, 100});  // stage 150,150 200x200, cut to 150,150 50x50
    inner->addChild(quad("inside"));
    outer->addChild(inner);
    auto offside = DisplayObjectContainer::create();
    // The outer scale of 2 puts its left edge at 100 + 60 * 2 = 220 on the stage, past the outer
    // clip's right edge at 200.
    offside->setPosition(60, 0);
    offside->setClipRect(Rectangle{0, 0, 10, 10});  // wholly outside the outer clip
    offside->addChild(quad("unseen"));
    outer->addChild(offside);
    stage->addChild(outer);

    RecordingSink sink;
    RenderTraversal traversal(sink);
    traversal.render(*stage);
    // The clip outside the outer one leaves no trace, neither a push nor a pop, so the pushes and
    // pops stay paired.
    EXPECT_EQ(sink.steps, (std::vector<std::string>{"clip 100,100 100x100", "clip 150,150 50x50", "draw inside",
                                                    "unclip", "unclip"}));
    // With every clip popped again, no limit is left in force.
    EXPECT_EQ(traversal.clipRect(), nullptr);
}

TEST(RenderTraversal, FilteredObjectsGoToTheSinkWhenItTakesThem) {
    auto stage = Stage::create(1024, 576);
    auto glowing = quad("glowing");
    glowing->setFilter(std::make_shared<GlowFilter>());
    stage->addChild(glowing);
    RecordingSink sink;
    RenderTraversal(sink).render(*stage);
    // The sink refuses the filtered object here, so it is drawn as a plain mesh instead of being
    // lost.
    EXPECT_EQ(sink.steps, std::vector<std::string>{"draw glowing"});
    sink.steps.clear();
    sink.takesFiltered = true;
    RenderTraversal(sink).render(*stage);
    // Once the sink takes the object, its mesh must not be drawn a second time.
    EXPECT_EQ(sink.steps, std::vector<std::string>{"filtered glowing"});
}

TEST(RenderTraversal, MultipliesTintsPerChannel) {
    EXPECT_EQ(RenderTraversal::multiplyColors(0xFFFFFF, 0x123456), 0x123456u);
    // 128 * 128 / 255 is about 64.25, which becomes 64, or 40 in hex.
    EXPECT_EQ(RenderTraversal::multiplyColors(0x808080, 0x808080), 0x404040u);
    EXPECT_EQ(RenderTraversal::multiplyColors(0xFF0000, 0x00FF00), 0x000000u);
}
