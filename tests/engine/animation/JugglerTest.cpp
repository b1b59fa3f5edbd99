/*
 * Drives a Juggler, a clock that advances the objects it holds, in hand-chosen time steps, and
 * checks what ran, in which order and how often. Recorders write their names into the fixture's
 * log, while tweens and delayed calls are judged by the values of their targets and by counters.
 * Much of it changes a clock from inside its own advance: adding, removing, purging, dropping the
 * last owner or throwing. Other tests hang clocks on clocks, or remove animations by target. The
 * two tests that install an ErrorBoundary handler set it back to null, since a handler left behind
 * would change how later failures surface.
 */
#include "engine/animation/Juggler.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/AnimationRegistry.h"
#include "engine/animation/TweenTestTarget.h"
#include "engine/core/ErrorBoundary.h"

namespace engine {
namespace {

using testing::TweenTestTarget;

// 1/60 has no exact binary form, so sums of it carry small rounding errors. Exact comparisons of
// such sums only hold when both sides make the same additions in the same order.
constexpr double FRAME = 1.0 / 60;

// Writes its name into a shared log when advanced, then runs an optional action.
class Recorder : public IAnimatable {
public:
    // Keeps a reference to the log, not a copy, so the log must still exist whenever the recorder
    // is advanced.
    Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void advanceTime(double) override {
        _log.push_back(_name);
        // The name is logged before the action runs, so a recorder whose action throws still shows
        // up in the log.
        if (action) action();
    }
    std::function<void()> action;

private:
    std::vector<std::string>& _log;
    std::string _name;
};

class JugglerTest : public ::testing::Test {
protected:
    std::shared_ptr<Recorder> recorder(const std::string& name) { return std::make_shared<Recorder>(log, name); }
    std::shared_ptr<Juggler> clock = std::make_shared<Juggler>();
    // GoogleTest builds a fresh fixture for each test, so the log and the clock start out empty
    // every time.
    std::vector<std::string> log;
};

TEST_F(JugglerTest, AdvancesWhatItHoldsInOrderAndOnceEach) {
    auto a = recorder("a"), b = recorder("b");
    clock->add(a);
    clock->add(b);
    // The second add of a, the null and the clock itself are all ignored, which leaves two
    // objects.
    clock->add(a);
    clock->add(nullptr);
    clock->add(clock);
    EXPECT_EQ(clock->size(), 2u);
    clock->advanceTime(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    clock->remove(a);
    // Removing an object that is no longer held does nothing.
    clock->remove(a);
    EXPECT_FALSE(clock->contains(a));
    EXPECT_TRUE(clock->contains(b));
    clock->advanceTime(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_DOUBLE_EQ(clock->elapsedTime(), 2 * FRAME);
}

TEST_F(JugglerTest, AddedDuringAnAdvanceStartsOnTheNextRemovedStopsAtOnce) {
    auto adder = recorder("adder"), late = recorder("late"), victim = recorder("victim"), added = recorder("added");
    clock->add(adder);
    clock->add(late);
    clock->add(victim);
    // The adder is first in the walk, so when it acts the victim is still ahead and has not had
    // its turn in this advance.
    adder->action = [&] {
        clock->add(added);
        clock->remove(victim);
        // Keeps the second advance from adding and removing again. It has to stay the last
        // statement, because clearing the action destroys this running lambda together with its
        // captures.
        adder->action = nullptr;
    };
    clock->advanceTime(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "late"}));
    clock->advanceTime(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "late", "adder", "late", "added"}));
}

TEST_F(JugglerTest, AttachingAnAttachedClockKeepsItOnce) {
    auto child = std::make_shared<Juggler>();
    child->add(recorder("tutorial tween"));
    clock->add(child);
    clock->add(child);
    // Had the second add counted, the child would log twice and its time would read two frames
    // instead of one.
    clock->advanceTime(FRAME);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_DOUBLE_EQ(child->elapsedTime(), FRAME);

    clock->remove(child);
    clock->advanceTime(FRAME);
    EXPECT_EQ(log.size(), 1u) << "a detached clock stands still";
    EXPECT_DOUBLE_EQ(child->elapsedTime(), FRAME);
}

TEST_F(JugglerTest, ACycleOfClocksAdvancesEachOnce) {
    auto other = std::make_shared<Juggler>();
    clock->add(other);
    // The walk comes back to the outer clock while that clock is still advancing, and must pass
    // over it. Without that the two clocks would advance each other without end.
    other->add(clock);
    other->add(recorder("inner"));
    clock->advanceTime(FRAME);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_DOUBLE_EQ(clock->elapsedTime(), FRAME);
    other->remove(clock);  // breaks the ownership cycle
}

TEST_F(JugglerTest, DelayedCallFiresOnceAfterItsDelayWithItsArguments) {
    std::vector<std::string> calls;
    // The values after the delay are kept with the call and handed to the callback when it fires,
    // giving "hold" and 7 here.
    clock->delayCall([&](const std::string& text, int number) { calls.push_back(text + std::to_string(number)); }, 0.5,
                     std::string("hold"), 7);
    int frames = 0;
    // The limit of 100 frames turns a call that never fires into a failed check instead of an
    // endless loop.
    while (calls.empty() && frames < 100) {
        clock->advanceTime(FRAME);
        ++frames;
    }
    EXPECT_EQ(frames, 30) << "thirty frames of 1/60 s make the half second";
    // Another second of frames would show a call that fires again or stays on the clock.
    for (int frame = 0; frame < 60; ++frame) clock->advanceTime(FRAME);
    EXPECT_EQ(calls, (std::vector<std::string>{"hold7"}));
    EXPECT_EQ(clock->size(), 0u);
}

TEST_F(JugglerTest, DelayZeroFiresOnTheNextAdvanceNotAtOnce) {
    int calls = 0;
    clock->delayCall([&] { ++calls; }, 0);
    EXPECT_EQ(calls, 0);
    // A step of no length is enough, since zero time passed already reaches a delay of zero.
    clock->advanceTime(0);
    EXPECT_EQ(calls, 1);

    // Scheduled from inside an advance, it waits for the following one.
    clock->delayCall([&] { clock->delayCall([&] { ++calls; }, 0); }, 0);
    clock->advanceTime(FRAME);
    EXPECT_EQ(calls, 1);
    clock->advanceTime(FRAME);
    EXPECT_EQ(calls, 2);
}

TEST_F(JugglerTest, HandlesCancelDelayedCalls) {
    int calls = 0;
    // The handle is a weak reference and does not keep the call alive, so expired() tells whether
    // the clock has let go of it.
    DelayedCallHandle removed = clock->delayCall([&] { ++calls; }, 0.1);
    DelayedCallHandle cancelled = clock->delayCall([&] { ++calls; }, 0.1);
    DelayedCallHandle fired = clock->delayCall([&] { calls += 10; }, 0.1);
    EXPECT_TRUE(clock->contains(removed));
    clock->remove(removed);
    cancelled.lock()->cancel();
    EXPECT_FALSE(clock->contains(cancelled));
    clock->advanceTime(0.2);
    // The removed and the cancelled call would each add 1, so exactly 10 means that only the third
    // one ran.
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(fired.expired()) << "the clock let go of the call once it fired";
    EXPECT_TRUE(removed.expired());
    clock->remove(fired);  // a handle of a call long gone is harmless
}

TEST_F(JugglerTest, RepeatCallFiresOncePerIntervalEvenInOneLargeStep) {
    int limited = 0, endless = 0;
    // Two seconds hold four intervals of 0.5 s, but the count of three stops the call after the
    // third.
    clock->repeatCall([&] { ++limited; }, 0.5, 3);
    // A count of 0 repeats without end, and the last argument is passed to the callback as step.
    // Two seconds make 8 calls of 2, which is 16; the next half second makes 2 more, which is 20.
    clock->repeatCall([&](int step) { endless += step; }, 0.25, 0, 2);
    clock->advanceTime(2.0);
    EXPECT_EQ(limited, 3);
    EXPECT_EQ(endless, 16);
    clock->advanceTime(0.5);
    EXPECT_EQ(limited, 3);
    EXPECT_EQ(endless, 20);
    // Only the endless call is left, as the limited one went when its count ran out.
    EXPECT_EQ(clock->size(), 1u);
}

TEST_F(JugglerTest, PurgeDropsTweensAndDelayedCallsSoNoneRuns) {
    auto target = std::make_shared<TweenTestTarget>();
    int calls = 0;
    clock->tween(target, 1.0, {{TweenProperties::X, 100}})->onComplete([&] { ++calls; });
    DelayedCallHandle call = clock->delayCall([&] { ++calls; }, 0.5);
    clock->advanceTime(0.25);
    clock->purge();
    EXPECT_EQ(clock->size(), 0u);
    EXPECT_TRUE(call.expired());
    clock->advanceTime(2.0);
    EXPECT_EQ(calls, 0);
    // A quarter of the one-second tween from 0 to 100 had passed. The purge leaves the target at
    // 25 and neither finishes the tween nor puts the start value back.
    EXPECT_DOUBLE_EQ(target->x, 25);
}

TEST_F(JugglerTest, PurgeFromACallbackStopsTheRestButKeepsWhatCameAfter) {
    auto first = recorder("first"), second = recorder("second"), newcomer = recorder("newcomer");
    clock->add(first);
    clock->add(second);
    // The purge takes second off before its turn in this walk. The newcomer is added after the
    // purge, so it stays, and it first runs on the next advance.
    first->action = [&] {
        clock->purge();
        clock->add(newcomer);
    };
    clock->advanceTime(FRAME);
    clock->advanceTime(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "newcomer"}));
}

// A target with another base first: its ITweenTarget part sits at a different address.
struct Badge {
    virtual ~Badge() = default;
    int level = 0;
};
struct BadgeSprite : Badge, TweenTestTarget {};

TEST_F(JugglerTest, RemoveTweensFindsATargetThroughAnyOfItsBases) {
    auto sprite = std::make_shared<BadgeSprite>();
    auto bystander = std::make_shared<TweenTestTarget>();
    clock->tween(sprite, 1.0, {{TweenProperties::X, 100}});
    clock->tween(sprite, 1.0, {{TweenProperties::Y, 100}});
    clock->tween(bystander, 1.0, {{TweenProperties::X, 100}});
    clock->delayCallFor(sprite, [] {}, 1.0);

    // This conversion moves the pointer to the ITweenTarget part inside the sprite. The clock has
    // to match that address and the shared pointer to the whole sprite to the same tweens.
    const ITweenTarget* asTweenTarget = sprite.get();
    EXPECT_TRUE(clock->containsTweens(asTweenTarget));
    clock->removeTweens(asTweenTarget);
    EXPECT_FALSE(clock->containsTweens(sprite));
    EXPECT_TRUE(clock->containsTweens(bystander));
    EXPECT_TRUE(clock->containsDelayedCalls(sprite)) << "removeTweens leaves delayed calls";
    clock->advanceTime(0.5);
    // The tweens were removed before the first advance, so nothing was ever written to the sprite.
    // The bystander reaches 50 after half of its second.
    EXPECT_DOUBLE_EQ(sprite->x, 0);
    EXPECT_DOUBLE_EQ(bystander->x, 50);
}

// A target that is not a tween target, as delayed calls can be bound to other shared objects too.
// The argument of ring is added up, so a test sees both that the method ran and with what value.
class Owner : public std::enable_shared_from_this<Owner> {
public:
    void ring(int times) { rung += times; }
    int rung = 0;
};

TEST_F(JugglerTest, AnimationsBoundToSeveralTargetsGoFromEveryClockInOneCall) {
    auto other = std::make_shared<Juggler>();
    auto first = std::make_shared<TweenTestTarget>();
    auto second = std::make_shared<TweenTestTarget>();
    auto kept = std::make_shared<TweenTestTarget>();
    int calls = 0;
    // The bindings are crossed: each target has its tween on one clock and its delayed call on the
    // other. A removal that looked at one clock or one kind of animation only would leave
    // something behind.
    clock->tween(first, 1.0, {{TweenProperties::X, 100}});
    other->tween(second, 1.0, {{TweenProperties::X, 100}});
    clock->delayCallFor(second, [&calls] { ++calls; }, 0.1);
    other->delayCallFor(first, [&calls] { ++calls; }, 0.1);
    clock->tween(kept, 1.0, {{TweenProperties::X, 100}});
    other->delayCallFor(kept, [&calls] { calls += 10; }, 0.1);
    // An attached clock is no tween or call of a target: the walk passes it (read as a delayed
    // call, the sanitizer's build finds a bad downcast).
    auto attached = std::make_shared<Juggler>();
    clock->add(attached);

    // A missing part of a set gives a null key, which stands for nothing.
    const std::array<const void*, 3> keys{animationTargetKey(first), nullptr, animationTargetKey(second)};
    // No clock is passed in, so this one call has to reach the animations on both clocks.
    removeAnimationsBoundTo(keys);
    for (const auto& target : {first, second}) {
        EXPECT_FALSE(clock->containsTweens(target) || other->containsTweens(target));
        EXPECT_FALSE(clock->containsDelayedCalls(target) || other->containsDelayedCalls(target));
    }
    clock->advanceTime(0.5);
    other->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(first->x, 0);
    EXPECT_DOUBLE_EQ(second->x, 0);
    EXPECT_DOUBLE_EQ(kept->x, 50);
    // The calls of the removed targets would add 1 each, so exactly 10 means only the call bound
    // to kept fired.
    EXPECT_EQ(calls, 10);
}

TEST_F(JugglerTest, DelayedCallsForATargetCallItsMethodsAndDieWithIt) {
    auto owner = std::make_shared<Owner>();
    auto leaving = std::make_shared<Owner>();
    auto cancelled = std::make_shared<Owner>();
    // The method pointer takes the place of a callback, and the 2 after the delay becomes the
    // argument of ring.
    clock->delayCallFor(owner, &Owner::ring, 0.1, 2);
    bool leftRang = false;
    clock->delayCallFor(leaving, [&] { leftRang = true; }, 0.1);
    clock->delayCallFor(cancelled, &Owner::ring, 0.1, 1);
    clock->removeDelayedCalls(cancelled);
    // The pending call does not keep its target alive, so this destroys the object before the
    // delay ends.
    leaving.reset();
    clock->advanceTime(0.1);
    EXPECT_EQ(owner->rung, 2);
    EXPECT_FALSE(leftRang);
    EXPECT_EQ(cancelled->rung, 0);
    // The call whose target died is off the clock as well, although it never ran.
    EXPECT_EQ(clock->size(), 0u);
}

TEST_F(JugglerTest, FinishedTweenIsGoneFromTheClockInsideItsOwnCompletion) {
    auto target = std::make_shared<TweenTestTarget>();
    bool containedAtCompletion = true;
    std::weak_ptr<Tween> handle = clock->tween(target, 0.5, {{TweenProperties::ALPHA, 0}});
    // The clock lets go of a finished tween before running its completion callback. A callback can
    // therefore start a new tween on the same target without mistaking the old one for it.
    handle.lock()->onComplete([&] { containedAtCompletion = clock->containsTweens(target); });
    clock->advanceTime(0.5);
    EXPECT_FALSE(containedAtCompletion);
    EXPECT_TRUE(handle.expired());
}

TEST_F(JugglerTest, TweenWhoseTargetIsGoneIsDroppedQuietly) {
    auto target = std::make_shared<TweenTestTarget>();
    bool called = false;
    std::weak_ptr<Tween> handle = clock->tween(target, 1.0, {{TweenProperties::X, 10}});
    handle.lock()->onUpdate([&] { called = true; });
    // The tween does not own its target. On the next advance it finds the target gone and is
    // dropped before its update callback would run.
    target.reset();
    clock->advanceTime(0.5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(handle.expired());
}

TEST_F(JugglerTest, TweenJumpedAheadBeforeItIsAddedArrivesEarly) {
    auto target = std::make_shared<TweenTestTarget>();
    auto tween = Tween::create(target, 1.0, Transitions::EASE_ACCEL);
    tween->animate(TweenProperties::X, 100);
    bool arrived = false;
    tween->onComplete([&] { arrived = true; });
    // This tenth of a second counts towards the tween. With 0.85 on the clock it stands at 0.95,
    // still short, and the last 0.05 brings it to 1.0 after only 0.9 s of the clock's time.
    tween->advanceTime(0.1);
    clock->add(tween);
    clock->advanceTime(0.85);
    EXPECT_FALSE(arrived);
    clock->advanceTime(0.05);
    EXPECT_TRUE(arrived);
}

TEST_F(JugglerTest, CallbackRemovingALaterTweenStopsItThisFrame) {
    auto first = std::make_shared<TweenTestTarget>(), second = std::make_shared<TweenTestTarget>();
    // Tweens advance in the order they were added, so this callback runs before the second tween
    // has had its turn and the second target stays at 0.
    clock->tween(first, 1.0, {{TweenProperties::X, 100}})->onUpdate([&] { clock->removeTweens(second); });
    clock->tween(second, 1.0, {{TweenProperties::X, 100}});
    clock->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(first->x, 50);
    EXPECT_DOUBLE_EQ(second->x, 0);
}

// On the clock's first advance and on a later one: a clock takes its hold differently once it
// has seen its owner.
TEST_F(JugglerTest, CallbackMayDropTheLastOwnerOfTheClock) {
    for (int earlierAdvances : {0, 2}) {
        SCOPED_TRACE(earlierAdvances);
        clock = std::make_shared<Juggler>();
        for (int step = 0; step < earlierAdvances; ++step) clock->advanceTime(FRAME);
        std::weak_ptr<Juggler> watched = clock;
        auto target = std::make_shared<TweenTestTarget>();
        clock->delayCall([&] { clock.reset(); }, 0);  // the clock's only owner goes mid-advance
        // Added after the call, so its turn comes once the clock has already lost its owner. It
        // still has to move, and it is released together with the clock when the advance ends.
        std::weak_ptr<Tween> later = clock->tween(target, 1.0, {{TweenProperties::X, 100}});
        // A raw pointer on purpose of the check: a shared one would be a second owner and keep the
        // clock alive past the advance.
        Juggler* running = clock.get();
        running->advanceTime(0.5);
        EXPECT_TRUE(watched.expired());
        EXPECT_TRUE(later.expired());
        EXPECT_DOUBLE_EQ(target->x, 50) << "the advance that was running finished normally";
    }
}

// A clock whose owners never delete it (one kept elsewhere, lent out for a while) goes on
// advancing after they let go of it.
TEST_F(JugglerTest, AClockItsOwnersLetGoWithoutDeletingItStillAdvances) {
    Juggler kept;
    auto target = std::make_shared<TweenTestTarget>();
    kept.tween(target, 1.0, {{TweenProperties::X, 100}});
    {
        // The deleter does nothing, so when lent goes out of scope weak references to the clock
        // expire although kept still exists. The next advance must then run without a hold on its
        // owner, taking the tween from 25 to 50.
        std::shared_ptr<Juggler> lent(&kept, [](Juggler*) {});
        lent->advanceTime(0.25);
    }
    kept.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(target->x, 50);
}

TEST_F(JugglerTest, AnAttachedClockDetachedAndDroppedByItsOwnCallbackEndsItsAdvance) {
    auto attached = std::make_shared<Juggler>();
    std::weak_ptr<Juggler> watched = attached;
    auto target = std::make_shared<TweenTestTarget>();
    clock->add(attached);
    // Its only other owner goes, and it leaves the clock it hangs on, in the middle of its advance.
    attached->delayCall(
        [&] {
            // After these two lines only the running advance keeps the attached clock alive, and
            // the tween behind this call still gets its half second.
            clock->remove(attached);
            attached.reset();
        },
        0);
    attached->tween(target, 1.0, {{TweenProperties::X, 100}});
    clock->advanceTime(0.5);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(clock->size(), 0u);
    EXPECT_DOUBLE_EQ(target->x, 50) << "the advance that was running finished normally";
}

TEST_F(JugglerTest, CallOnADetachedClockWaitsUntilItIsAttached) {
    auto gameplay = std::make_shared<Juggler>();
    int calls = 0;
    gameplay->delayCall([&] { ++calls; }, 0.5);
    // Time that passes on a clock it is not attached to does not count for gameplay. The full half
    // second is still to wait after this one.
    clock->advanceTime(1.0);
    EXPECT_EQ(calls, 0);
    clock->add(gameplay);
    clock->advanceTime(0.5);
    EXPECT_EQ(calls, 1);
}

// A failing callback must neither end the others of its advance nor leave the clock stuck.
TEST_F(JugglerTest, AFailingObjectEndsItsOwnStepOnly) {
    auto first = recorder("first");
    auto failing = recorder("failing");
    auto last = recorder("last");
    failing->action = [] { throw std::runtime_error("broken callback"); };
    clock->add(first);
    clock->add(failing);
    clock->add(last);

    // Without an error handler the error reaches the caller, and the clock still advances later.
    EXPECT_THROW(clock->advanceTime(FRAME), std::runtime_error);
    log.clear();
    failing->action = nullptr;
    clock->advanceTime(FRAME);
    // The failing object is in the log again, so without a handler the error did not take it off
    // the clock.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "failing", "last"}));

    // With one, the failing object is reported and taken off; the rest run on.
    std::vector<std::string> reported;
    ErrorBoundary::setHandler([&](const UncaughtError& error) { reported.push_back(error.message); });
    failing->action = [] { throw std::runtime_error("broken callback"); };
    log.clear();
    clock->advanceTime(FRAME);
    // The second advance shows the removal: the failing object is neither run nor reported again.
    clock->advanceTime(FRAME);
    // The handler refers to the local list of reports, so it must be gone before this test
    // returns.
    ErrorBoundary::setHandler(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "failing", "last", "first", "last"}));
    EXPECT_EQ(reported, (std::vector<std::string>{"broken callback"}));
    EXPECT_FALSE(clock->contains(failing.get()));
}

TEST_F(JugglerTest, AFailingObjectOnAnAttachedClockEndsItsOwnStepOnly) {
    auto inner = std::make_shared<Juggler>();
    auto failing = recorder("failing");
    failing->action = [] { throw std::runtime_error("broken callback"); };
    inner->add(recorder("inner first"));
    inner->add(failing);
    inner->add(recorder("inner last"));
    clock->add(inner);
    clock->add(recorder("outer last"));

    EXPECT_THROW(clock->advanceTime(FRAME), std::runtime_error) << "without a handler the error reaches the caller";
    std::vector<std::string> reported;
    ErrorBoundary::setHandler([&](const UncaughtError& error) { reported.push_back(error.message); });
    log.clear();
    clock->advanceTime(FRAME);
    clock->advanceTime(FRAME);
    ErrorBoundary::setHandler(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"inner first", "failing", "inner last", "outer last", "inner first",
                                             "inner last", "outer last"}));
    EXPECT_EQ(reported, (std::vector<std::string>{"broken callback"}));
    EXPECT_FALSE(inner->contains(failing.get()));
    // The error is dealt with on the inner clock, where the object hangs. The inner clock itself
    // does not count as failing and stays attached, and "outer last" runs in both advances.
    EXPECT_TRUE(clock->contains(inner.get()));
}

// An attached clock that holds nothing when the walk reaches it only counts the time; one that an
// earlier object of the same advance filled or emptied goes as it stands then: what was added
// to it moves in this advance, what was taken off does not.
TEST_F(JugglerTest, AnAttachedClockGoesAsItStandsWhenTheWalkReachesIt) {
    struct Case {
        const char* name;
        bool heldBefore;
        bool changedByEarlierObject;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"empty all along", false, false, {"earlier"}},
        {"filled by an earlier object", false, true, {"earlier", "inner"}},
        {"emptied by an earlier object", true, true, {"earlier"}},
        {"holding all along", true, false, {"earlier", "inner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto root = std::make_shared<Juggler>();
        auto child = std::make_shared<Juggler>();
        auto earlier = recorder("earlier");
        auto inner = recorder("inner");
        if (c.heldBefore) child->add(inner);
        // Objects added during a clock's own advance wait for the next one, but here the child's
        // walk has not begun yet, so inner runs in this advance.
        if (c.changedByEarlierObject)
            earlier->action = [&] { c.heldBefore ? child->remove(inner) : child->add(inner); };
        // The order matters: earlier has to come before the child so that its action changes the
        // child ahead of the walk reaching it.
        root->add(earlier);
        root->add(child);
        root->advanceTime(FRAME);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(child->elapsedTime(), FRAME);
    }
}

// A clock that holds nothing, or only what waits, still counts every step: each clock's time and
// each waiting call's time are the same sums, step by step, as one step after another adds up,
// so what fires on the sums fires on the same step. A battle replayed on another machine relies
// on it to the last bit.
TEST_F(JugglerTest, WaitingStepsAddUpToTheSameTimesAsEachStepAlone) {
    struct Case {
        const char* name;
        double delay;
        int steps;
    };
    const Case cases[] = {
        {"half a second, which thirty steps miss by a hair", 0.5, 45},
        {"a third of a second", 1.0 / 3, 30},
        {"four seconds", 4.0, 260},
        {"no delay", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<Juggler>();
        auto empty = std::make_shared<Juggler>();
        auto waiting = std::make_shared<Juggler>();
        root->add(empty);
        root->add(waiting);
        int firedAt = -1;
        // Declared outside the loop so that the callback can read the number of the step in which
        // it fires.
        int step = 0;
        const DelayedCallHandle call = waiting->delayCall([&] { firedAt = step; }, c.delay);
        double sum = 0;
        int expectedAt = -1;
        for (step = 1; step <= c.steps; ++step) {
            // Built by the same additions the clocks make. A product such as step * FRAME can
            // round differently and would fail the exact comparisons below.
            sum += FRAME;
            // The call is due on the first step whose sum reaches the delay within the tolerance.
            // For a delay of 0.5 that is step 30, although the sum is a hair short; for no delay
            // it is step 1.
            if (expectedAt < 0 && sum >= c.delay - ANIMATION_TIME_TOLERANCE) expectedAt = step;
            // Locked before the advance so the call can still be read after it. On the step in
            // which it fires firedAt is set and the check is skipped, and later the lock gives
            // null.
            const auto held = call.lock();
            root->advanceTime(FRAME);
            ASSERT_EQ(empty->elapsedTime(), sum) << "step " << step;
            ASSERT_EQ(waiting->elapsedTime(), sum) << "step " << step;
            if (held && firedAt < 0) {
                ASSERT_EQ(held->currentTime(), sum) << "step " << step;
            }
        }
        EXPECT_EQ(firedAt, expectedAt);
        EXPECT_EQ(waiting->size(), 0u);
    }
}

}  // namespace
}  // namespace engine
