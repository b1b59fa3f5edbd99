#include "engine/animation/FixedStepClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/animation/Tween.h"

namespace engine {
namespace {

constexpr double STEP = FixedStepClock::DEFAULT_STEP;

// Counts the steps it is advanced by, and their lengths.
struct StepCounter : IAnimatable {
    std::vector<double> steps;
    void advanceTime(double seconds) override { steps.push_back(seconds); }
};

struct FramesCase {
    const char* name;
    std::vector<double> frames;
    std::uint64_t steps;
};

TEST(FixedStepClock, MakesOneStepPerWholeStepOfTheFramesTime) {
    const FramesCase cases[] = {
        {"even frames of one step each", std::vector<double>(600, STEP), 600},
        {"frames of two steps", std::vector<double>(300, 2 * STEP), 600},
        {"short frames add up", std::vector<double>(40, STEP / 4), 10},
        {"a long frame makes several", {0.5}, 30},
        {"the rest waits for the next frame", {0.02, 0.02, 0.02}, 3},
        {"negative and non-numbers count as nothing", {-1, std::nan(""), STEP}, 1},
        {"at most a second of steps per frame", {5.0, STEP}, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<FixedStepClock>();
        auto counter = std::make_shared<StepCounter>();
        clock->steps()->add(counter);
        for (double frame : c.frames) clock->advanceTime(frame);
        EXPECT_EQ(clock->stepsMade(), c.steps);
        ASSERT_EQ(counter->steps.size(), c.steps);
        for (double step : counter->steps) EXPECT_EQ(step, STEP) << "every step is of the one length";
        EXPECT_GE(clock->owed(), 0);
        EXPECT_LT(clock->owed(), STEP);
    }
}

TEST(FixedStepClock, PastTheCapTheRestOfTheFrameIsDroppedNotCarried) {
    auto clock = std::make_shared<FixedStepClock>(STEP, 60);
    clock->advanceTime(3.0);
    EXPECT_EQ(clock->lastSteps(), 60);
    EXPECT_NEAR(clock->droppedTime(), 2.0, 1e-9);
    EXPECT_EQ(clock->owed(), 0);
    // The frames after the stall run at the usual pace: nothing of it is made up for later.
    clock->advanceTime(STEP);
    EXPECT_EQ(clock->lastSteps(), 1);
    EXPECT_EQ(clock->stepsMade(), 61u);
}

// Why the battle's clocks step: a chain of tweens, each started by the end of the one before,
// loses the rest of the frame each link ends in. Driven by the frames, its length depends on
// them; driven in fixed steps, it ends on the same step whatever the frames were.
TEST(FixedStepClock, AChainOfAnimationsEndsOnTheSameStepWhateverTheFrames) {
    struct Chain {
        std::shared_ptr<Juggler> clock;
        int linksLeft = 4;
        double endedAt = -1;
        void next() {
            if (linksLeft-- == 0) {
                endedAt = clock->elapsedTime();
                return;
            }
            auto link = Tween::create(0.1);
            link->onComplete([this] { next(); });
            clock->add(link);
        }
    };
    auto endOf = [](const std::function<double()>& frames, bool stepped) {
        auto fixed = std::make_shared<FixedStepClock>();
        Chain chain;
        chain.clock = stepped ? fixed->steps() : std::make_shared<Juggler>();
        chain.next();
        for (int frame = 0; frame < 10000 && chain.endedAt < 0; ++frame) {
            const double length = frames();
            if (stepped) fixed->advanceTime(length);
            else chain.clock->advanceTime(length);
        }
        return chain.endedAt;
    };
    auto even = [] { return STEP; };
    auto uneven = [at = 0]() mutable {
        static constexpr double LENGTHS[] = {STEP, 0.05, 0.4, 1.0 / 45, 0.23, 1.0 / 120, 0.7, 0.03};
        return LENGTHS[at++ % 8];
    };
    const double steady = endOf(even, true);
    EXPECT_EQ(endOf(uneven, true), steady);
    EXPECT_EQ(endOf([] { return 0.07; }, true), steady);
    // The same chain on frames: on the long ones it runs far longer.
    EXPECT_GT(endOf(uneven, false), steady + 0.2);
}

TEST(FixedStepClock, LivesThroughAnAdvanceThatDropsItsLastOwner) {
    auto clock = std::make_shared<FixedStepClock>();
    FixedStepClock* advanced = clock.get();
    std::weak_ptr<FixedStepClock> watch = clock;
    int calls = 0;
    clock->steps()->repeatCall(
        [&] {
            ++calls;
            clock.reset();
        },
        STEP, 0);
    advanced->advanceTime(5 * STEP);
    EXPECT_EQ(calls, 5) << "the steps of the frame still run, once each";
    EXPECT_TRUE(watch.expired()) << "released once its advance is over";
}

TEST(FixedStepClock, RefusesAStepOrCapThatCannotStep) {
    EXPECT_THROW(FixedStepClock(0), std::invalid_argument);
    EXPECT_THROW(FixedStepClock(-STEP), std::invalid_argument);
    EXPECT_THROW(FixedStepClock(STEP, 0), std::invalid_argument);
}

}  // namespace
}  // namespace engine
