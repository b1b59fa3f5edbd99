#pragma once

// A whole frame and its raw floor timed in one loop, alternating, so that both share the
// machine's state (caches, clock speed, the neighbours' load); between them, untimed, the floor
// takes what the frame just drew. Reports both times per frame and their ratio.
//
// `Setup` has fullFrame() (one frame of the game, drawn), captureFloor() (takes the frame's
// drawing as the floor's) and floorFrame() (draws it the cheapest way the back end can).

#include <chrono>

#include <benchmark/benchmark.h>

namespace bench {

template <class Setup>
void runSideBySide(benchmark::State& state, Setup& setup) {
    using Clock = std::chrono::steady_clock;
    double fullSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        setup.fullFrame();
        const auto middle = Clock::now();
        state.PauseTiming();
        setup.captureFloor();
        state.ResumeTiming();
        const auto floorStart = Clock::now();
        setup.floorFrame();
        const auto end = Clock::now();
        fullSeconds += std::chrono::duration<double>(middle - start).count();
        floorSeconds += std::chrono::duration<double>(end - floorStart).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["full_ms"] = fullSeconds / frames * 1000;
    state.counters["floor_ms"] = floorSeconds / frames * 1000;
    state.counters["ratio"] = floorSeconds > 0 ? fullSeconds / floorSeconds : 0;
}

}  // namespace bench
