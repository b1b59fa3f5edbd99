/*
 * Checks the named easing curves and the registry that finds them. A table of points pins the
 * shape of the curves, and a separate test pins both ends of the built-in ones. The rest covers
 * telling built-in curves from foreign functions, the fallback for unknown names, and curves
 * registered by the caller. The registry is shared by all tests, so the two that register curves
 * reset it at the end.
 */
#include "engine/animation/Transitions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Values worked out by hand from each curve's definition, at points where the arithmetic is short.
struct EasingCase {
    const char* name;
    double ratio;
    double expected;
};
// For example, easeIn cubes the ratio, so 0.5 gives 0.125, and easeOut mirrors it to 0.875. The
// combined curves run one half each: easeInOut at 0.25 is easeIn at 0.5, halved to 0.0625, and at
// 0.75 it is 0.5 plus half of 0.875, which is 0.9375.
const EasingCase kEasingCases[] = {
    {"linear", 0.3, 0.3},
    {"easeIn", 0.5, 0.125},
    {"easeOut", 0.5, 0.875},
    {"easeInOut", 0.25, 0.0625},
    {"easeInOut", 0.5, 0.5},
    {"easeInOut", 0.75, 0.9375},
    {"easeOutIn", 0.25, 0.4375},
    {"easeOutIn", 0.75, 0.5625},
    {"easeInBack", 0.5, -0.0876975},  // dips below the start first
    {"easeOutBack", 0.5, 1.0876975},  // overshoots the end
    {"easeInOutBack", 0.25, -0.04384875},
    {"easeOutInBack", 0.25, 0.54384875},
    {"easeOutElastic", 0.15, 1 + std::pow(2.0, -1.5)},  // the first crest above the end
    {"easeOutElastic", 0.225, 1.0},
    {"easeInElastic", 0.85, -std::pow(2.0, -1.5)},
    {"easeInOutElastic", 0.425, -std::pow(2.0, -1.5) / 2},
    {"easeOutInElastic", 0.075, (1 + std::pow(2.0, -1.5)) / 2},
    {"easeOutBounce", 0.25, 0.47265625},
    {"easeOutBounce", 0.5, 0.765625},
    {"easeInBounce", 0.5, 0.234375},
    {"easeInOutBounce", 0.75, 0.8828125},
    {"easeOutInBounce", 0.25, 0.3828125},
    {"easeAccel", 0.5, 0.25},
    {"easeAccel", 0.9, 0.81},
};

TEST(Transitions, NamedCurvesAtChosenRatios) {
    for (const auto& c : kEasingCases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.ratio));
        bool found = false;
        const TransitionFunction& curve = Transitions::get(c.name, &found);
        // An unknown name yields the linear curve, so without this check the linear row would pass
        // even if its name were missing.
        ASSERT_TRUE(found);
        EXPECT_NEAR(curve(c.ratio), c.expected, 1e-9);
    }
}

TEST(Transitions, EveryBuiltInStartsAtZeroAndLandsExactlyOnOne) {
    const std::string_view names[] = {
        Transitions::LINEAR,           Transitions::EASE_IN,           Transitions::EASE_OUT,
        Transitions::EASE_IN_OUT,      Transitions::EASE_OUT_IN,       Transitions::EASE_IN_BACK,
        Transitions::EASE_OUT_BACK,    Transitions::EASE_IN_OUT_BACK,  Transitions::EASE_OUT_IN_BACK,
        Transitions::EASE_IN_ELASTIC,  Transitions::EASE_OUT_ELASTIC,  Transitions::EASE_IN_OUT_ELASTIC,
        Transitions::EASE_OUT_IN_ELASTIC, Transitions::EASE_IN_BOUNCE, Transitions::EASE_OUT_BOUNCE,
        Transitions::EASE_IN_OUT_BOUNCE, Transitions::EASE_OUT_IN_BOUNCE, Transitions::EASE_ACCEL,
    };
    for (std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        const TransitionFunction* curve = Transitions::find(name);
        ASSERT_NE(curve, nullptr);
        // Both ends are compared exactly, whereas the table test allows a difference of 1e-9.
        EXPECT_EQ((*curve)(0.0), 0.0);
        EXPECT_EQ((*curve)(1.0), 1.0);
    }
}

TEST(Transitions, EaseAccelSpeedsUpTowardsTheEnd) {
    const TransitionFunction& curve = Transitions::get(Transitions::EASE_ACCEL);
    // Starting from 0 also demands that the first tenth gains something. With the ratio squared
    // the gains are 0.01, 0.03, 0.05 and so on.
    double previousStep = 0;
    for (int step = 1; step <= 10; ++step) {
        const double gained = curve(step / 10.0) - curve((step - 1) / 10.0);
        EXPECT_GT(gained, previousStep) << "step " << step;
        previousStep = gained;
    }
}

// Has the same signature as the built-in curves, so only its address can tell it apart from them.
double constantHalf(double) { return 0.5; }

TEST(Transitions, OnlyTheCurvesOfThisClassCountAsBuiltIn) {
    // Tweens skip a check of their target after a built-in curve, so nothing else may pass.
    EXPECT_TRUE(Transitions::isBuiltIn(&Transitions::easeAccel));
    EXPECT_TRUE(Transitions::isBuiltIn(&Transitions::linear));
    EXPECT_TRUE(Transitions::isBuiltIn(&Transitions::easeOutInBounce));
    EXPECT_FALSE(Transitions::isBuiltIn(&constantHalf));
    EXPECT_FALSE(Transitions::isBuiltIn(nullptr));
    // Starts out non-null, so the null found later proves that the lookup wrote to it.
    PlainTransition plain = &Transitions::linear;
    Transitions::registerTransition("half", &constantHalf);
    bool found = false;
    EXPECT_EQ(Transitions::get("half", &found, &plain)(0.1), 0.5);
    EXPECT_TRUE(found);
    EXPECT_EQ(plain, nullptr) << "a registered plain function is not a built-in";
    Transitions::get(Transitions::EASE_OUT, &found, &plain);
    EXPECT_EQ(plain, &Transitions::easeOut);
    Transitions::resetToDefaults();
}

TEST(Transitions, UnknownNameFallsBackToLinearAndSaysSo) {
    EXPECT_EQ(Transitions::find("easeSideways"), nullptr);
    // Starts as true so that the check sees the lookup set it to false.
    bool found = true;
    const TransitionFunction& curve = Transitions::get("easeSideways", &found);
    EXPECT_FALSE(found);
    EXPECT_DOUBLE_EQ(curve(0.3), 0.3);
}

TEST(Transitions, RegisteredCurveIsFoundByNameAndResetDropsIt) {
    Transitions::registerTransition("halfway", [](double) { return 0.5; });
    ASSERT_NE(Transitions::find("halfway"), nullptr);
    EXPECT_EQ((*Transitions::find("halfway"))(0.9), 0.5);

    // Registering under a built-in name replaces that curve: at 0.5 it now gives 0.5 instead of
    // 0.125, until the reset brings the cubic back.
    Transitions::registerTransition(Transitions::EASE_IN, [](double ratio) { return ratio; });
    EXPECT_EQ(Transitions::get(Transitions::EASE_IN)(0.5), 0.5);

    Transitions::resetToDefaults();
    EXPECT_EQ(Transitions::find("halfway"), nullptr);
    EXPECT_EQ(Transitions::get(Transitions::EASE_IN)(0.5), 0.125);
}

}  // namespace
}  // namespace engine
