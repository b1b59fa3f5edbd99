/*
 * Queues drops and swaps on an animation controller, starts them as a batch, moves a test clock
 * forward, and compares the reported events and the gems' final places. Most tests build a
 * Controller, whose listeners write batch ends and the closing all-complete event into one journal
 * of strings. Nothing queued moves before startBatch() and nothing ends before the clock advances,
 * so the tests keep the order queue, start, advance, check. A drop lasts 0.18 s times the square
 * root of the whole 64-unit cells between start and target, which explains many of the advances
 * chosen.
 */
#include "minigames/match3/animations/AnimationController.h"

#include <cmath>

#include <gtest/gtest.h>

#include "minigames/match3/animations/AnimationEvent.h"
#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/utils/SlowMode.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {
namespace {

// An animation controller with the board's four prototypes, reporting on a host engine's
// dispatcher; targets are plain display objects.
struct Controller {
    // The batch events arrive on the host's dispatcher, while the separate bus carries the signal
    // that releases initial drops. The prototypes must be registered before a batch starts, since
    // startBatch() throws for an id that has none.
    Controller() {
        host.setEngineSettings(settings);
        controller = std::make_shared<AnimationController>(settings.get(), "leftToRight", "topToBottom", nullptr, &bus);
        registerBoardAnimations(controller->animationFactory());
        auto& events = *host.eventDispatcher();
        // An entry reads like "batch:dropAnimation:3": the id of the batch's first animation, then
        // how many it held. The listeners capture this, so a Controller has to stay where it was
        // built.
        events.addEventListener(AnimationEvent::ANIMATION_BATCH_COMPLETE, [this](AnimationEvent& event) {
            journal.push_back("batch:" + event.animations().front()->id() + ":" +
                              std::to_string(event.animations().size()));
        });
        events.addEventListener(AnimationEvent::ALL_ANIMATIONS_COMPLETE, [this] { journal.push_back("all"); });
    }
    // The body runs before any member is destroyed, so the controller, host and bus are all still
    // alive here.
    ~Controller() { settings->cleanReferences(); }

    // The position given here is the start of the movement: the drop and swap calls name only the
    // target.
    static std::shared_ptr<engine::DisplayObject> gemAt(double x, double y) {
        auto gem = engine::DisplayObjectContainer::create();
        gem->setPosition(x, y);
        return gem;
    }
    // The seconds of one instance of the prototype for a target at (0, fromY) to (0, toY).
    double dropTime(double fromY, double toY) {
        AnimationProperties properties;
        // The x equals the target's own, so the length of the fall is purely vertical.
        properties.x = 0;
        properties.y = toY;
        return controller->animationFactory()
            .getAnimationPrototype(AnimationID::DROP_ANIMATION)
            ->getAnimation(gemAt(0, fromY), properties, nullptr)
            ->time();
    }

    // Members are destroyed in reverse order: the controller goes before the settings, host and
    // bus it was given, and the clock goes last.
    GameplayClockFixture clock;
    engine::EventDispatcher bus;
    SettingsHostEngine host;
    std::shared_ptr<Match3Settings> settings = std::make_shared<Match3Settings>();
    std::shared_ptr<AnimationController> controller;
    std::vector<std::string> journal;
};

// The fall is the target's y for a gem starting at 0, in board units of 64 per cell; seconds is
// the expected duration.
struct DropCase {
    const char* name;
    double fall;
    double seconds;
};
// Only whole cells count: 127 / 64 is cut to 1 and gives 0.18 s, 256 / 64 = 4 gives 0.18 * 2 =
// 0.36 s, and 1000 / 64 is cut to 15, then capped at 7, for about 0.476 s.
const DropCase kDropCases[] = {
    {"less than a cell takes no time", 63, 0},
    {"one cell", 64, 0.18},
    {"a new gem 77 above its generator falls one cell", 77, 0.18},
    {"just under two cells is still one", 127, 0.18},
    {"two cells", 128, 0.18 * std::sqrt(2.0)},
    {"four cells", 256, 0.36},
    {"seven cells", 448, 0.18 * std::sqrt(7.0)},
    {"beyond seven cells counts seven", 1000, 0.18 * std::sqrt(7.0)},
    {"a rising fall counts by its length", -128, 0.18 * std::sqrt(2.0)},
};

TEST(AnimationController, DropTimeGrowsWithTheRootOfTheCellsFallen) {
    Controller c;
    for (const auto& drop : kDropCases) {
        SCOPED_TRACE(drop.name);
        EXPECT_NEAR(c.dropTime(0, drop.fall), drop.seconds, 1e-9);
    }
}

TEST(AnimationController, SlowFactorAndSlowModeScaleTheTimes) {
    Controller c;
    // The prototype's own factor multiplies the four-cell time: 0.36 * 1.5 = 0.54 s. The global
    // slow mode below multiplies that by ten again, to 5.4 s.
    c.controller->animationFactory().getAnimationPrototype(AnimationID::DROP_ANIMATION)->setSlowModeValue(1.5);
    EXPECT_NEAR(c.dropTime(0, 256), 0.54, 1e-9);
    SlowMode::enabled = true;
    EXPECT_NEAR(c.dropTime(0, 256), 5.4, 1e-9);
    // The flag is static and would slow the tests that run after this one. A failed EXPECT does
    // not return, so this reset is still reached.
    SlowMode::enabled = false;

    const auto& swap = c.controller->animationFactory().getAnimationPrototype(AnimationID::SWAP_ANIMATION);
    // A NaN time counts as not given and yields the swap's default of 0.2 s, while a number is
    // taken as it is. The factor set on the drop prototype does not reach the swap.
    AnimationProperties unnumbered;
    unnumbered.time = std::nan("");
    EXPECT_NEAR(swap->getAnimation(Controller::gemAt(0, 0), unnumbered, nullptr)->time(), 0.2, 1e-12);
    AnimationProperties timed;
    timed.time = 0.5;
    EXPECT_NEAR(swap->getAnimation(Controller::gemAt(0, 0), timed, nullptr)->time(), 0.5, 1e-12);
}

// The three drops last 0.18, about 0.255 and 0.36 s. After 0.3 s two of them are over, yet the
// batch stays silent until the third ends.
TEST(AnimationController, ABatchReportsOnceWhenItsLastAnimationEndsThenAllComplete) {
    Controller c;
    auto near = Controller::gemAt(0, 0);
    auto far = Controller::gemAt(64, 0);
    auto farther = Controller::gemAt(128, 0);
    c.controller->dropAnimation(near, {0, 64});
    c.controller->dropAnimation(far, {64, 128});
    c.controller->dropAnimation(farther, {128, 256});
    c.controller->startBatch();
    EXPECT_TRUE(c.controller->anyAnimationInProgress());
    c.clock.advance(0.3);
    EXPECT_TRUE(c.journal.empty());  // the four-cell drop takes 0.36 s
    c.clock.advance(0.1);
    EXPECT_EQ(c.journal, (std::vector<std::string>{"batch:dropAnimation:3", "all"}));
    EXPECT_FALSE(c.controller->anyAnimationInProgress());
    // Compared exactly: the last step must put the gem on its target, not merely close to it.
    EXPECT_EQ(farther->y(), 256);
    EXPECT_EQ(far->alpha(), 1);
}

// Not even the all-complete event comes, so a caller that waits for it after starting an empty
// batch would wait for ever.
TEST(AnimationController, AnEmptyBatchStartsNothingAndReportsNothing) {
    Controller c;
    c.controller->startBatch();
    c.clock.advance(1);
    EXPECT_TRUE(c.journal.empty());
    EXPECT_FALSE(c.controller->anyAnimationInProgress());
}

TEST(AnimationController, TwoDropsOfOneGemInOneBatchRunAsOneToTheLaterCell) {
    Controller c;
    auto gem = Controller::gemAt(0, 0);
    c.controller->dropAnimation(gem, {0, 64});
    c.controller->dropAnimation(gem, {0, 128});
    c.controller->startBatch();
    c.clock.advance(0.3);
    EXPECT_EQ(c.journal, (std::vector<std::string>{"batch:dropAnimation:1", "all"}));
    EXPECT_EQ(gem->y(), 128);
}

TEST(AnimationController, ADropRequeuedWhileItsEarlierDropRunsEndsOnceWithoutThrowing) {
    Controller c;
    auto gem = Controller::gemAt(0, 0);
    c.controller->dropAnimation(gem, {0, 256});
    c.controller->startBatch();
    // The first drop needs 0.36 s and is still falling here, so the next one has to take over a
    // gem in mid-air.
    c.clock.advance(0.2);
    c.controller->dropAnimation(gem, {0, 320});
    c.controller->startBatch();
    // No drop lasts longer than seven cells' time, about 0.476 s, so one second ends whatever is
    // running.
    EXPECT_NO_THROW(c.clock.advance(1));
    EXPECT_EQ(c.journal, (std::vector<std::string>{"batch:dropAnimation:1", "all"}));
    EXPECT_EQ(gem->y(), 320);
}

TEST(AnimationController, RequeuedDropsAmongNewOnesStartEachGemOnceBatchAfterBatch) {
    // Superseded drops from an earlier batch and from the same batch, among drops of gems queued
    // only once: every gem must run exactly its last drop, and the lists the controller reuses
    // from one batch to the next must carry nothing over.
    Controller c;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The controller lives through both rounds but the journal starts afresh, so the second
        // round must give the same entries as the first.
        c.journal.clear();
        auto a = Controller::gemAt(0, 0);
        auto b = Controller::gemAt(64, 0);
        auto d = Controller::gemAt(128, 0);
        auto e = Controller::gemAt(192, 0);
        c.controller->dropAnimation(a, {0, 256});
        c.controller->dropAnimation(b, {64, 256});
        c.controller->startBatch();
        c.clock.advance(0.1);
        // The running drops of a and b (0.36 s each) are superseded among the new drops of d and
        // e, and a is queued twice, so its 300 must give way to 320.
        c.controller->dropAnimation(d, {128, 64});
        c.controller->dropAnimation(a, {0, 300});
        c.controller->dropAnimation(b, {64, 128});
        c.controller->dropAnimation(a, {0, 320});
        c.controller->dropAnimation(e, {192, 128});
        c.controller->startBatch();
        c.clock.advance(1);
        // Seven drops were queued for four gems; superseded ones are not counted and cause no
        // batch end of their own.
        EXPECT_EQ(c.journal, (std::vector<std::string>{"batch:dropAnimation:4", "all"}));
        EXPECT_EQ(a->y(), 320);
        EXPECT_EQ(b->y(), 128);
        EXPECT_EQ(d->y(), 64);
        EXPECT_EQ(e->y(), 128);
        EXPECT_FALSE(c.controller->anyAnimationInProgress());
    }
}

TEST(AnimationController, ADropFollowsItsViaPointsAndLeavesTheOpacity) {
    Controller c;
    auto gem = Controller::gemAt(0, 0);
    // A value other than 1 shows that a plain drop leaves the opacity alone, unlike an initial
    // drop, which ends at 1.
    gem->setAlpha(0.5);
    // The path goes right to (64, 0) and then down to (64, 64). It is two cells long, yet the drop
    // lasts only one cell's 0.18 s, so the corner is due after 0.18 / sqrt(2), about 0.127 s, and
    // the further 0.1 s passes the end.
    const std::vector<engine::Point> via = {{64, 0}};
    c.controller->dropAnimation(gem, {64, 64}, &via);
    c.controller->startBatch();
    // The chain is 128 long; the accelerating easing covers half of it at 1/sqrt(2) of the time.
    c.clock.clock().advanceTime(0.18 / std::sqrt(2.0));
    EXPECT_NEAR(gem->x(), 64, 1e-6);
    EXPECT_NEAR(gem->y(), 0, 1e-6);
    c.clock.advance(0.1);
    EXPECT_EQ(gem->x(), 64);
    EXPECT_EQ(gem->y(), 64);
    EXPECT_EQ(gem->alpha(), 0.5);
}

// The controller keeps the room of finished and superseded drops' via-point lists for later
// drops: each drop still runs along its own points only, never a point of an earlier list.
TEST(AnimationController, ReusedViaPointListsCarryNothingOver) {
    Controller c;
    auto gem = Controller::gemAt(0, 0);
    const std::vector<engine::Point> longWay = {{64, 0}, {64, 64}, {0, 64}};
    c.controller->dropAnimation(gem, {0, 128}, &longWay);
    c.controller->startBatch();
    c.clock.advance(0.05);
    c.controller->dropAnimation(gem, {0, 128}, &longWay);  // supersedes the running drop
    c.controller->startBatch();
    c.clock.advance(2);
    // The second half relies on a gem at rest at (0, 128), hence the assertions that stop the test
    // here.
    ASSERT_FALSE(c.controller->anyAnimationInProgress());
    ASSERT_EQ(gem->y(), 128);

    // From (0, 128) this way leads left and then down, so x never exceeds 0 and y never falls
    // below 128. Each point of the long way breaks one of these bounds: two have x 64, and the
    // third has y 64.
    const std::vector<engine::Point> shortWay = {{-64, 128}};
    c.controller->dropAnimation(gem, {-64, 192}, &shortWay);
    c.controller->startBatch();
    // The frame limit stops after 2 s, so a drop that never ends fails the check below instead of
    // hanging the test.
    for (int frame = 0; frame < 200 && c.controller->anyAnimationInProgress(); ++frame) {
        c.clock.advance(0.01);
        EXPECT_LE(gem->x(), 1e-9) << "frame " << frame;
        EXPECT_GE(gem->y(), 128 - 1e-9) << "frame " << frame;
    }
    EXPECT_FALSE(c.controller->anyAnimationInProgress());
    EXPECT_EQ(gem->x(), -64);
    EXPECT_EQ(gem->y(), 192);
}

TEST(AnimationController, InitialDropsWaitForTheStartSignal) {
    Controller c;
    auto gem = Controller::gemAt(0, -70);
    gem->setAlpha(0);
    c.controller->initialDropAnimation(gem, {0, 0});
    // Starting the batch only arms an initial drop: it counts as in progress, but the gem stays
    // put however long the clock runs.
    c.controller->startBatch();
    c.clock.advance(3);
    EXPECT_TRUE(c.controller->anyAnimationInProgress());
    EXPECT_EQ(gem->y(), -70);
    EXPECT_TRUE(c.journal.empty());

    // The signal must go to the bus handed to the controller's constructor, not to the host's
    // dispatcher.
    c.bus.dispatchEventWith(AnimationEvent::INITIAL_DROP_ANIMATION);
    c.clock.advance(1.02);
    EXPECT_EQ(c.journal, (std::vector<std::string>{"batch:initialDropAnimation:1", "all"}));
    EXPECT_EQ(gem->y(), 0);
    EXPECT_EQ(gem->alpha(), 1);
    // A later signal finds nothing to start.
    c.bus.dispatchEventWith(AnimationEvent::INITIAL_DROP_ANIMATION);
    EXPECT_FALSE(c.controller->anyAnimationInProgress());
}

TEST(AnimationController, ABatchStartedWhileOneEndsHoldsBackAllComplete) {
    Controller c;
    auto gem = Controller::gemAt(0, 0);
    // Lets the listener start one more batch only. Without it each batch end would start another,
    // and the all-complete event would never come.
    bool again = true;
    c.host.eventDispatcher()->addEventListener(AnimationEvent::ANIMATION_BATCH_COMPLETE, [&] {
        if (!again) return;
        again = false;
        c.controller->swapAnimation(gem, {64, 0});
        c.controller->startBatch();
    });
    c.controller->swapAnimation(gem, {0, 64});
    c.controller->startBatch();
    // A swap lasts 0.2 s, so this step ends the first and not the second. The listener's new batch
    // is already running when the controller would report that all is complete.
    c.clock.advance(0.25);
    EXPECT_EQ(c.journal, (std::vector<std::string>{"batch:swapAnimation:1"}));
    c.clock.advance(0.25);
    EXPECT_EQ(c.journal, (std::vector<std::string>{"batch:swapAnimation:1", "batch:swapAnimation:1", "all"}));
    EXPECT_EQ(gem->x(), 64);
}

TEST(AnimationController, EachIdNumbersItsBatchAndNamesTheOneThatEnds) {
    Controller c;
    std::vector<AnimationController::BatchNumber> ended;
    // endingBatch() has to be read inside the listener: once the event is over it is 0 again, as
    // checked below.
    c.host.eventDispatcher()->addEventListener(AnimationEvent::ANIMATION_BATCH_COMPLETE,
                                               [&] { ended.push_back(c.controller->endingBatch()); });
    auto gem = Controller::gemAt(0, 0);
    auto other = Controller::gemAt(64, 0);
    c.controller->swapAnimation(gem, {0, 64});
    c.controller->dropAnimation(other, {64, 128});
    c.controller->startBatch();
    // One startBatch() call makes a separate batch for each animation id, each with its own
    // number; 0 means that no batch of that id is running.
    const auto swaps = c.controller->runningBatch(AnimationID::SWAP_ANIMATION);
    const auto drops = c.controller->runningBatch(AnimationID::DROP_ANIMATION);
    EXPECT_NE(swaps, 0u);
    EXPECT_NE(drops, 0u);
    EXPECT_NE(swaps, drops);
    EXPECT_EQ(c.controller->runningBatch(AnimationID::SHUFFLE_ANIMATION), 0u);

    // A start while that id still runs joins its batch.
    c.clock.advance(0.1);
    c.controller->dropAnimation(gem, {0, 128});
    c.controller->startBatch();
    EXPECT_EQ(c.controller->runningBatch(AnimationID::DROP_ANIMATION), drops);

    c.clock.advance(1);
    ASSERT_FALSE(c.controller->anyAnimationInProgress());
    // The swap ends first, at 0.2 s. The drop that joined later adds no second entry, because its
    // batch ends once, with its last drop.
    EXPECT_EQ(ended, (std::vector<AnimationController::BatchNumber>{swaps, drops}));
    EXPECT_EQ(c.controller->endingBatch(), 0u);
    EXPECT_EQ(c.controller->runningBatch(AnimationID::DROP_ANIMATION), 0u);

    // After its end the id starts a batch under a new number.
    c.controller->dropAnimation(other, {64, 256});
    c.controller->startBatch();
    EXPECT_GT(c.controller->runningBatch(AnimationID::DROP_ANIMATION), drops);
}

TEST(AnimationController, ClearBatchForgetsWhatWasQueued) {
    Controller c;
    c.controller->dropAnimation(Controller::gemAt(0, 0), {0, 64});
    // Discards the queue, so the following start is that of an empty batch.
    c.controller->clearBatch();
    c.controller->startBatch();
    EXPECT_FALSE(c.controller->anyAnimationInProgress());
}

TEST(AnimationController, AQueuedIdWithoutPrototypeIsAProgrammingError) {
    Controller c;
    // Built without registerBoardAnimations(), so its factory has no prototypes. Queueing still
    // works; the missing one only shows when the batch starts.
    AnimationController bare(c.settings.get(), "leftToRight", "topToBottom", nullptr, &c.bus);
    bare.shuffleAnimation(Controller::gemAt(0, 0), {0, 64});
    EXPECT_THROW(bare.startBatch(), Match3Error);
}

// These limits shape the drop times: a fall of less than one cell takes no time, and twelve cells
// take as long as seven.
TEST(Animation, LookupSqrtIsZeroBelowOneAndCappedAtSeven) {
    EXPECT_EQ(Animation::lookupSqrt(0), 0);
    EXPECT_EQ(Animation::lookupSqrt(-3), 0);
    EXPECT_DOUBLE_EQ(Animation::lookupSqrt(4), 2);
    EXPECT_DOUBLE_EQ(Animation::lookupSqrt(12), std::sqrt(7.0));
}

}  // namespace
}  // namespace vortalis::test
