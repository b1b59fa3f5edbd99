// The board's effects without a display: the shake it keeps, and when it rides the clock.
#include "minigames/headless/HeadlessEffectsController.h"

#include <gtest/gtest.h>

#include <memory>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"

namespace vortalis {
namespace {

constexpr double STEP = JugglerController::BATTLE_STEP;

class HeadlessEffectsControllerTest : public ::testing::Test {
protected:
    HeadlessEffectsControllerTest() {
        JugglerController::instance().init();
        clock().add(effects);
    }
    ~HeadlessEffectsControllerTest() override { JugglerController::instance().clean(); }
    static engine::Juggler& clock() { return *JugglerController::instance().gameplay(); }
    // Steps until the shake is gone, at most `limit`; how many it took.
    int stepsToRest(int limit) {
        int steps = 0;
        while (steps < limit && effects->shakePower() > 0) {
            clock().advanceTime(STEP);
            ++steps;
        }
        return steps;
    }

    std::shared_ptr<HeadlessEffectsController> effects = std::make_shared<HeadlessEffectsController>();
};

TEST_F(HeadlessEffectsControllerTest, AShakeDecaysOnTheClockAndTheControllerLeavesItAtRest) {
    clock().advanceTime(STEP);
    EXPECT_FALSE(clock().contains(effects)) << "nothing to decay: off the clock";

    effects->addShake(1);
    EXPECT_TRUE(clock().contains(effects)) << "a shake puts it back on";
    // Half a unit a second: a shake of 1 lasts two seconds of steps, give or take the last one.
    const int steps = stepsToRest(200);
    EXPECT_GE(steps, 119);
    EXPECT_LE(steps, 121);
    EXPECT_EQ(effects->shakePower(), 0);
    EXPECT_FALSE(clock().contains(effects));

    effects->addShake(30);
    EXPECT_EQ(effects->shakePower(), HeadlessEffectsController::MAX_SHAKE);
    clock().advanceTime(STEP);
    EXPECT_LT(effects->shakePower(), HeadlessEffectsController::MAX_SHAKE) << "decays from its first step back";
    effects->addShake(1);
    EXPECT_TRUE(clock().contains(effects)) << "held once while it shakes";
    EXPECT_EQ(clock().size(), 1u);
}

TEST_F(HeadlessEffectsControllerTest, ACleanedControllerStaysOffTheClock) {
    effects->clean();
    clock().advanceTime(STEP);
    effects->addShake(3);
    EXPECT_FALSE(clock().contains(effects));
    EXPECT_EQ(effects->shakes().size(), 1u) << "the shake is still recorded";
}

}  // namespace
}  // namespace vortalis
