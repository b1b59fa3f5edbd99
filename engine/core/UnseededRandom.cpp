#include "engine/core/UnseededRandom.h"

#include <random>

namespace engine::UnseededRandom {

namespace {
std::function<double()>& override() {
    static std::function<double()> source;
    return source;
}

double fromEngine() {
    static std::mt19937_64 generator{std::random_device{}()};
    // 53 random bits give every double in [0, 1) that the format can hold at that spacing.
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}
}  // namespace

double next() {
    auto& source = override();
    return source ? source() : fromEngine();
}

void setSource(std::function<double()> source) { override() = std::move(source); }

}  // namespace engine::UnseededRandom
