/*
 * Places quads and containers by position, scale, rotation and pivot, and checks what follows for
 * bounds, hit tests, sizes, matrices and point conversion. Later tests cover tweens: driving
 * properties by id, ending when the target is gone, and being dropped from each clock when the
 * target is disposed. Results that pass through sines and cosines are compared with a tolerance,
 * while values that must be kept as given are compared exactly. In most table-driven tests a case
 * states its whole placement, so nothing carries over from the case before.
 */
#include "engine/display/DisplayObject.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "support/GeometryTesting.h"
#include "support/PointTesting.h"

using namespace engine;
using vortalis::test::expectPointNear;
using vortalis::test::expectRectNear;

namespace {
constexpr double PI = std::numbers::pi;

// The defaults describe an unmoved object, so a case lists values only up to the last one it
// needs: {10, 20} moves without scaling or turning.
struct Placement {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, pivotX = 0, pivotY = 0;
};

// Sets each part, including those at their defaults, which lets one quad be used again for case
// after case.
void place(DisplayObject& o, const Placement& p) {
    o.setPosition(p.x, p.y);
    o.setScaleX(p.scaleX);
    o.setScaleY(p.scaleY);
    o.setRotation(p.rotation);
    o.setPivot(p.pivotX, p.pivotY);
}
}  // namespace

struct BoundsCase {
    const char* name;
    Placement placement;
    Rectangle expected;  // of a 100 x 50 quad, in its parent's space
};

TEST(DisplayObject, BoundsOfTransformedQuads) {
    // The pivot is the local point that lands on the position: with pivot (50, 25) at (10, 20) the
    // corner goes to (-40, -5). A quarter turn takes (x, y) to (-y, x), so 100 by 50 becomes x -50
    // to 0 and y 0 to 100.
    const BoundsCase cases[] = {
        {"plain", {10, 20}, {10, 20, 100, 50}},
        {"scaled", {10, 20, 2, 0.5}, {10, 20, 200, 25}},
        {"pivot at the centre", {10, 20, 1, 1, 0, 50, 25}, {-40, -5, 100, 50}},
        {"quarter turn", {0, 0, 1, 1, PI / 2}, {-50, 0, 50, 100}},
        {"mirrored", {0, 0, -1, 1}, {-100, 0, 100, 50}},
        {"mirrored about its pivot", {200, 100, -1, 1, 0, 50, 25}, {150, 75, 100, 50}},
        {"half turn about its centre", {300, 300, 1, 1, PI, 50, 25}, {250, 275, 100, 50}},
        {"flipped upside down and scaled", {0, 0, 2, -1}, {0, -50, 200, 50}},
    };
    auto parent = DisplayObjectContainer::create();
    auto quad = Quad::create(100, 50);
    parent->addChild(quad);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place(*quad, c.placement);
        expectRectNear(quad->getBounds(parent.get()), c.expected);
        // In its own space a quad has the same bounds whatever its placement.
        expectRectNear(quad->getBounds(quad.get()), {0, 0, 100, 50});
    }
}

TEST(DisplayObject, BoundsInAnotherBranchOfTheTree) {
    auto root = DisplayObjectContainer::create();
    auto left = DisplayObjectContainer::create();
    auto right = DisplayObjectContainer::create();
    root->addChild(left);
    root->addChild(right);
    left->setPosition(100, 0);
    left->setScale(2);
    right->setPosition(0, 100);
    // A point (X, Y) of the root becomes (Y - 100, -X) in right. X from 100 to 120 gives y from
    // -120 to -100, and Y from 0 to 20 gives x from -100 to -80.
    right->setRotation(PI / 2);
    auto quad = Quad::create(10, 10);
    left->addChild(quad);
    // In root space the quad spans (100, 0) to (120, 20); right's space moves and turns that back.
    expectRectNear(quad->getBounds(right.get()), {-100, -120, 20, 20});
    // left has no size of its own; its bounds are the quad's 10 by 10, doubled by its scale.
    expectRectNear(left->getBounds(root.get()), {100, 0, 20, 20});
}

struct HitCase {
    const char* name;
    Placement placement;  // of a 100 x 50 quad on the stage
    Point global;
    bool hits;
};

TEST(DisplayObject, HitTestsFollowTheExactShapeNotTheBounds) {
    // For the eighth turn, (360, 310) lies within the bounds, which run from about 265 to 371
    // across and 300 to 406 down. Turned back into the quad's space it is about (49.5, -35.4),
    // above the top edge, so it misses. The other point turns back to the centre, (50, 25).
    const HitCase cases[] = {
        {"quarter turn, inside", {200, 200, 1, 1, PI / 2}, {175, 250}, true},
        {"quarter turn, where it was before turning", {200, 200, 1, 1, PI / 2}, {225, 225}, false},
        {"mirrored, inside", {200, 200, -1, 1}, {150, 225}, true},
        {"mirrored, the unmirrored side", {200, 200, -1, 1}, {250, 225}, false},
        {"scaled about its pivot, inside", {500, 300, 2, 2, 0, 50, 25}, {590, 340}, true},
        {"scaled about its pivot, beyond", {500, 300, 2, 2, 0, 50, 25}, {610, 300}, false},
        {"eighth turn, inside", {300, 300, 1, 1, PI / 4}, {317.68, 353.03}, true},
        {"eighth turn, inside the bounds only", {300, 300, 1, 1, PI / 4}, {360, 310}, false},
    };
    auto stage = Stage::create(1920, 1080);
    auto quad = Quad::create(100, 50);
    stage->addChild(quad);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place(*quad, c.placement);
        // The cast gives both branches of the conditional one type. A miss yields the stage, which
        // covers all the points used here.
        EXPECT_EQ(stage->hitTest(c.global), c.hits ? static_cast<DisplayObject*>(quad.get()) : stage.get());
    }
}

TEST(DisplayObject, HiddenAndUntouchableObjectsAreNotHit) {
    auto stage = Stage::create(1024, 768);
    auto below = Quad::create(100, 100);
    auto group = DisplayObjectContainer::create();
    auto above = Quad::create(100, 100);
    stage->addChild(below);
    stage->addChild(group);
    group->addChild(above);
    // group was added after below, so its child lies on top and is found first.
    EXPECT_EQ(stage->hitTest({50, 50}), above.get());
    // Making a container untouchable takes its whole subtree out of hit testing, and the search
    // goes on to what lies beneath.
    group->setTouchable(false);
    EXPECT_EQ(stage->hitTest({50, 50}), below.get());
    group->setTouchable(true);
    above->setVisible(false);
    EXPECT_EQ(stage->hitTest({50, 50}), below.get());
    above->setVisible(true);
    // A scale of 0 leaves no area and a matrix without an inverse, so the point cannot be carried
    // into local space. That has to count as a miss.
    above->setScaleX(0);
    EXPECT_EQ(stage->hitTest({50, 50}), below.get());
    // An untouchable stage does not even answer with itself, so callers must be ready for null.
    stage->setTouchable(false);
    EXPECT_EQ(stage->hitTest({50, 50}), nullptr);
}

struct SizeCase {
    const char* name;
    Placement placement;
    double newWidth, newHeight;
    double expectedScaleX, expectedScaleY;
};

TEST(DisplayObject, SettingWidthAndHeightScalesAndKeepsTheMirror) {
    // The new scale is the wanted size over the unscaled size, with the old sign kept: 300 / 100
    // on a mirrored quad gives -3. Multiplying the current scale by a ratio would fail in the
    // third case, where the width starts at 0.
    const SizeCase cases[] = {
        {"plain", {}, 200, 25, 2, 0.5},
        {"mirrored stays mirrored", {0, 0, -1, 1}, 300, 50, -3, 1},
        {"from a zero scale", {0, 0, 0, 1}, 50, 100, 0.5, 2},
        {"already scaled", {0, 0, 4, 4}, 100, 50, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = DisplayObjectContainer::create();
        auto quad = Quad::create(100, 50);
        parent->addChild(quad);
        place(*quad, c.placement);
        quad->setWidth(c.newWidth);
        quad->setHeight(c.newHeight);
        EXPECT_NEAR(quad->scaleX(), c.expectedScaleX, 1e-12);
        EXPECT_NEAR(quad->scaleY(), c.expectedScaleY, 1e-12);
        EXPECT_NEAR(quad->width(), c.newWidth, 1e-9);
        EXPECT_NEAR(quad->height(), c.newHeight, 1e-9);
    }
    auto empty = DisplayObjectContainer::create();
    empty->setWidth(100);
    // Nothing can stretch an empty container to 100, so its scale stays at 1 instead of becoming
    // infinite.
    EXPECT_EQ(empty->scaleX(), 1);
}

TEST(DisplayObject, AssigningAMatrixDecomposesItAndResetsThePivot) {
    auto parent = DisplayObjectContainer::create();
    auto quad = Quad::create(100, 50);
    parent->addChild(quad);
    // The pivot is set first so that its reset can be seen. The matrix already says where the
    // origin lands, and a leftover pivot would shift the object a second time.
    quad->setPivot(20, 10);
    // The determinant is 0 * 0 - (-2) * (-1) = -2. Its negative sign means a mirror, which a
    // rotation alone cannot express, so one of the scales must come out negative.
    const Matrix m{0, -2, -1, 0, 40, 60};  // a quarter turn back, mirrored, stretched
    quad->setTransformationMatrix(m);
    EXPECT_EQ(quad->pivotX(), 0);
    EXPECT_EQ(quad->pivotY(), 0);
    EXPECT_EQ(quad->x(), 40);
    EXPECT_EQ(quad->y(), 60);
    // Exact equality: the assigned matrix is kept as it is and not put together again from its
    // parts.
    EXPECT_EQ(quad->transformationMatrix(), m);
    expectRectNear(quad->getBounds(parent.get()), m.transformRect({0, 0, 100, 50}));

    // Rebuilding from the parts (any later change does) lands on the same matrix.
    quad->setX(41);
    quad->setX(40);
    // x went to 41 and back to 40, so the parts have changed in between but describe the same
    // placement. The rebuild uses sines and cosines, hence the small tolerance.
    const Matrix rebuilt = quad->transformationMatrix();
    EXPECT_NEAR(rebuilt.a, m.a, 1e-12);
    EXPECT_NEAR(rebuilt.b, m.b, 1e-12);
    EXPECT_NEAR(rebuilt.c, m.c, 1e-12);
    EXPECT_NEAR(rebuilt.d, m.d, 1e-12);
}

TEST(DisplayObject, LocalAndGlobalPointsThroughNestedTransforms) {
    auto stage = Stage::create(1024, 576);
    auto outer = DisplayObjectContainer::create();
    auto inner = DisplayObjectContainer::create();
    stage->addChild(outer);
    outer->addChild(inner);
    outer->setPosition(500, 300);
    outer->setRotation(PI / 2);
    inner->setScaleX(-2);
    // The pivot is subtracted before scaling: (11 - 10) * -2 gives -2 in outer. The quarter turn
    // then takes (-2, 0) to (0, -2), and adding (500, 300) gives (500, 298).
    inner->setPivot(10, 0);

    // inner (11, 0) → outer (-2, 0) → stage (500, 298)
    expectPointNear(inner->localToGlobal({11, 0}), {500, 298});
    expectPointNear(inner->globalToLocal({500, 298}), {11, 0});
    expectPointNear(inner->globalToLocal(inner->localToGlobal({3.5, -7})), {3.5, -7});

    // With one axis flattened many local points share a global one, so there is no way back. The
    // answer is NaN rather than an exception, and callers have to test for it.
    inner->setScaleY(0);
    EXPECT_TRUE(std::isnan(inner->globalToLocal({0, 0}).x));
}

TEST(DisplayObject, TweensDriveNamedProperties) {
    auto parent = DisplayObjectContainer::create();
    auto quad = Quad::create(100, 50);
    parent->addChild(quad);
    ITweenTarget& target = *quad;
    // A name is turned into an id once, and the setters then work with the id alone. An unknown
    // name gives UNKNOWN_PROPERTY instead of throwing.
    const int x = target.tweenPropertyId("x");
    const int width = target.tweenPropertyId("width");
    const int rotation = target.tweenPropertyId("rotation");
    EXPECT_EQ(target.tweenPropertyId("colour"), ITweenTarget::UNKNOWN_PROPERTY);
    target.setTweenProperty(x, 12.5);
    // Width acts through the scale: 300 on a quad 100 wide makes scaleX 3.
    target.setTweenProperty(width, 300);
    target.setTweenProperty(rotation, 10 * PI);  // five full turns, kept as given
    EXPECT_EQ(quad->x(), 12.5);
    EXPECT_NEAR(quad->scaleX(), 3, 1e-9);
    // The angle is not folded into a single turn, otherwise a tween over several turns would lose
    // them.
    EXPECT_EQ(quad->rotation(), 10 * PI);
    EXPECT_EQ(target.tweenProperty(x), 12.5);
}

TEST(DisplayObject, ChangesCountUpTheRevisionOfEveryAncestor) {
    auto root = DisplayObjectContainer::create();
    auto middle = DisplayObjectContainer::create();
    auto leaf = Quad::create(1, 1);
    root->addChild(middle);
    middle->addChild(leaf);
    const auto rootBefore = root->revision();
    const auto middleBefore = middle->revision();
    leaf->setAlpha(0.5);
    // Only growth is checked, since the size of the step is no part of the promise.
    EXPECT_GT(root->revision(), rootBefore);
    EXPECT_GT(middle->revision(), middleBefore);
    const auto settled = root->revision();
    // Setting a value the object already has must leave the count alone, or anything that compares
    // revisions would see a change where there is none.
    leaf->setAlpha(0.5);  // no change, no count
    EXPECT_EQ(root->revision(), settled);
}

TEST(DisplayObject, TweenOfAnImageMovesItAndEndsOnceTheImageIsGone) {
    auto quad = Quad::create(10, 10);
    auto tween = Tween::create(quad, 1.0);
    ASSERT_TRUE(tween->animate(TweenProperties::X, 100));
    ASSERT_TRUE(tween->animate(TweenProperties::ALPHA, 0));
    tween->advanceTime(0.25);
    // A quarter of the one second has passed, so x is 25 of 100 and alpha has gone from 1 to 0.75.
    EXPECT_DOUBLE_EQ(quad->x(), 25);
    EXPECT_DOUBLE_EQ(quad->alpha(), 0.75);
    // The tween does not own its target, so this frees the quad. The next step has to notice and
    // finish, although only half of the time has passed.
    quad.reset();
    tween->advanceTime(0.25);
    EXPECT_TRUE(tween->isFinished());
}

// A disposed object leaves nothing running: its tweens and bound calls go from every clock,
// also when the object itself is freed before the clocks next move (run under AddressSanitizer
// this also shows that no clock touches the freed object).
TEST(DisplayObject, DisposeRemovesItsTweensAndDelayedCallsFromEveryClock) {
    // Two clocks are used because disposal must search all of them, not just one the object is
    // known to.
    auto menu = std::make_shared<engine::Juggler>();
    auto other = std::make_shared<engine::Juggler>();
    auto parent = engine::DisplayObjectContainer::create();
    auto child = engine::Quad::create(10, 10);
    parent->addChild(child);
    auto bystander = engine::Quad::create(10, 10);

    auto fade = engine::Tween::create(child, 1.0);
    fade->fadeTo(0);
    menu->add(fade);
    auto move = engine::Tween::create(std::static_pointer_cast<engine::DisplayObject>(parent), 1.0);
    move->moveTo(50, 50);
    other->add(move);
    int calls = 0;
    other->delayCallFor(child, [&calls] { ++calls; }, 0.5);
    auto kept = engine::Tween::create(bystander, 1.0);
    kept->moveTo(5, 5);
    menu->add(kept);

    // Disposing the parent takes in the child as well, so the child's fade in one clock and its
    // delayed call in the other both have to go.
    parent->dispose();
    EXPECT_FALSE(menu->containsTweens(child));
    EXPECT_FALSE(other->containsTweens(parent));
    EXPECT_FALSE(other->containsDelayedCalls(child));
    EXPECT_TRUE(menu->containsTweens(bystander)) << "other objects' animations stay";

    // Dropping the last pointers frees both objects before the clocks move on.
    child.reset();
    parent.reset();
    fade.reset();
    move.reset();
    // Two seconds exceed each duration used here, so an animation or call left behind would run
    // now.
    menu->advanceTime(2);
    other->advanceTime(2);
    EXPECT_EQ(calls, 0);
    EXPECT_DOUBLE_EQ(bystander->x(), 5);
    EXPECT_EQ(other->size(), 0u);
}

// Disposal searches the clocks only for an object something was ever bound to, so every way of
// binding a tween or a call must mark the object: through its own class, a base class, or an
// interface it also is; and an object nothing was bound to leaves the others' animations be.
TEST(DisplayObject, DisposeFindsAnimationsHoweverTheirTargetWasNamed) {
    // bind attaches one animation to the quad in its own way; calls counts the delayed calls that
    // still come through.
    struct BindCase {
        const char* name;
        std::function<void(engine::Juggler&, const std::shared_ptr<engine::Quad>&, int& calls)> bind;
    };
    const BindCase cases[] = {
        {"a tween of the object's own class",
         [](engine::Juggler& clock, const std::shared_ptr<engine::Quad>& quad, int&) { clock.tween(quad, 1.0, {{"x", 9}}); }},
        {"a tween through its display base",
         [](engine::Juggler& clock, const std::shared_ptr<engine::Quad>& quad, int&) {
             // The cast pointer shares ownership with the original, so the clock is given the same
             // object under another type.
             clock.tween(std::static_pointer_cast<engine::DisplayObject>(quad), 1.0, {{"x", 9}});
         }},
        {"a tween through the tween-target interface",
         [](engine::Juggler& clock, const std::shared_ptr<engine::Quad>& quad, int&) {
             // An interface's part of an object may have a different address from the object
             // itself, so finding the target again cannot rest on comparing raw addresses of mixed
             // types.
             auto tween = engine::Tween::create(std::static_pointer_cast<engine::ITweenTarget>(quad), 1.0);
             tween->animate("x", 9);
             clock.add(tween);
         }},
        {"a delayed call on the object",
         [](engine::Juggler& clock, const std::shared_ptr<engine::Quad>& quad, int& calls) {
             clock.delayCallFor(quad, [&calls] { ++calls; }, 0.5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<engine::Juggler>();
        auto quad = engine::Quad::create(10, 10);
        // Nothing is ever bound to this quad, so its disposal may skip the search, and must not
        // touch the other animations.
        auto untouched = engine::Quad::create(10, 10);
        auto bystander = engine::Quad::create(10, 10);
        clock->tween(bystander, 1.0, {{"x", 5}});
        int calls = 0;
        c.bind(*clock, quad, calls);
        untouched->dispose();
        // Two entries are the bystander's tween and the one just bound.
        EXPECT_EQ(clock->size(), 2u) << "disposing an object nothing animates leaves the rest";
        quad->dispose();
        EXPECT_EQ(clock->size(), 1u);
        clock->advanceTime(2);
        // The quad is disposed but still held by the test, so its x can show that no tween moved
        // it.
        EXPECT_DOUBLE_EQ(quad->x(), 0);
        EXPECT_EQ(calls, 0);
        EXPECT_DOUBLE_EQ(bystander->x(), 5);
    }
}
