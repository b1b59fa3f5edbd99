#include "controller/JugglerController.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"

using engine::Juggler;
using vortalis::JugglerController;

namespace {

struct Record {
    double value = 0;
};

// The program's start-up: four clocks, the menu clock on the root clock; the frame is stepped by
// hand.
class JugglerControllerTest : public testing::Test {
protected:
    JugglerControllerTest() {
        JugglerController::resetInstance();
        clocks().init();
        clocks().attachMenu(*root);
    }
    ~JugglerControllerTest() override { JugglerController::resetInstance(); }

    static JugglerController& clocks() { return JugglerController::instance(); }
    void frame(double seconds) { root->advanceTime(seconds); }

    // A one-second linear tween of a record's value from 0 to 10 on the clock.
    std::shared_ptr<Record> tweenOn(Juggler& clock) {
        auto record = std::make_shared<Record>();
        auto tween = engine::Tween::create(record, 1.0);
        tween->animate(record, &Record::value, 10.0);
        clock.add(tween);
        return record;
    }

    std::shared_ptr<Juggler> root = std::make_shared<Juggler>();
};

TEST_F(JugglerControllerTest, ClocksExistOnlyBetweenInitAndClean) {
    JugglerController::resetInstance();
    EXPECT_EQ(clocks().menu(), nullptr);
    EXPECT_EQ(clocks().gameplay(), nullptr);
    clocks().init();
    EXPECT_NE(clocks().menu(), nullptr);
    EXPECT_NE(clocks().gameplay(), clocks().gameplayAnim());
    clocks().clean();
    EXPECT_EQ(clocks().tutorial(), nullptr);
    EXPECT_EQ(clocks().gameplayAnim(), nullptr);
}

TEST_F(JugglerControllerTest, MenuRunsFromStartUpGameplayWaitsForABattle) {
    int menuCalls = 0, gameplayCalls = 0;
    clocks().menu()->delayCall([&] { ++menuCalls; }, 0.5);
    clocks().gameplay()->delayCall([&] { ++gameplayCalls; }, 0.5);

    frame(0.25);
    EXPECT_EQ(menuCalls, 0);
    frame(0.25);
    EXPECT_EQ(menuCalls, 1);
    frame(10);
    EXPECT_EQ(gameplayCalls, 0);

    clocks().attachBattleClocks(*root);
    frame(0.25);
    EXPECT_EQ(gameplayCalls, 0);  // the wait starts only now
    frame(0.25);
    EXPECT_EQ(gameplayCalls, 1);
}

TEST_F(JugglerControllerTest, AttachingTwiceKeepsOneSpeed) {
    clocks().attachTutorial(*root);  // the preparation screen ...
    clocks().attachBattleClocks(*root);  // ... then the battle
    clocks().attachTutorial(*root);
    clocks().attachMenu(*root);
    auto tutorialRecord = tweenOn(*clocks().tutorial());
    auto menuRecord = tweenOn(*clocks().menu());
    frame(0.5);
    EXPECT_DOUBLE_EQ(tutorialRecord->value, 5.0);
    EXPECT_DOUBLE_EQ(menuRecord->value, 5.0);
    EXPECT_EQ(root->size(), 2u) << "the menu clock and the battle clocks' steps";
    EXPECT_EQ(clocks().battleSteps()->steps()->size(), 3u);
}

// The battle clocks move in whole steps of 1/60 s, all three in each; the menu clock by the frame.
TEST_F(JugglerControllerTest, BattleClocksMoveInWholeStepsTheMenuClockByTheFrame) {
    clocks().attachBattleClocks(*root);
    auto gameplay = tweenOn(*clocks().gameplay());
    auto fighters = tweenOn(*clocks().gameplayAnim());
    auto tutorial = tweenOn(*clocks().tutorial());
    auto menu = tweenOn(*clocks().menu());
    const double step = engine::FixedStepClock::DEFAULT_STEP;

    frame(step / 2);
    EXPECT_DOUBLE_EQ(menu->value, 10 * step / 2);
    EXPECT_EQ(gameplay->value, 0) << "half a step owed";
    frame(step / 2);
    for (const auto* record : {&gameplay, &fighters, &tutorial}) EXPECT_DOUBLE_EQ((*record)->value, 10 * step);
    // A stalled frame: as many steps as it holds, up to a second's.
    frame(0.5);
    EXPECT_NEAR(gameplay->value, 10 * (0.5 + step), 1e-9);
    EXPECT_EQ(clocks().battleSteps()->stepsMade(), 31u);
    frame(4);
    EXPECT_EQ(clocks().battleSteps()->lastSteps(), engine::FixedStepClock::DEFAULT_MAX_STEPS);
}

TEST_F(JugglerControllerTest, PauseStopsOnlyTheGameplayClocks) {
    clocks().attachBattleClocks(*root);
    // The battle clocks' time is a sum of steps, which misses round numbers in the last bits.
    constexpr double STEPPED = 1e-9;
    auto gameplay = tweenOn(*clocks().gameplay());
    auto fighters = tweenOn(*clocks().gameplayAnim());
    auto tutorial = tweenOn(*clocks().tutorial());
    auto menu = tweenOn(*clocks().menu());

    frame(0.25);
    clocks().pauseBattleClocks(*root);
    frame(0.25);
    EXPECT_NEAR(gameplay->value, 2.5, STEPPED);
    EXPECT_NEAR(fighters->value, 2.5, STEPPED);
    EXPECT_NEAR(tutorial->value, 5.0, STEPPED);
    EXPECT_DOUBLE_EQ(menu->value, 5.0);

    clocks().resumeBattleClocks(*root);
    frame(0.25);
    EXPECT_NEAR(gameplay->value, 5.0, STEPPED);  // on from where it stood
    EXPECT_NEAR(fighters->value, 5.0, STEPPED);
    EXPECT_NEAR(tutorial->value, 7.5, STEPPED);
}

TEST_F(JugglerControllerTest, CleanedBattleLeavesNothingToRun) {
    clocks().attachBattleClocks(*root);
    int gameplayCalls = 0;
    clocks().gameplay()->delayCall([&] { ++gameplayCalls; }, 1.0);
    auto projectile = tweenOn(*clocks().gameplayAnim());
    frame(0.5);

    clocks().cleanBattleClocks(*root);
    EXPECT_TRUE(clocks().battleSteps()->steps()->contains(clocks().gameplay()));  // stays attached, empty
    EXPECT_FALSE(clocks().battleSteps()->steps()->contains(clocks().gameplayAnim()));
    frame(2);
    EXPECT_EQ(gameplayCalls, 0);

    // The next battle attaches the fighters' clock again: the old projectile must not wake.
    clocks().attachBattleClocks(*root);
    frame(2);
    EXPECT_DOUBLE_EQ(projectile->value, 5.0);
    EXPECT_EQ(clocks().gameplayAnim()->size(), 0u);
    EXPECT_EQ(gameplayCalls, 0);
}

TEST_F(JugglerControllerTest, CleanThenInitGivesFreshUnattachedClocks) {
    clocks().attachBattleClocks(*root);
    int calls = 0;
    clocks().menu()->delayCall([&] { ++calls; }, 0.1);
    auto oldMenu = clocks().menu();

    clocks().clean();
    clocks().init();
    EXPECT_NE(clocks().menu(), oldMenu);
    EXPECT_EQ(oldMenu->size(), 0u);  // purged: its delayed call is gone
    for (const auto* clock : {&clocks().menu(), &clocks().gameplay(), &clocks().gameplayAnim(), &clocks().tutorial()}) {
        EXPECT_EQ((*clock)->size(), 0u);
        EXPECT_FALSE(root->contains(*clock));
    }
    frame(1);
    EXPECT_EQ(calls, 0);
}

}  // namespace
