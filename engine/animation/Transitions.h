#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

// Maps a ratio of elapsed time in [0, 1] to a ratio of progress; 0 maps to 0 and 1 to 1, and the
// curve may leave [0, 1] in between (back and elastic overshoot).
using TransitionFunction = std::function<double(double)>;

// The curve as a plain function, for callers that can skip the std::function call.
using PlainTransition = double (*)(double);

// The easings tweens name, plus any registered by the program.
class Transitions {
public:
    static constexpr std::string_view LINEAR = "linear";
    static constexpr std::string_view EASE_IN = "easeIn";
    static constexpr std::string_view EASE_OUT = "easeOut";
    static constexpr std::string_view EASE_IN_OUT = "easeInOut";
    static constexpr std::string_view EASE_OUT_IN = "easeOutIn";
    static constexpr std::string_view EASE_IN_BACK = "easeInBack";
    static constexpr std::string_view EASE_OUT_BACK = "easeOutBack";
    static constexpr std::string_view EASE_IN_OUT_BACK = "easeInOutBack";
    static constexpr std::string_view EASE_OUT_IN_BACK = "easeOutInBack";
    static constexpr std::string_view EASE_IN_ELASTIC = "easeInElastic";
    static constexpr std::string_view EASE_OUT_ELASTIC = "easeOutElastic";
    static constexpr std::string_view EASE_IN_OUT_ELASTIC = "easeInOutElastic";
    static constexpr std::string_view EASE_OUT_IN_ELASTIC = "easeOutInElastic";
    static constexpr std::string_view EASE_IN_BOUNCE = "easeInBounce";
    static constexpr std::string_view EASE_OUT_BOUNCE = "easeOutBounce";
    static constexpr std::string_view EASE_IN_OUT_BOUNCE = "easeInOutBounce";
    static constexpr std::string_view EASE_OUT_IN_BOUNCE = "easeOutInBounce";
    static constexpr std::string_view EASE_ACCEL = "easeAccel";

    // nullptr for a name nobody registered. The pointer stays valid until the registry changes.
    static const TransitionFunction* find(std::string_view name);
    // The named easing, or linear for an unknown name; `found` tells which, so the caller can log
    // (this layer knows no logger).
    static const TransitionFunction& get(std::string_view name, bool* found = nullptr);
    // The same, with `plain` set to the curve as a plain function when it is one of the
    // built-ins below (which run no other code), and to nullptr otherwise.
    static const TransitionFunction& get(std::string_view name, bool* found, PlainTransition* plain);
    // True for one of the curves below, which compute and touch nothing else.
    static bool isBuiltIn(PlainTransition function);
    // Adds an easing, or replaces the one of that name (built-ins included).
    static void registerTransition(std::string_view name, TransitionFunction function);
    // Back to the built-in set only.
    static void resetToDefaults();
    // Goes up with every registration and reset: an easing looked up before is stale once it
    // moved (TransitionLookup).
    static std::uint64_t version();

    // The curves themselves.
    static double linear(double ratio);
    static double easeIn(double ratio);   // cubic
    static double easeOut(double ratio);  // cubic
    static double easeInOut(double ratio);
    static double easeOutIn(double ratio);
    static double easeInBack(double ratio);  // overshoots backwards by about 10 % first
    static double easeOutBack(double ratio);
    static double easeInOutBack(double ratio);
    static double easeOutInBack(double ratio);
    static double easeInElastic(double ratio);
    static double easeOutElastic(double ratio);
    static double easeInOutElastic(double ratio);
    static double easeOutInElastic(double ratio);
    static double easeInBounce(double ratio);
    static double easeOutBounce(double ratio);
    static double easeInOutBounce(double ratio);
    static double easeOutInBounce(double ratio);
    // ratio², constant acceleration from rest: the distance a body falling under gravity covers,
    // which is the motion the gem drop and the thrown strike projectiles are meant to show. It
    // starts less sluggishly than the cubic easeIn, so a short drop does not seem to hang.
    static double easeAccel(double ratio);
};

}  // namespace engine
