/*
 * Advances a delayed call by hand, with no clock, and checks that it survives losing its last
 * owner inside its own callback and ends silently once its target is gone.
 */
#include "engine/animation/DelayedCall.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DelayedCall, CallMayDropTheLastOwnerOfTheCall) {
    int calls = 0;
    std::shared_ptr<DelayedCall> owner;
    owner = DelayedCall::create([&] {
        ++calls;
        owner.reset();
    }, 0.25);
    owner->setRepeatCount(3);
    DelayedCall* running = owner.get();
    // One second holds four intervals of 0.25 s, so the repeat count of three is what ends the
    // calls; owner is already empty after the first.
    running->advanceTime(1.0);  // the step that was running makes all its calls
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, 3);
}

TEST(DelayedCall, TargetGoneBeforeTheDelayEndsMeansNoCall) {
    auto target = std::make_shared<int>(0);
    bool called = false;
    auto call = DelayedCall::create([&] { called = true; }, 0.5, AnimationTarget(target));
    call->advanceTime(0.25);
    target.reset();
    call->advanceTime(0.5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(call->isFinished());
    EXPECT_FALSE(call->isComplete());
}

}  // namespace
}  // namespace engine
