#include "engine/display/TouchProcessor.h"

#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "support/PointTesting.h"

using namespace engine;
using vortalis::test::expectPointNear;

namespace {

constexpr double PI = std::numbers::pi;

// A stage with a turned, mirrored panel holding a button, and a clipped area with a quad
// larger than its clip. Every object writes what it hears: "object:phase of its touch" (or
// "object:none" when no touch of the event is on it).
class TouchScene : public ::testing::Test {
protected:
    void SetUp() override {
        stage = Stage::create(1920, 1080);
        stage->setName("stage");
        panel = DisplayObjectContainer::create();
        panel->setName("panel");
        panel->setPosition(600, 300);
        panel->setRotation(PI / 2);
        panel->setScaleX(-1);
        panel->setPivot(20, 10);
        button = Quad::create(80, 40);
        button->setName("button");
        button->setPosition(10, 5);
        panel->addChild(button);
        stage->addChild(panel);

        clipped = DisplayObjectContainer::create();
        clipped->setName("clipped");
        clipped->setPosition(100, 100);
        clipped->setClipRect(Rectangle{0, 0, 50, 50});
        big = Quad::create(100, 100);
        big->setName("big");
        clipped->addChild(big);
        stage->addChild(clipped);

        for (DisplayObject* o : {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(panel.get()),
                                 static_cast<DisplayObject*>(button.get()), static_cast<DisplayObject*>(clipped.get()),
                                 static_cast<DisplayObject*>(big.get())})
            listen(*o);
        processor = std::make_unique<TouchProcessor>(stage);
    }

    void listen(DisplayObject& o) {
        o.addEventListener(TouchEvent::TOUCH, [this, &o](TouchEvent& e) {
            const Touch* t = e.getTouch(o);
            heard.push_back(o.name() + ":" + std::string(t ? touchPhaseName(t->phase) : "none"));
            if (t) lastTouch = *t;
        });
    }

    Point onButton(double x, double y) const { return button->localToGlobal({x, y}); }

    std::vector<std::string> take() {
        processor->advanceTime(1.0 / 60);
        return std::exchange(heard, {});
    }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<DisplayObjectContainer> panel, clipped;
    std::shared_ptr<Quad> button, big;
    std::unique_ptr<TouchProcessor> processor;
    std::vector<std::string> heard;
    Touch lastTouch;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(TouchScene, APressBubblesFromItsTargetAndKeepsItUntilLifted) {
    const Point p = onButton(40, 20);
    processor->mouseDown(p.x, p.y);
    EXPECT_EQ(take(), (Lines{"button:began", "panel:began", "stage:began"}));
    EXPECT_EQ(lastTouch.target, button);
    expectPointNear(lastTouch.getLocation(*button), {40, 20}, 1e-9);

    // Dragged far off the button (and onto the clipped quad): still the button's touch.
    processor->mouseMoved(120, 120);
    EXPECT_EQ(take(), (Lines{"button:moved", "panel:moved", "stage:moved"}));
    EXPECT_EQ(lastTouch.previousGlobalX, p.x);
    processor->mouseUp(120, 120);
    EXPECT_EQ(take(), (Lines{"button:ended", "panel:ended", "stage:ended"}));
    EXPECT_EQ(processor->numCurrentTouches(), 0u);
}

TEST_F(TouchScene, TheTransformedButtonIsHitExactlyWhereItIsDrawn) {
    // The panel is turned and mirrored: a point just past the button's far edge, in the
    // button's own space, misses it.
    const Point inside = onButton(79, 39);
    const Point beyond = onButton(81, 20);
    processor->mouseDown(inside.x, inside.y);
    processor->mouseUp(inside.x, inside.y);
    processor->mouseDown(beyond.x, beyond.y);
    EXPECT_EQ(take(), (Lines{"button:began", "panel:began", "stage:began", "button:ended", "panel:ended",
                             "stage:ended", "stage:began"}));
}

TEST_F(TouchScene, ClippedPartsTakeNoTouches) {
    processor->enqueue(5, TouchPhase::Began, 125, 125);
    EXPECT_EQ(take(), (Lines{"big:began", "clipped:began", "stage:began"}));
    processor->enqueue(5, TouchPhase::Ended, 125, 125);
    take();
    processor->enqueue(6, TouchPhase::Began, 175, 175);  // on the quad, outside the clip
    EXPECT_EQ(take(), (Lines{"stage:began"}));
}

TEST_F(TouchScene, HoverFollowsThePointerAndTellsTheObjectItLeaves) {
    const Point p = onButton(10, 10);
    processor->mouseMoved(p.x, p.y);
    EXPECT_EQ(take(), (Lines{"button:hover", "panel:hover", "stage:hover"}));
    processor->mouseMoved(900, 500);
    EXPECT_EQ(take(), (Lines{"stage:hover", "button:none", "panel:none"}));
    processor->mouseMoved(p.x, p.y);
    take();
    processor->mouseLeft();
    EXPECT_EQ(take(), (Lines{"button:none", "panel:none", "stage:none"}));
    EXPECT_EQ(processor->numCurrentTouches(), 0u);
}

TEST_F(TouchScene, SeveralTouchesShareOneEventAndStillOnesAreStationary) {
    const Point p = onButton(40, 20);
    processor->enqueue(1, TouchPhase::Began, p.x, p.y);
    processor->enqueue(2, TouchPhase::Began, 125, 125);
    // Both changed in one pass: each chain once, the shared stage once.
    EXPECT_EQ(take(), (Lines{"button:began", "panel:began", "stage:began", "big:began", "clipped:began"}));

    std::vector<TouchPhase> phases;
    stage->addEventListener(TouchEvent::TOUCH, [&](TouchEvent& e) {
        for (const Touch& t : e.touches()) phases.push_back(t.phase);
    });
    processor->enqueue(2, TouchPhase::Moved, 130, 130);
    // The stage's first touch is the button's, which did not move.
    EXPECT_EQ(take(), (Lines{"big:moved", "clipped:moved", "stage:stationary"}));
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Moved}));
}

TEST_F(TouchScene, APressAndReleaseWithinOneFrameArriveInTurn) {
    processor->enqueue(3, TouchPhase::Began, 125, 125);
    processor->enqueue(3, TouchPhase::Ended, 126, 126);
    EXPECT_EQ(take(), (Lines{"big:began", "clipped:began", "stage:began", "big:ended", "clipped:ended", "stage:ended"}));
}

TEST_F(TouchScene, TouchOutsideAnArea) {
    const Touch* outside = nullptr;
    bool checked = false;
    stage->addEventListener(TouchEvent::TOUCH, [&](TouchEvent& e) {
        outside = e.getTouchOutside(*panel);
        checked = true;
    });
    processor->enqueue(1, TouchPhase::Began, 900, 500);
    take();
    EXPECT_TRUE(checked);
    EXPECT_NE(outside, nullptr);
    const Point p = onButton(5, 5);
    processor->enqueue(2, TouchPhase::Began, p.x, p.y);
    processor->enqueue(1, TouchPhase::Ended, 900, 500);
    take();
    EXPECT_EQ(outside, nullptr);  // the one that began is on the panel
}

TEST_F(TouchScene, UntouchableStageOrSubtreeTakesNothing) {
    panel->setTouchable(false);
    const Point p = onButton(40, 20);
    processor->enqueue(1, TouchPhase::Began, p.x, p.y);
    EXPECT_EQ(take(), (Lines{"stage:began"}));
    processor->enqueue(1, TouchPhase::Ended, p.x, p.y);
    take();
    stage->setTouchable(false);
    processor->enqueue(2, TouchPhase::Began, p.x, p.y);
    EXPECT_EQ(take(), Lines{});
}

TEST_F(TouchScene, ListenerDroppingTheTouchedSubtreeMidDispatch) {
    std::weak_ptr<DisplayObject> weakButton = button;
    button->addEventListener(TouchEvent::TOUCH, [this] {
        stage->removeChild(panel, true);
        panel.reset();
        button.reset();
    });
    const Point p = onButton(40, 20);
    processor->enqueue(1, TouchPhase::Began, p.x, p.y);
    // The stage still hears this pass, though the touch's target is no longer under it; the
    // panel's listeners went with the dispose.
    EXPECT_EQ(take(), (Lines{"button:began", "stage:none"}));
    lastTouch = {};
    EXPECT_TRUE(weakButton.expired());
    // Its touch goes on without a target.
    processor->enqueue(1, TouchPhase::Moved, p.x + 5, p.y);
    processor->enqueue(1, TouchPhase::Ended, p.x + 5, p.y);
    EXPECT_EQ(take(), Lines{});
    EXPECT_EQ(processor->numCurrentTouches(), 0u);
}

TEST_F(TouchScene, CancelEndsPressedTouchesWhereTheyAre) {
    const Point p = onButton(40, 20);
    processor->mouseDown(p.x, p.y);
    take();
    processor->cancelTouches();
    EXPECT_EQ(std::exchange(heard, {}), (Lines{"button:ended", "panel:ended", "stage:ended"}));
    processor->mouseMoved(900, 500);  // the button is up again: a hover
    EXPECT_EQ(take(), (Lines{"stage:hover"}));
}
