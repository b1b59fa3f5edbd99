/*
 * Resolves easing names to curves and computes the built-in ones. A lookup tries a small ring of
 * recent finds, then the ordered map; a find in the map goes into the ring, and get() turns an
 * unknown name into linear. Ring and map both hand out pointers to the map's own entries, so
 * registering and resetting empty the ring and raise the version before they touch the map. None
 * of this takes a lock, so calls must stay on one thread.
 */
#include "engine/animation/Transitions.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <string>

namespace engine {

namespace {

// The back curves' overshoot constant: it makes the dip below 0 (or the rise above 1) 10 %.
constexpr double BACK_OVERSHOOT = 1.70158;
// Elastic: one oscillation every 0.3 of the run, starting a quarter period in so the curve leaves
// 0 (or reaches 1) without a jump.
constexpr double ELASTIC_PERIOD = 0.3;
// 0.075. At ratio 0 the sine in easeOutElastic is that of −0.075 × 2π / 0.3 = −π/2, which is −1,
// and −1 + 1 starts the curve at 0.
constexpr double ELASTIC_SHIFT = ELASTIC_PERIOD / 4;

// The first half runs `first` squeezed into [0, 0.5], the second half `second` into [0.5, 1].
double combined(double (*first)(double), double (*second)(double), double ratio) {
    // Both curves must run from 0 to 1 for the halves to meet at 0.5. For easeInOut, 0.25 gives
    // easeIn(0.5) / 2 = 0.0625 and 0.75 gives easeOut(0.5) / 2 + 0.5 = 0.9375.
    if (ratio < 0.5) return first(ratio * 2) / 2;
    return second((ratio - 0.5) * 2) / 2 + 0.5;
}

using Registry = std::map<std::string, TransitionFunction, std::less<>>;

Registry defaults() {
    return Registry{
        {std::string(Transitions::LINEAR), &Transitions::linear},
        {std::string(Transitions::EASE_IN), &Transitions::easeIn},
        {std::string(Transitions::EASE_OUT), &Transitions::easeOut},
        {std::string(Transitions::EASE_IN_OUT), &Transitions::easeInOut},
        {std::string(Transitions::EASE_OUT_IN), &Transitions::easeOutIn},
        {std::string(Transitions::EASE_IN_BACK), &Transitions::easeInBack},
        {std::string(Transitions::EASE_OUT_BACK), &Transitions::easeOutBack},
        {std::string(Transitions::EASE_IN_OUT_BACK), &Transitions::easeInOutBack},
        {std::string(Transitions::EASE_OUT_IN_BACK), &Transitions::easeOutInBack},
        {std::string(Transitions::EASE_IN_ELASTIC), &Transitions::easeInElastic},
        {std::string(Transitions::EASE_OUT_ELASTIC), &Transitions::easeOutElastic},
        {std::string(Transitions::EASE_IN_OUT_ELASTIC), &Transitions::easeInOutElastic},
        {std::string(Transitions::EASE_OUT_IN_ELASTIC), &Transitions::easeOutInElastic},
        {std::string(Transitions::EASE_IN_BOUNCE), &Transitions::easeInBounce},
        {std::string(Transitions::EASE_OUT_BOUNCE), &Transitions::easeOutBounce},
        {std::string(Transitions::EASE_IN_OUT_BOUNCE), &Transitions::easeInOutBounce},
        {std::string(Transitions::EASE_OUT_IN_BOUNCE), &Transitions::easeOutInBounce},
        {std::string(Transitions::EASE_ACCEL), &Transitions::easeAccel},
    };
}

// Built on first use, so a static elsewhere may register an easing before main. Map entries keep
// their address when others are added, which the pointers handed out rely on.
Registry& registry() {
    static Registry transitions = defaults();
    return transitions;
}

// The last few names found, so that the board, which names the same two or three easings for
// every tween it makes, skips the walk through the registry's names. Holds registry entries, so
// it is emptied whenever the registry changes.
struct Recent {
    static constexpr std::size_t SIZE = 4;
    struct Entry {
        std::string name;
        // Null marks a free slot. clear() leaves the old name standing beside it, so find() has to
        // test this first.
        const TransitionFunction* function = nullptr;
        PlainTransition plain = nullptr;
    };
    std::array<Entry, SIZE> entries;
    // The slot overwritten next, in turn: a fifth name pushes out the first, however often that
    // one was hit.
    std::size_t next = 0;

    const Entry* find(std::string_view name) const {
        for (const Entry& entry : entries)
            if (entry.function && entry.name == name) return &entry;
        return nullptr;
    }
    // Meant for a name find() has just missed, or the ring would hold it twice. The entry returned
    // is good until its slot is reused or the ring is cleared.
    const Entry& remember(std::string_view name, const TransitionFunction* function) {
        Entry& entry = entries[next];
        next = (next + 1) % SIZE;
        entry.name.assign(name);
        entry.function = function;
        // Null when the function holds a lambda or other object. A plain pointer that is not a
        // built-in is dropped too, since callers take `plain` as a promise that no outside code
        // runs.
        const PlainTransition* plain = function->target<PlainTransition>();
        entry.plain = plain && Transitions::isBuiltIn(*plain) ? *plain : nullptr;
        return entry;
    }
    void clear() {
        for (Entry& entry : entries) entry.function = nullptr;
    }
};

std::uint64_t& registryVersion() {
    static std::uint64_t version = 0;
    return version;
}

Recent& recent() {
    static Recent names;
    return names;
}

const Recent::Entry* findEntry(std::string_view name) {
    Recent& names = recent();
    if (const Recent::Entry* entry = names.find(name)) return entry;
    auto& transitions = registry();
    auto found = transitions.find(name);
    if (found == transitions.end()) return nullptr;
    return &names.remember(name, &found->second);
}

// Kept apart from the registry, so unknown names stay linear even if another curve is registered
// as "linear".
const TransitionFunction& linearFallback() {
    static const TransitionFunction fallback = &Transitions::linear;
    return fallback;
}

}  // namespace

const TransitionFunction* Transitions::find(std::string_view name) {
    const Recent::Entry* entry = findEntry(name);
    return entry ? entry->function : nullptr;
}

const TransitionFunction& Transitions::get(std::string_view name, bool* found) {
    const TransitionFunction* function = find(name);
    if (found) *found = function != nullptr;
    if (function) return *function;
    return linearFallback();
}

const TransitionFunction& Transitions::get(std::string_view name, bool* found, PlainTransition* plain) {
    const Recent::Entry* entry = findEntry(name);
    if (found) *found = entry != nullptr;
    if (entry) {
        if (plain) *plain = entry->plain;
        return *entry->function;
    }
    if (plain) *plain = &Transitions::linear;
    return linearFallback();
}

bool Transitions::isBuiltIn(PlainTransition function) {
    // The board's own easings first: they are asked for with every tween it makes.
    static const PlainTransition builtIns[] = {
        &easeAccel,       &easeInOut,        &easeOut,          &linear,        &easeIn,
        &easeOutIn,       &easeInBack,       &easeOutBack,      &easeInOutBack, &easeOutInBack,
        &easeInElastic,   &easeOutElastic,   &easeInOutElastic, &easeOutInElastic,
        &easeInBounce,    &easeOutBounce,    &easeInOutBounce,  &easeOutInBounce,
    };
    if (!function) return false;
    for (PlainTransition builtIn : builtIns)
        if (builtIn == function) return true;
    return false;
}

void Transitions::registerTransition(std::string_view name, TransitionFunction function) {
    // Replacing assigns in place, so a ring entry left standing would reach the new curve by
    // `function` but still the old one by `plain`.
    recent().clear();
    ++registryVersion();
    auto& transitions = registry();
    auto existing = transitions.find(name);
    if (existing != transitions.end())
        existing->second = std::move(function);
    else
        transitions.emplace(std::string(name), std::move(function));
}

void Transitions::resetToDefaults() {
    recent().clear();
    ++registryVersion();
    // Frees the old map's entries, so pointers into it end here. The raised version is how
    // TransitionLookup notices.
    registry() = defaults();
}

std::uint64_t Transitions::version() { return registryVersion(); }

double Transitions::linear(double ratio) { return ratio; }

double Transitions::easeIn(double ratio) { return ratio * ratio * ratio; }

double Transitions::easeOut(double ratio) {
    const double inverse = ratio - 1;
    return inverse * inverse * inverse + 1;
}

double Transitions::easeInOut(double ratio) { return combined(&easeIn, &easeOut, ratio); }
double Transitions::easeOutIn(double ratio) { return combined(&easeOut, &easeIn, ratio); }

// r² × ((s + 1) r − s), grouped as r² × (r + s (r − 1)) so that both ends come out exact:
// (s + 1) − s is not 1 in binary floating point.
double Transitions::easeInBack(double ratio) {
    // The bracket is negative until the ratio passes s / (s + 1), about 0.63, hence the dip: 0.5
    // gives 0.25 × (0.5 − 0.85079), about −0.088.
    return ratio * ratio * (ratio + BACK_OVERSHOOT * (ratio - 1));
}

// This is 1 − easeInBack(1 − r) written out: 0.5 gives about 1.088. At 1 the squared factor is 0,
// so the end is exact.
double Transitions::easeOutBack(double ratio) {
    const double inverse = ratio - 1;
    return inverse * inverse * (inverse + BACK_OVERSHOOT * ratio) + 1;
}

double Transitions::easeInOutBack(double ratio) { return combined(&easeInBack, &easeOutBack, ratio); }
double Transitions::easeOutInBack(double ratio) { return combined(&easeOutBack, &easeInBack, ratio); }

double Transitions::easeInElastic(double ratio) {
    // The ends are returned as they are because the formula misses 0: there it yields −2⁻¹⁰ × 0.5,
    // about −0.0005.
    if (ratio == 0 || ratio == 1) return ratio;
    const double inverse = ratio - 1;
    return -std::pow(2.0, 10 * inverse) *
           std::sin((inverse - ELASTIC_SHIFT) * (2 * std::numbers::pi) / ELASTIC_PERIOD);
}

double Transitions::easeOutElastic(double ratio) {
    // Here the formula misses 1, by 2⁻¹⁰ × 0.5, so a finished tween would rest about 0.0005 of its
    // way past the end.
    if (ratio == 0 || ratio == 1) return ratio;
    return std::pow(2.0, -10 * ratio) * std::sin((ratio - ELASTIC_SHIFT) * (2 * std::numbers::pi) / ELASTIC_PERIOD) + 1;
}

double Transitions::easeInOutElastic(double ratio) { return combined(&easeInElastic, &easeOutElastic, ratio); }
double Transitions::easeOutInElastic(double ratio) { return combined(&easeOutElastic, &easeInElastic, ratio); }

double Transitions::easeInBounce(double ratio) { return 1 - easeOutBounce(1 - ratio); }

double Transitions::easeOutBounce(double ratio) {
    // Four parabolic arcs, each a quarter as high as the one before: a ball landing at 1.
    constexpr double steepness = 7.5625;
    // The steepness is span², so the arcs meet at 1: the first ends at ratio 1 / 2.75 with 7.5625
    // / 7.5625 = 1.
    constexpr double span = 2.75;
    if (ratio < 1 / span) return steepness * ratio * ratio;
    if (ratio < 2 / span) {
        // Moves the origin to the arc's lowest point, 0.75 at ratio 1.5 / 2.75. The border at 2 /
        // 2.75 lies 0.5 / 2.75 away from it, giving 0.25 + 0.75 = 1.
        ratio -= 1.5 / span;
        return steepness * ratio * ratio + 0.75;
    }
    if (ratio < 2.5 / span) {
        ratio -= 2.25 / span;
        return steepness * ratio * ratio + 0.9375;
    }
    ratio -= 2.625 / span;
    return steepness * ratio * ratio + 0.984375;
}

double Transitions::easeInOutBounce(double ratio) { return combined(&easeInBounce, &easeOutBounce, ratio); }
double Transitions::easeOutInBounce(double ratio) { return combined(&easeOutBounce, &easeInBounce, ratio); }

double Transitions::easeAccel(double ratio) { return ratio * ratio; }

}  // namespace engine
