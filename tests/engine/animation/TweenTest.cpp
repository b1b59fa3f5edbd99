/*
 * Drives tweens with chosen time steps and compares the animated fields, the callback logs and the
 * finished state with values worked out beforehand. xTween builds the usual subject, a tween of x
 * that starts from a fresh target's 0, and the tests add delays, repeats, easings or callbacks to
 * it. Where stepping by a clock matters, the tween goes on a Juggler and the clock is advanced
 * instead. A tween does not keep its target alive, so resetting the test's pointer plays an object
 * that goes away mid-run. Registered easings are shared between tests, so the tests that register
 * some finish with the built-in set restored.
 */
#include "engine/animation/Tween.h"

#include "engine/animation/Juggler.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <utility>
#include <string>
#include <vector>

#include "engine/animation/TweenTestTarget.h"

namespace engine {
namespace {

using testing::TweenTestTarget;

// Takes no start value, because the tween reads x from the target when its run begins. A refused
// animate is recorded as a failure here, but the tween is still returned and the calling test goes
// on.
std::shared_ptr<Tween> xTween(const std::shared_ptr<TweenTestTarget>& target, double time, double endX,
                              std::string_view transition = Transitions::LINEAR) {
    auto tween = Tween::create(target, time, transition);
    EXPECT_TRUE(tween->animate(TweenProperties::X, endX));
    return tween;
}

TEST(Tween, ValuesAtChosenTimesAfterTheDelay) {
    auto target = std::make_shared<TweenTestTarget>();
    auto tween = xTween(target, 1.0, 100);
    tween->setDelay(0.5);
    struct Step { double advance; double expectedX; bool complete; };
    // The delay uses up the first 0.5 s, so the step that lands exactly on its end still shows 0.
    // From there x follows the time: 0.75 s in all is 0.25 s into the run, which gives 25.
    // Quarters and halves add up exactly in binary, so no rounding decides which step completes.
    const Step steps[] = {{0.25, 0, false}, {0.25, 0, false}, {0.25, 25, false}, {0.5, 75, false}, {0.25, 100, true}};
    for (const auto& step : steps) {
        tween->advanceTime(step.advance);
        EXPECT_DOUBLE_EQ(target->x, step.expectedX) << "at " << tween->currentTime();
        EXPECT_EQ(tween->isComplete(), step.complete);
    }
    // The total time is the length of the run alone; the 0.5 s delay is not part of it.
    EXPECT_DOUBLE_EQ(tween->totalTime(), 1.0);
    EXPECT_DOUBLE_EQ(tween->progress(), 1.0);
}

// Ease-in gives 0.125 at half time (0.5 cubed). So x, going from 0 to 100, stands at 12.5, and y,
// going from 10 to 20, at 10 + 10 * 0.125 = 11.25. The progress reported is this eased 0.125, not
// the plain 0.5 of the time.
TEST(Tween, EasingShapesTheValueAndSeveralPropertiesMoveTogether) {
    auto target = std::make_shared<TweenTestTarget>();
    target->y = 10;
    auto tween = xTween(target, 2.0, 100, Transitions::EASE_IN);
    tween->animate(TweenProperties::Y, 20);
    tween->advanceTime(1.0);
    EXPECT_DOUBLE_EQ(target->x, 12.5);
    EXPECT_DOUBLE_EQ(target->y, 11.25);
    EXPECT_DOUBLE_EQ(tween->progress(), 0.125);
}

// A plain function beside the closures, so that setting an easing by function pointer is covered
// too. It ignores the ratio, so a run from 0 to 100 shows 25 at half time.
double quarterOf(double) { return 0.25; }

TEST(Tween, EasingIsTheOneNamedOrGivenWhenSet) {
    // Built-ins, registered closures, replaced built-ins and given functions: the tween must run
    // the curve that the name or function stood for when it was set, also once the names are
    // looked up again and again.
    Transitions::registerTransition("tenth", [](double) { return 0.1; });
    struct Case {
        const char* name;
        std::function<void(Tween&)> setUp;
        double expectedX;  // halfway through a run from 0 to 100
    };
    // With the time at 0.5, ease-in gives 0.5 cubed, hence 12.5, and ease-out gives 1 - 0.125,
    // hence 87.5. The rows that set two easings expect the value of the second, so anything left
    // over from the first would show.
    const Case cases[] = {
        {"built-in by name", [](Tween& t) { t.setTransition(Transitions::EASE_IN); }, 12.5},
        {"registered closure by name", [](Tween& t) { t.setTransition("tenth"); }, 10},
        {"built-in after a closure", [](Tween& t) { t.setTransition("tenth"); t.setTransition(Transitions::EASE_OUT); }, 87.5},
        {"plain function", [](Tween& t) { t.setTransition(TransitionFunction(&quarterOf)); }, 25},
        {"closure", [](Tween& t) { t.setTransition([](double ratio) { return ratio * 0.5; }); }, 25},
        {"empty function is linear", [](Tween& t) { t.setTransition(TransitionFunction()); }, 50},
        {"closure after a name", [](Tween& t) { t.setTransition(Transitions::EASE_IN); t.setTransition([](double) { return 0.75; }); }, 75},
    };
    // The second round asks for the same names when they have already been looked up once, so a
    // remembered result must give the same curve as the first lookup.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (round ? ", again" : ""));
            auto target = std::make_shared<TweenTestTarget>();
            auto tween = xTween(target, 1.0, 100);
            c.setUp(*tween);
            tween->advanceTime(0.5);
            EXPECT_DOUBLE_EQ(target->x, c.expectedX);
        }
    }

    // A name replaced or dropped after it was looked up is looked up afresh.
    Transitions::registerTransition(Transitions::EASE_IN, [](double) { return 0.3; });
    // The old closure gave 10 at half time and quarterOf gives 25, so a remembered lookup of the
    // old easing cannot pass unnoticed.
    Transitions::registerTransition("tenth", &quarterOf);
    for (const auto& [name, expectedX] : {std::pair<std::string_view, double>{Transitions::EASE_IN, 30}, {"tenth", 25}}) {
        auto target = std::make_shared<TweenTestTarget>();
        auto tween = xTween(target, 1.0, 100, name);
        tween->advanceTime(0.5);
        EXPECT_DOUBLE_EQ(target->x, expectedX) << name;
    }
    // Drops "tenth", which then falls back to linear, and brings the built-in ease-in back, so
    // that it gives 12.5 again and not 30. Without the reset, the replaced curves would still be
    // in place for tests that run later in the same process.
    Transitions::resetToDefaults();
    auto target = std::make_shared<TweenTestTarget>();
    auto tween = xTween(target, 1.0, 100, "tenth");
    EXPECT_EQ(tween->transition(), Transitions::LINEAR);
    tween->setTransition(Transitions::EASE_IN);
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(target->x, 12.5);
}

TEST(Tween, AnEasingLookedUpBeforeEasesAsItsNameDoesNow) {
    // A lookup made once and handed to many tweens must give each the curve its name stands for
    // when the tween is made: the one found, until an easing is registered or the set reset.
    Transitions::registerTransition("tenth", [](double) { return 0.1; });
    const TransitionLookup easeIn(Transitions::EASE_IN);
    const TransitionLookup tenth("tenth");
    const TransitionLookup unknown("easeSideways");
    const TransitionLookup none;
    struct Case {
        const char* name;
        // A reference, so the rows checked after a registration or a reset use the very lookup
        // made at the top of the test. One built anew from the name would not show whether an old
        // lookup follows the change.
        const TransitionLookup& lookup;
        double expectedX;  // halfway through a run from 0 to 100
        std::string_view transition;
        bool found;
    };
    // The ASSERT inside leaves only this lambda, so a failed row does not keep the later rows from
    // running.
    const auto check = [](const Case& c) {
        SCOPED_TRACE(c.name);
        for (bool created : {true, false}) {
            auto target = std::make_shared<TweenTestTarget>();
            // The tween that gets its lookup afterwards begins with ease-out, which would give
            // 87.5 at half time. No row expects that value, so a setTransition without effect
            // fails the check.
            auto tween = created ? Tween::create(target, 1.0, c.lookup) : Tween::create(target, 1.0, Transitions::EASE_OUT);
            if (!created) {
                EXPECT_EQ(tween->setTransition(c.lookup), c.found);
            }
            ASSERT_TRUE(tween->animate(TweenProperties::X, 100));
            tween->advanceTime(0.5);
            EXPECT_DOUBLE_EQ(target->x, c.expectedX) << (created ? "made with it" : "set afterwards");
            EXPECT_EQ(tween->transition(), c.transition);
        }
    };
    for (const Case& c : {Case{"built-in", easeIn, 12.5, Transitions::EASE_IN, true},
                          Case{"registered closure", tenth, 10, "tenth", true},
                          Case{"unknown name is linear", unknown, 50, Transitions::LINEAR, false},
                          Case{"made by default is linear", none, 50, Transitions::LINEAR, false}})
        check(c);

    // The lookups are not made again here. "easeSideways" was unknown when its lookup was made,
    // and registering the name must be enough for that same lookup to be found and give 25.
    Transitions::registerTransition(Transitions::EASE_IN, [](double) { return 0.3; });
    Transitions::registerTransition("easeSideways", &quarterOf);
    for (const Case& c : {Case{"built-in replaced after the lookup", easeIn, 30, Transitions::EASE_IN, true},
                          Case{"name registered after the lookup", unknown, 25, "easeSideways", true}})
        check(c);

    Transitions::resetToDefaults();
    for (const Case& c : {Case{"built-in restored", easeIn, 12.5, Transitions::EASE_IN, true},
                          Case{"closure dropped by the reset", tenth, 50, Transitions::LINEAR, false}})
        check(c);
}

TEST(Tween, AnEasingThatReleasesTheTargetStopsTheTweenBeforeItWrites) {
    // The easing runs between the check of the target and the writes; one that lets the target
    // go must stop the tween there (a sanitizer build sees any write into the freed target).
    // Released on the first step (properties written one by one) and on a later one (written
    // together).
    for (int releasingCall : {1, 2}) {
        SCOPED_TRACE("released on call " + std::to_string(releasingCall));
        auto target = std::make_shared<TweenTestTarget>();
        auto tween = Tween::create(target, 1.0);
        tween->moveTo(100, 50);
        int calls = 0;
        // The closure refers to the test's own target pointer, which is the last owner, so the
        // reset frees the object while the tween is in the middle of its step.
        tween->setTransition([&](double ratio) {
            if (++calls == releasingCall) target.reset();
            return ratio;
        });
        bool completed = false;
        tween->onComplete([&] { completed = true; });
        for (int step = 0; step < 4; ++step) tween->advanceTime(0.25);
        // Four steps of 0.25 s would finish the 1 s run. The count stops at the releasing call
        // because later steps, finding the target gone, no longer ask the easing for a value.
        EXPECT_EQ(calls, releasingCall);
        EXPECT_TRUE(tween->isTargetGone());
        EXPECT_FALSE(completed);
    }
}

TEST(Tween, StartValuesAreReadWhenTheTweenStartsNotWhenItIsBuilt) {
    auto target = std::make_shared<TweenTestTarget>();
    auto tween = xTween(target, 1.0, 100);
    tween->setDelay(1.0);
    tween->advanceTime(0.5);
    target->x = 60;  // moved during the delay
    // A fresh target has alpha 1, the same as the end value of the fade. Only if onStart runs
    // before the start values are read does alpha go from 0 to 1 and show 0.5 halfway; otherwise
    // it would stay at 1. For x, the run goes from the moved 60 to 100, so halfway is 80.
    tween->onStart([&] { target->alpha = 0; });
    tween->fadeTo(1);
    tween->advanceTime(1.0);  // 0.5 s into the run
    EXPECT_DOUBLE_EQ(target->x, 80);
    EXPECT_DOUBLE_EQ(target->alpha, 0.5) << "onStart's value is the start value";
}

TEST(Tween, CallbacksRunInOrderWithTheirArguments) {
    auto target = std::make_shared<TweenTestTarget>();
    auto tween = xTween(target, 1.0, 100);
    std::vector<std::string> calls;
    auto record = [&](const std::string& name, int number) { calls.push_back(name + std::to_string(number)); };
    tween->onStart(record, "start", 1).onUpdate(record, "update", 2).onComplete(record, "complete", 3);
    // The first frame starts and updates, the second updates and completes, and the third finds
    // the tween complete and must call nothing.
    for (int frame = 0; frame < 3; ++frame) tween->advanceTime(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"start1", "update2", "update2", "complete3"}));
}

// Each step advances a 1 s tween of x from 0 to 100 by 0.5 s; rows list x after each step.
struct RepeatCase {
    const char* name;
    // Counts the runs in all, not the extra ones: 2 means one repeat, and 0 means without end.
    int repeatCount;
    bool reverse;
    double repeatDelay;
    std::vector<double> xAfterEachStep;
    int repeats;
    bool completes;
};
// With a repeat delay of 0.5 s, the third step is spent waiting between the runs, so 100 appears
// twice before the second run reaches 50. In the endless row, onRepeat comes at the end of each
// run, so eight steps of 0.5 s cross four ends and count 4 repeats without completing.
const RepeatCase kRepeatCases[] = {
    {"runs twice forward", 2, false, 0, {50, 100, 50, 100}, 1, true},
    {"reverse runs every second run backwards", 3, true, 0, {50, 100, 50, 0, 50, 100}, 2, true},
    {"a repeat delay holds the end value", 2, false, 0.5, {50, 100, 100, 50, 100}, 1, true},
    {"repeat count 0 never ends", 0, true, 0, {50, 100, 50, 0, 50, 100, 50, 0}, 4, false},
};

TEST(Tween, RepeatAndReverseSequences) {
    for (const auto& c : kRepeatCases) {
        SCOPED_TRACE(c.name);
        auto target = std::make_shared<TweenTestTarget>();
        auto tween = xTween(target, 1.0, 100);
        tween->setRepeatCount(c.repeatCount).setReverse(c.reverse).setRepeatDelay(c.repeatDelay);
        int repeats = 0, completions = 0;
        tween->onRepeat([&] { ++repeats; }).onComplete([&] { ++completions; });
        std::vector<double> seen;
        for (std::size_t step = 0; step < c.xAfterEachStep.size(); ++step) {
            tween->advanceTime(0.5);
            seen.push_back(target->x);
        }
        // Compared exactly, without a tolerance, which works because halves and whole numbers have
        // exact binary values.
        EXPECT_EQ(seen, c.xAfterEachStep);
        EXPECT_EQ(repeats, c.repeats);
        EXPECT_EQ(completions, c.completes ? 1 : 0);
        EXPECT_EQ(tween->isComplete(), c.completes);
    }
}

// A 1 s tween of x from 0 to 100, 0.5 s delay, stepped by 0.25 s and marked to write only at
// its ends; rows list x after each step. Its ends come at the same steps as an unmarked one's.
struct EndsOnlyCase {
    const char* name;
    int repeatCount;
    bool reverse;
    bool withUpdate;
    std::vector<double> xAfterEachStep;
};
// The first two steps only use up the delay. The third is the first step of the run and writes 25;
// the next two write nothing, so 25 stays until the sixth reaches the end and writes 100. In the
// reversed second run the same pattern starts at 75, holds it, and ends at 0. The last row has an
// update callback, so the middle steps write 50 and 75 as well.
const EndsOnlyCase kEndsOnlyCases[] = {
    {"holds the first step's value until the end", 1, false, false, {0, 0, 25, 25, 25, 100, 100}},
    {"each run writes at its first step and its end", 2, true, false, {0, 0, 25, 25, 25, 100, 75, 75, 75, 0}},
    {"an update callback makes it step in full", 1, false, true, {0, 0, 25, 50, 75, 100, 100}},
};

TEST(Tween, EndsOnlyWritesAtTheEndsOfEachRunAndKeepsItsTiming) {
    for (const auto& c : kEndsOnlyCases) {
        SCOPED_TRACE(c.name);
        auto target = std::make_shared<TweenTestTarget>();
        auto plainTarget = std::make_shared<TweenTestTarget>();
        std::vector<std::string> calls, plainCalls;
        // Builds the same tween for three uses, so that only the mark and the way of stepping
        // differ. The callbacks keep a reference to the caller's log, which therefore has to
        // outlive the tween's steps.
        const auto build = [&c](const std::shared_ptr<TweenTestTarget>& on, std::vector<std::string>& log) {
            auto tween = xTween(on, 1.0, 100);
            tween->setDelay(0.5).setRepeatCount(c.repeatCount).setReverse(c.reverse);
            tween->onStart([&log] { log.push_back("start"); }).onRepeat([&log] { log.push_back("repeat"); });
            tween->onComplete([&log] { log.push_back("complete"); });
            if (c.withUpdate) tween->onUpdate([] {});
            return tween;
        };
        auto marked = build(target, calls);
        marked->setEndsOnly(true);
        auto plain = build(plainTarget, plainCalls);
        // The same marked tween on a clock, which steps the middle of a run its own way.
        auto clockedTarget = std::make_shared<TweenTestTarget>();
        std::vector<std::string> clockedCalls;
        auto clocked = build(clockedTarget, clockedCalls);
        clocked->setEndsOnly(true);
        auto clock = std::make_shared<Juggler>();
        clock->add(clocked);
        std::vector<double> seen, seenOnClock;
        for (std::size_t step = 0; step < c.xAfterEachStep.size(); ++step) {
            marked->advanceTime(0.25);
            plain->advanceTime(0.25);
            clock->advanceTime(0.25);
            seen.push_back(target->x);
            seenOnClock.push_back(clockedTarget->x);
            // The logs are compared after each step and not just at the end, so a callback that
            // came a step early or late would show even if the final order were the same.
            EXPECT_EQ(calls, plainCalls) << "after step " << step;
            EXPECT_EQ(clockedCalls, plainCalls) << "after step " << step;
            EXPECT_EQ(marked->isComplete(), plain->isComplete()) << "after step " << step;
            EXPECT_EQ(clocked->isComplete(), plain->isComplete()) << "after step " << step;
        }
        EXPECT_EQ(seen, c.xAfterEachStep);
        EXPECT_EQ(seenOnClock, c.xAfterEachStep);
        EXPECT_TRUE(marked->isComplete());
        // The clock drops a finished tween by itself; an empty clock shows that the marked tween
        // was let go after its end.
        EXPECT_EQ(clock->size(), 0u);
    }
}

// Board-like runs that end between two 60 Hz steps: marked and on a clock, a tween still ends
// on the step an unmarked one ends on, with the end value; one whose target goes mid-run is
// dropped by the next step, as an unmarked one is.
TEST(Tween, EndsOnlyOnAClockEndsOnTheSameStep) {
    constexpr double STEP = 1.0 / 60;
    for (const double time : {0.18, 0.2, 0.05, 1.0, 0.0001}) {
        SCOPED_TRACE(time);
        auto clock = std::make_shared<Juggler>();
        auto markedTarget = std::make_shared<TweenTestTarget>();
        auto plainTarget = std::make_shared<TweenTestTarget>();
        // The callbacks read the step through a reference, and the loop raises it only after the
        // clock has advanced, so each end stores the index of the step it happened in. A value of
        // -1 means that no end was seen.
        int markedEnd = -1, plainEnd = -1, step = 0;
        auto marked = xTween(markedTarget, time, 100);
        // Half a step of delay moves the ends away from the step borders. A run of 0.2 s is 12
        // steps long, so with the delay it ends at 12.5, inside the thirteenth step. Without the
        // delay, it would end on a border, where rounding could decide the step.
        marked->setEndsOnly(true).setDelay(STEP / 2).onComplete([&] { markedEnd = step; });
        auto plain = xTween(plainTarget, time, 100);
        plain->setDelay(STEP / 2).onComplete([&] { plainEnd = step; });
        clock->add(marked);
        clock->add(plain);
        // The limit of 100 steps keeps the test from hanging if a tween never leaves the clock;
        // the longest run here needs 61.
        for (; step < 100 && clock->size() > 0; ++step) clock->advanceTime(STEP);
        // Without this check, two tweens that never ended would both hold -1 and pass as ending on
        // the same step.
        EXPECT_NE(plainEnd, -1);
        EXPECT_EQ(markedEnd, plainEnd);
        EXPECT_EQ(markedTarget->x, 100);
    }
    auto clock = std::make_shared<Juggler>();
    auto target = std::make_shared<TweenTestTarget>();
    bool completed = false;
    auto marked = xTween(target, 1.0, 100);
    marked->setEndsOnly(true).onComplete([&] { completed = true; });
    clock->add(marked);
    for (int step = 0; step < 5; ++step) clock->advanceTime(STEP);
    target.reset();
    clock->advanceTime(STEP);
    EXPECT_EQ(clock->size(), 0u);
    EXPECT_TRUE(marked->isTargetGone());
    // More steps than the 1 s run would have needed, so a completion that was merely late would
    // still be caught.
    for (int step = 0; step < 100; ++step) clock->advanceTime(STEP);
    EXPECT_FALSE(completed);
}

TEST(Tween, OneLargeStepCrossesRepeatsExactlyLikeSmallSteps) {
    auto makeTween = [](const std::shared_ptr<TweenTestTarget>& target, int& repeats, int& updates, int& completions) {
        auto tween = xTween(target, 1.0, 100);
        // The five runs begin at 0, 1.25, 2.5, 3.75 and 5 s, and the last one ends at 6 s. The
        // second and fourth go backwards.
        tween->setRepeatCount(5).setReverse(true).setRepeatDelay(0.25);
        tween->onRepeat([&] { ++repeats; }).onUpdate([&] { ++updates; }).onComplete([&] { ++completions; });
        return tween;
    };
    auto steppedTarget = std::make_shared<TweenTestTarget>();
    auto jumpedTarget = std::make_shared<TweenTestTarget>();
    int steppedRepeats = 0, steppedUpdates = 0, steppedCompletions = 0;
    int jumpedRepeats = 0, jumpedUpdates = 0, jumpedCompletions = 0;
    auto stepped = makeTween(steppedTarget, steppedRepeats, steppedUpdates, steppedCompletions);
    auto jumped = makeTween(jumpedTarget, jumpedRepeats, jumpedUpdates, jumpedCompletions);

    // Runs of 1 s with 0.25 s between them: 4.0 s is 0.25 s into the fourth run, a backward one.
    for (int step = 0; step < 16; ++step) stepped->advanceTime(0.25);
    jumped->advanceTime(4.0);
    EXPECT_DOUBLE_EQ(jumpedTarget->x, 75);
    EXPECT_DOUBLE_EQ(steppedTarget->x, 75);
    EXPECT_EQ(jumpedRepeats, 3);
    EXPECT_EQ(steppedRepeats, 3);
    EXPECT_EQ(jumpedUpdates, 4) << "one update at the end of each crossed run, one where it stops";
    EXPECT_FALSE(jumped->isComplete());

    // Goes far past the end at 6 s. The time left over must neither start a sixth run nor complete
    // the tween twice, and only the fourth repeat is added to the three already counted.
    jumped->advanceTime(100.0);
    EXPECT_TRUE(jumped->isComplete());
    EXPECT_EQ(jumpedRepeats, 4);
    EXPECT_EQ(jumpedCompletions, 1);
    EXPECT_DOUBLE_EQ(jumpedTarget->x, 100) << "the fifth run goes forward";
    jumped->advanceTime(1.0);
    EXPECT_EQ(jumpedCompletions, 1);
}

// An angle of 3 pi points the same way as pi, so a tween taking the shortest arc would stand at
// 0.5 pi halfway. The expected 1.5 pi shows that full turns are kept.
TEST(Tween, RotationIsAPlainNumberWithoutShortestArc) {
    auto target = std::make_shared<TweenTestTarget>();
    auto tween = Tween::create(target, 1.0);
    tween->animate(TweenProperties::ROTATION, 3 * std::numbers::pi);
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(target->rotation, 1.5 * std::numbers::pi);
}

TEST(Tween, ShortcutsAnimateTheDisplayProperties) {
    auto target = std::make_shared<TweenTestTarget>();
    auto tween = Tween::create(target, 1.0);
    EXPECT_TRUE(tween->scaleTo(3));
    EXPECT_TRUE(tween->fadeTo(0));
    EXPECT_TRUE(tween->moveTo(10, -10));
    // Replaces the 10 that moveTo gave x and leaves its y alone, so the two ends set by one
    // shortcut can be changed separately.
    EXPECT_TRUE(tween->animate(TweenProperties::X, 20)) << "a second animate of x changes its end";
    tween->advanceTime(1.0);
    EXPECT_EQ((std::vector<double>{target->scaleX, target->scaleY, target->alpha, target->x, target->y}),
              (std::vector<double>{3, 3, 0, 20, -10}));
}

// A plain record that does not implement ITweenTarget, so its fields can be reached only through
// member pointers or accessors, not by name.
struct Counter {
    double value = 10;
    double other = 0;
};

TEST(Tween, FieldsOfSharedRecordsAndAccessorPairs) {
    auto counter = std::make_shared<Counter>();
    double accessed = 1;
    auto tween = Tween::create(counter, 1.0);
    // The field goes from its own 10 to 20, so it stands at 15 halfway. The accessor pair below
    // goes from 1 to 3 and gives 2.
    EXPECT_TRUE(tween->animate(counter, &Counter::value, 20));
    EXPECT_TRUE(tween->animate([&] { return accessed; }, [&](double value) { accessed = value; }, 3));
    EXPECT_FALSE(tween->animate(TweenProperties::X, 5)) << "a plain record has no named properties";
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(counter->value, 15);
    EXPECT_DOUBLE_EQ(accessed, 2);
}

TEST(Tween, ManyPropertiesOfEveryKindMoveTogetherInTheOrderTheyWereAdded) {
    // More properties than a tween keeps inside itself: the rest live apart and must still move.
    auto target = std::make_shared<TweenTestTarget>();
    auto counter = std::make_shared<Counter>();
    // Only the first and the last property added write to this log. Their order in each step shows
    // that the ones kept inside the tween and the ones kept apart are still written in the order
    // of adding.
    std::vector<std::string> writes;
    double first = 0, last = 0;
    auto tween = Tween::create(target, 1.0);
    tween->animate([&] { return first; }, [&](double value) { first = value, writes.push_back("first"); }, 10);
    for (std::string_view name : {TweenProperties::X, TweenProperties::Y, TweenProperties::SCALE_X,
                                  TweenProperties::SCALE_Y, TweenProperties::ROTATION, TweenProperties::ALPHA})
        EXPECT_TRUE(tween->animate(name, 3));
    // Sets an end of 30 that is replaced by 20 below. From a start of 10, halfway is then 15; had
    // the first end stayed in force, it would be 20.
    EXPECT_TRUE(tween->animate(counter, &Counter::value, 30));
    tween->animate([&] { return last; }, [&](double value) { last = value, writes.push_back("last"); }, -8);
    // A second end value for a property already animated replaces the first, wherever it lives.
    EXPECT_TRUE(tween->animate(TweenProperties::ALPHA, 0));
    EXPECT_TRUE(tween->animate(counter, &Counter::value, 20));
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(first, 5);
    EXPECT_DOUBLE_EQ(target->x, 1.5);
    EXPECT_DOUBLE_EQ(target->y, 1.5);
    EXPECT_DOUBLE_EQ(target->scaleX, 2);
    EXPECT_DOUBLE_EQ(target->rotation, 1.5);
    EXPECT_DOUBLE_EQ(target->alpha, 0.5);
    EXPECT_DOUBLE_EQ(counter->value, 15);
    EXPECT_DOUBLE_EQ(last, -4);
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(target->scaleY, 3);
    EXPECT_DOUBLE_EQ(counter->value, 20);
    EXPECT_DOUBLE_EQ(last, -8);
    EXPECT_EQ(writes, (std::vector<std::string>{"first", "last", "first", "last"}));
}

TEST(Tween, FieldWhoseRecordIsGoneIsSkipped) {
    auto kept = std::make_shared<Counter>();
    auto dropped = std::make_shared<Counter>();
    auto tween = Tween::create(1.0);  // bound to no target: it keeps running
    tween->animate(kept, &Counter::other, 10);
    tween->animate(dropped, &Counter::other, 10);
    tween->advanceTime(0.5);
    // The tween holds no share in the record, so this frees it. The other field must still reach
    // 10, and the tween must complete, because only a lost target ends a tween and here there is
    // none.
    dropped.reset();
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(kept->other, 10);
    EXPECT_TRUE(tween->isComplete());
    // A field that is already gone when it is offered is refused at once, unlike one that goes
    // later, which is skipped.
    std::weak_ptr<double> expired;
    EXPECT_FALSE(tween->animate(expired, 1));

    // Released in the middle of a step, by the setter of a property before it: its field is
    // not written (the sanitizer build sees a write to the freed record).
    auto released = std::make_shared<Counter>();
    auto midStep = Tween::create(1.0);
    double accessed = 0;
    // Added first, so it is also written first, and the record is freed just before its own field
    // would be written. On the second step the pointer is already empty and resetting it again
    // does nothing.
    midStep->animate([&] { return accessed; }, [&](double value) { accessed = value, released.reset(); }, 4);
    midStep->animate(released, &Counter::other, 10);
    midStep->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(accessed, 2);
    EXPECT_FALSE(released);
    midStep->advanceTime(0.5);
    EXPECT_TRUE(midStep->isComplete());
}

TEST(Tween, TargetGoneEndsTheTweenQuietly) {
    auto target = std::make_shared<TweenTestTarget>();
    auto tween = xTween(target, 1.0, 100);
    int callbacks = 0;
    tween->onUpdate([&] { ++callbacks; }).onComplete([&] { ++callbacks; });
    tween->advanceTime(0.5);
    target.reset();
    tween->advanceTime(0.5);
    // The one call is the update of the first step; the step after the release makes neither an
    // update nor a completion.
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(tween->isTargetGone());
    // Finished means that the tween has nothing more to do, for whatever reason, while complete
    // means that it reached its end. A lost target gives the first without the second.
    EXPECT_TRUE(tween->isFinished());
    EXPECT_FALSE(tween->isComplete());
}

TEST(Tween, TargetFreedInsideACallbackStopsTheRest) {
    auto target = std::make_shared<TweenTestTarget>();
    auto tween = xTween(target, 1.0, 100);
    bool completed = false;
    tween->onUpdate([&] { target.reset(); }).onComplete([&] { completed = true; });
    // One step past the end of the run, so update and complete are both due in it. The update
    // comes first and frees the target, and the completion must then be left out.
    tween->advanceTime(2.0);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween->isFinished());
}

TEST(Tween, CallbackMayReplaceOrClearItselfWhileRunning) {
    auto target = std::make_shared<TweenTestTarget>();
    auto tween = xTween(target, 1.0, 100);
    std::vector<std::string> calls;
    // A long capture lives on the heap: destroying the running closure would be a use after free.
    const std::string first(64, 'a');
    // Captures the tween as a raw pointer, since a shared one stored in the tween's own callback
    // would keep it alive for good. The string is read after the callback has replaced itself, so
    // the running closure must live until it returns. The replacement is first called on the next
    // step, which is why "second" comes after "aaaaa".
    tween->onUpdate([&, tween = tween.get(), first] {
        tween->onUpdate([&] { calls.push_back("second"); });
        calls.push_back(first.substr(0, 5));
    });
    tween->onComplete([&, tween = tween.get()] {
        tween->onComplete(nullptr);
        calls.push_back("complete");
    });
    tween->advanceTime(0.5);
    tween->advanceTime(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"aaaaa", "second", "complete"}));
}

TEST(Tween, CallbackMayDropTheLastOwnerOfTheTween) {
    auto target = std::make_shared<TweenTestTarget>();
    std::shared_ptr<Tween> owner = xTween(target, 1.0, 100);
    owner->setRepeatCount(3).setReverse(true);
    int repeats = 0;
    // The closure refers to the owner and does not share it, so the first update really drops the
    // last owner. The later updates of the same step reset an empty pointer, which does nothing.
    owner->onUpdate([&] { owner.reset(); }).onRepeat([&] { ++repeats; });
    // Owns nothing, so it is used only to make the call during which the tween loses its owner,
    // and not afterwards.
    Tween* running = owner.get();
    running->advanceTime(2.5);  // the step that was running plays out to its end
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(repeats, 2);
    // After 2.5 s the forward and the backward run are over, which makes two repeats, and the
    // third run is halfway forward, at 50.
    EXPECT_DOUBLE_EQ(target->x, 50);
}

// With a length of 0, elapsed time divided by length gives no usable ratio, so the tween must go
// straight to its end value and complete, however short the first step is.
TEST(Tween, ZeroLengthTweenLandsOnItsEndAtTheFirstAdvance) {
    auto target = std::make_shared<TweenTestTarget>();
    auto tween = xTween(target, 0.0, 42);
    bool completed = false;
    tween->onComplete([&] { completed = true; });
    tween->advanceTime(1.0 / 60);
    EXPECT_DOUBLE_EQ(target->x, 42);
    EXPECT_TRUE(completed);
}

TEST(Tween, NamesThatCannotBeAnimatedAreReported) {
    auto target = std::make_shared<TweenTestTarget>();
    // create returns the tween and so has no way to report an unknown easing; the name it took in
    // its place shows the fallback to linear. setTransition does report it, by returning false.
    auto tween = Tween::create(target, 1.0, "easeSideways");
    EXPECT_EQ(tween->transition(), Transitions::LINEAR);
    EXPECT_FALSE(tween->animate("colour", 1));
    EXPECT_FALSE(tween->setTransition("easeSideways"));
    EXPECT_TRUE(tween->setTransition(Transitions::EASE_OUT));
    EXPECT_FALSE(Tween::create(1.0)->animate(TweenProperties::X, 1)) << "no target, no named properties";
}

}  // namespace
}  // namespace engine
