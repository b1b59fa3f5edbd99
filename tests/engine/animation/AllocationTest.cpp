// Counts heap allocations made while clocks advance. The replacement operator new below serves
// the whole test binary and counts only inside a CountingScope.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/animation/Juggler.h"
#include "engine/animation/RecyclingAllocator.h"
#include "engine/animation/TweenTestTarget.h"

namespace {
std::size_t gAllocations = 0;
bool gCounting = false;
}  // namespace

// Out of line, so the compiler cannot pair an inlined malloc with a free and warn about a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace engine {
namespace {

using testing::TweenTestTarget;

class CountingScope {
public:
    CountingScope() {
        gAllocations = 0;
        gCounting = true;
    }
    ~CountingScope() { gCounting = false; }
    std::size_t count() const { return gAllocations; }
};

TEST(Allocation, SteadyFramesOfManyTweensAndCallsAllocateNothing) {
    {
        CountingScope wired;  // the count below means nothing unless this one sees allocations
        auto probe = std::make_shared<Juggler>();
        probe->delayCall([] {}, 1.0);
        ASSERT_GE(wired.count(), 2u);
    }
    auto root = std::make_shared<Juggler>();
    auto gameplay = std::make_shared<Juggler>();
    root->add(gameplay);
    std::vector<std::shared_ptr<TweenTestTarget>> targets;
    const std::string_view easings[] = {Transitions::LINEAR, Transitions::EASE_OUT_BACK, Transitions::EASE_OUT_BOUNCE,
                                        Transitions::EASE_ACCEL};
    int updates = 0;
    for (int index = 0; index < 2000; ++index) {
        targets.push_back(std::make_shared<TweenTestTarget>());
        auto tween = gameplay->tween(targets.back(), 0.3 + index % 7 * 0.1,
                                     {{TweenProperties::X, 100}, {TweenProperties::ROTATION, 6.0}}, easings[index % 4]);
        tween->setRepeatCount(0).setReverse(true);
        if (index % 10 == 0) tween->onUpdate([&updates] { ++updates; });
    }
    int ticks = 0;
    gameplay->repeatCall([&ticks] { ++ticks; }, 0.05);
    for (int frame = 0; frame < 10; ++frame) root->advanceTime(1.0 / 60);

    CountingScope counting;
    for (int frame = 0; frame < 120; ++frame) root->advanceTime(1.0 / 60);
    EXPECT_EQ(counting.count(), 0u);
    EXPECT_GT(updates, 0);
    EXPECT_GT(ticks, 0);
}

TEST(Allocation, TweensAndCallsMadeAndFinishedEveryFrameReuseTheirMemory) {
    if (!RecyclingAllocator<int>::RECYCLES) GTEST_SKIP() << "the sanitizer build recycles nothing";
    auto gameplay = std::make_shared<Juggler>();
    auto target = std::make_shared<TweenTestTarget>();
    int completed = 0;
    const auto frame = [&](int index) {
        // The shapes of a board move: a short tween per frame with a completion, and a call.
        gameplay->tween(target, 0.05, {{TweenProperties::X, index * 1.0}, {TweenProperties::ALPHA, 0.5}})
            ->onComplete([&completed] { ++completed; });
        gameplay->delayCall([&completed] { ++completed; }, 0.02);
        gameplay->advanceTime(1.0 / 60);
    };
    for (int index = 0; index < 30; ++index) frame(index);

    CountingScope counting;
    for (int index = 0; index < 300; ++index) frame(index);
    EXPECT_EQ(counting.count(), 0u);
    EXPECT_GT(completed, 500);
}

}  // namespace
}  // namespace engine
