// The clocks' per-frame work: thousands of tweens (two properties each, mixed easings, endless
// back-and-forth) on a gameplay clock hanging off the root clock, advanced one 60 Hz frame per
// iteration; next to it, the whole life of short tweens (built, run to the end, dropped) and a
// clock full of repeating delayed calls. "allocs/frame" counts heap allocations in the timed loop.
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/animation/ITweenTarget.h"
#include "engine/animation/Juggler.h"

namespace {

std::size_t gAllocations = 0;

}  // namespace

// Out of line, so the compiler cannot pair an inlined malloc with a free and warn about a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using engine::Juggler;
using engine::Transitions;
namespace TweenProperties = engine::TweenProperties;

constexpr double FRAME = 1.0 / 60;

// A sprite-like target: properties resolved to ids once, read and written through a switch.
class Sprite : public engine::ITweenTarget {
public:
    int tweenPropertyId(std::string_view name) const override {
        if (name == TweenProperties::X) return 0;
        if (name == TweenProperties::Y) return 1;
        if (name == TweenProperties::ROTATION) return 2;
        if (name == TweenProperties::ALPHA) return 3;
        return UNKNOWN_PROPERTY;
    }
    double tweenProperty(int id) const override { return _values[id]; }
    void setTweenProperty(int id, double value) override { _values[id] = value; }

private:
    double _values[4] = {0, 0, 0, 1};
};

const std::string_view EASINGS[] = {Transitions::LINEAR, Transitions::EASE_OUT, Transitions::EASE_OUT_BACK,
                                    Transitions::EASE_OUT_BOUNCE, Transitions::EASE_OUT_ELASTIC,
                                    Transitions::EASE_ACCEL};

void reportAllocations(benchmark::State& state, std::size_t allocations) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_AdvanceTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    auto root = std::make_shared<Juggler>();
    auto gameplay = std::make_shared<Juggler>();
    root->add(gameplay);
    std::vector<std::shared_ptr<Sprite>> sprites;
    sprites.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        sprites.push_back(std::make_shared<Sprite>());
        auto tween = gameplay->tween(sprites.back(), 0.4 + static_cast<double>(index % 9) * 0.1,
                                     {{TweenProperties::X, 300}, {TweenProperties::ROTATION, 6.28}},
                                     EASINGS[index % std::size(EASINGS)]);
        tween->setRepeatCount(0).setReverse(true);
    }
    for (int frame = 0; frame < 5; ++frame) root->advanceTime(FRAME);

    const std::size_t before = gAllocations;
    for (auto _ : state) root->advanceTime(FRAME);
    reportAllocations(state, gAllocations - before);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_AdvanceTweens)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// Every frame 1/30 of the tweens are new: a half-second tween is built, added, runs and is dropped.
void BM_TweenLifecycle(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    auto clock = std::make_shared<Juggler>();
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (std::size_t index = 0; index < count; ++index) sprites.push_back(std::make_shared<Sprite>());
    const std::size_t perFrame = count / 30;
    std::size_t next = 0;
    int completed = 0;

    const std::size_t before = gAllocations;
    for (auto _ : state) {
        for (std::size_t made = 0; made < perFrame; ++made) {
            const auto& sprite = sprites[next++ % count];
            clock->removeTweens(sprite);
            clock->tween(sprite, 0.5, {{TweenProperties::Y, 200}, {TweenProperties::ALPHA, 0}}, Transitions::EASE_OUT)
                ->onComplete([&completed] { ++completed; });
        }
        clock->advanceTime(FRAME);
    }
    reportAllocations(state, gAllocations - before);
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenLifecycle)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_AdvanceRepeatingCalls(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    auto clock = std::make_shared<Juggler>();
    std::size_t calls = 0;
    for (std::size_t index = 0; index < count; ++index)
        clock->repeatCall([&calls] { ++calls; }, 0.05 + static_cast<double>(index % 13) * 0.01);
    clock->advanceTime(FRAME);

    const std::size_t before = gAllocations;
    for (auto _ : state) clock->advanceTime(FRAME);
    reportAllocations(state, gAllocations - before);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_AdvanceRepeatingCalls)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
