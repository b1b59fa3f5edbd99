#include "engine/core/UnseededRandom.h"

#include <random>

namespace engine::UnseededRandom {

namespace {
std::function<double()>& storedSource() {
    static std::function<double()> source;
    return source;
}

// The replaced source, or null for the default. A plain pointer is constant-initialised, so it
// is valid before any other static initialiser runs and costs no guard on the per-draw path
// (an emitter takes 22 draws per particle).
std::function<double()>* activeSource = nullptr;

double fromEngine() {
    static std::mt19937_64 generator{std::random_device{}()};
    // 53 random bits give every double in [0, 1) that the format can hold at that spacing.
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}
}  // namespace

double next() { return activeSource ? (*activeSource)() : fromEngine(); }

void setSource(std::function<double()> source) {
    auto& stored = storedSource();
    stored = std::move(source);
    activeSource = stored ? &stored : nullptr;
}

void exchangeSource(std::function<double()>& other) {
    auto& stored = storedSource();
    stored.swap(other);
    activeSource = stored ? &stored : nullptr;
}

}  // namespace engine::UnseededRandom
