/*
 * Feeds simulated touches through a real stage and touch processor and checks which of them a
 * swipe recognizer on one area reports. Each input step is queued and then processed by advancing
 * time, so position and elapsed time together decide the outcome. The fixture's listener turns a
 * recognised swipe into a text of direction and offsets, which the tests compare. Recognition can
 * come while the finger is still moving, so the offsets are those of that moment and not of the
 * whole drag.
 */
#include "engine/ui/gestures/SwipeRecognizer.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchProcessor.h"

namespace {

using engine::SwipeRecognizer;
using engine::TouchPhase;

class SwipeRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = engine::Stage::create(1024, 576);
        // With the position set below, the area covers x from 100 to 500 and y from 100 to 400;
        // touches have to begin inside it to count.
        area = engine::Quad::create(400, 300);
        area->setPosition(100, 100);
        stage->addChild(area);
        touches = std::make_unique<engine::TouchProcessor>(stage);
        recognizer = SwipeRecognizer::create(area);
        recognizer->addEventListener(SwipeRecognizer::GESTURE_RECOGNIZED, [this](engine::Event& e) {
            recognized.push_back(e.data().get("direction").toText() + " " + e.data().get("offsetX").toText() + " " +
                                 e.data().get("offsetY").toText());
        });
    }
    // One step of input followed by one frame of `seconds`.
    void step(std::int64_t id, TouchPhase phase, double x, double y, double seconds = 0.05) {
        // Queuing alone does nothing visible; the touch is handled when time advances.
        touches->enqueue(id, phase, x, y);
        touches->advanceTime(seconds);
    }
    // Moves in two equal halves, each taking half the time. A swipe recognised at the middle step
    // reports half the distance: 200 to 300 gives an offset of 50.
    void drag(double fromX, double fromY, double toX, double toY, double seconds) {
        step(1, TouchPhase::Began, fromX, fromY, 0);
        step(1, TouchPhase::Moved, (fromX + toX) / 2, (fromY + toY) / 2, seconds / 2);
        step(1, TouchPhase::Ended, toX, toY, seconds / 2);
    }

    std::shared_ptr<engine::Stage> stage;
    std::shared_ptr<engine::Quad> area;
    std::unique_ptr<engine::TouchProcessor> touches;
    std::shared_ptr<SwipeRecognizer> recognizer;
    std::vector<std::string> recognized;
};

struct SwipeCase {
    const char* name;
    double fromX, fromY, toX, toY, seconds;
    std::vector<std::string> expected;
};
// Speed separates the quick from the slow: the first drag covers about 50 units in 0.1 s, or 500
// per second, while the slow one covers 30 in 0.225 s, about 133 per second.
const SwipeCase kSwipeCases[] = {
    {"a quick drag to the right", 200, 200, 300, 210, 0.2, {"right 50 5"}},
    {"a quick drag to the left reports the offset at recognition", 300, 200, 180, 200, 0.2, {"left -60 0"}},
    {"upwards", 200, 300, 200, 150, 0.2, {"up 0 -75"}},
    {"a short drag is no swipe", 200, 200, 208, 200, 0.1, {}},
    {"a slow drag is no swipe", 200, 200, 260, 200, 0.45, {}},
};

TEST_F(SwipeRecognizerTest, RecognisesQuickDragsWithTheirOffset) {
    for (const auto& c : kSwipeCases) {
        SCOPED_TRACE(c.name);
        recognized.clear();
        drag(c.fromX, c.fromY, c.toX, c.toY, c.seconds);
        EXPECT_EQ(recognized, c.expected);
    }
}

TEST_F(SwipeRecognizerTest, ADragThatTakesTooLongIsNoSwipeHoweverFar) {
    // Takes the speed test out of play, so only the duration can reject the first drag. Its middle
    // step comes after 0.6 s, that of the second drag after 0.2 s.
    recognizer->setMinVelocity(0);
    drag(200, 200, 400, 200, 1.2);
    EXPECT_TRUE(recognized.empty());
    drag(200, 200, 400, 200, 0.4);
    EXPECT_EQ(recognized, (std::vector<std::string>{"right 100 0"}));
}

TEST_F(SwipeRecognizerTest, OnlyTheAllowedDirectionsCount) {
    recognizer->setDirection(SwipeRecognizer::HORIZONTAL);
    drag(200, 300, 200, 150, 0.2);
    EXPECT_TRUE(recognized.empty());
    drag(200, 300, 300, 300, 0.2);
    EXPECT_EQ(recognized, (std::vector<std::string>{"right 50 0"}));
    // The recognizer keeps the last swipe's values, so they can be read after the event as well.
    EXPECT_EQ(recognizer->lastDirection(), SwipeRecognizer::RIGHT);
    EXPECT_EQ(recognizer->offsetX(), 50);
}

TEST_F(SwipeRecognizerTest, ASecondTouchCancelsTheSwipe) {
    step(1, TouchPhase::Began, 200, 200, 0);
    // Lands before the first finger has moved, so the fast movement that follows belongs to a
    // gesture already cancelled.
    step(2, TouchPhase::Began, 250, 250, 0.02);
    step(1, TouchPhase::Moved, 300, 200, 0.05);
    step(1, TouchPhase::Ended, 320, 200, 0.05);
    // Both fingers are lifted here, which lets the next drag start as a single touch.
    step(2, TouchPhase::Ended, 250, 250, 0.05);
    EXPECT_TRUE(recognized.empty());
    drag(200, 200, 300, 200, 0.2);  // and the next single touch is recognised again
    EXPECT_EQ(recognized.size(), 1u);
}

TEST_F(SwipeRecognizerTest, ATouchBeganElsewhereIsIgnored) {
    // Starts at x 700, to the right of the area's edge at 500.
    drag(700, 200, 900, 200, 0.2);
    EXPECT_TRUE(recognized.empty());
}

TEST_F(SwipeRecognizerTest, ADisposedRecognizerNoLongerListens) {
    recognizer->dispose();
    drag(200, 200, 300, 200, 0.2);
    EXPECT_TRUE(recognized.empty());
    EXPECT_FALSE(area->hasEventListener(engine::TouchEvent::TOUCH));
}

TEST_F(SwipeRecognizerTest, DisposingFromItsOwnListenerIsSafe) {
    // Drops the fixture's owning pointer in the middle of the recognizer's own dispatch, with the
    // end of the drag still to come. The touch listener on the area must be gone afterwards.
    recognizer->addEventListener(SwipeRecognizer::GESTURE_RECOGNIZED, [this] { recognizer.reset(); });
    drag(200, 200, 300, 200, 0.2);
    EXPECT_EQ(recognizer, nullptr);
    EXPECT_FALSE(area->hasEventListener(engine::TouchEvent::TOUCH));
}

}  // namespace
