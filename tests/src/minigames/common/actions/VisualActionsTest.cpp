/*
 * Plays the purely visual skill actions on a headless battle and measures them by what they do to
 * the battle's clocks, turn locks and events. The number of objects on the gameplay clock is noted
 * before an action runs; a count back at that value means the show has left nothing behind. The
 * spark toss is the exception among them: it holds the turn, and it needs the gameplay-animation
 * clock as well as the gameplay clock to finish. The last test checks which of these actions make
 * an ability count as useful.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "minigames/common/actions/DodgeVisual.h"
#include "minigames/common/actions/ProjectileToss.h"
#include "minigames/common/actions/RemoveEffectVisual.h"
#include "minigames/common/actions/ShieldVisual.h"
#include "minigames/common/actions/SkillActionFactory.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "tests/support/ActionBattleFixture.h"

namespace vortalis::test {
namespace {

// Both battle clocks, in frames: the toss ends on the gameplay-animation clock.
void advanceBattleClocks(double seconds) {
    engine::Juggler& gameplay = *JugglerController::instance().gameplay();
    engine::Juggler& animation = *JugglerController::instance().gameplayAnim();
    // The small slack keeps rounding in the running sum from adding one more tiny frame. The last
    // frame is cut to what is left: 0.04 s runs as two full frames of 1/60 and one of about
    // 0.0067.
    for (double done = 0; done + 1e-9 < seconds; done += 1.0 / 60) {
        const double frame = std::min(1.0 / 60, seconds - done);
        // Both clocks move within the same frame, so a toss that passes from one to the other is
        // not held up by a clock that lags behind.
        gameplay.advanceTime(frame);
        animation.advanceTime(frame);
    }
}

// The hold has to last the same time whether the hero has a hand bone, a skeleton without one, or
// no skeleton at all. It is bracketed from both sides: still held at 0.98 s, released by 1.02 s.
TEST(ProjectileTossTest, ASparkTossHoldsTheTurnForExactlyOneSecond) {
    struct TossCase {
        const char* name;
        bool withAnimation;
        bool withHand;
    };
    for (const TossCase c : {TossCase{"hero with a hand bone", true, true}, TossCase{"no hand bone", true, false},
                             TossCase{"no skeleton", false, false}}) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        if (c.withAnimation) {
            auto anim = battle.giveHeroAnimation(battle.a);
            if (c.withHand) anim->setBone(std::string(ProjectileToss::HAND_BONE), {20, -80});
        }
        auto toss = std::make_shared<ProjectileToss>(json(R"({"type": "spark"})"), battle.minigamePtr());
        toss->execute({}, engine::Value());
        toss->execute({}, engine::Value());  // two tosses, two holds
        EXPECT_EQ(battle.locks(), 2);
        advanceBattleClocks(0.98);
        EXPECT_EQ(battle.locks(), 2);
        advanceBattleClocks(0.04);
        EXPECT_EQ(battle.locks(), 0);
        // Two holds were taken, yet the turn is released once, when the count reaches zero.
        EXPECT_EQ(battle.lockOffs(), 1);
        // A further second must not bring a late second release that would change the count again.
        advanceBattleClocks(1);
        EXPECT_EQ(battle.locks(), 0);
        toss->clean();
    }
}

// The type is matched exactly, including case, and a missing type tosses nothing. An unchanged
// clock shows that no flight was even scheduled.
TEST(ProjectileTossTest, OtherTypesTossNothing) {
    for (const char* params : {R"({"type": "padrya"})", R"({"type": "default"})", "{}", R"({"type": "SPARK"})"}) {
        SCOPED_TRACE(params);
        ActionBattleFixture battle;
        const std::size_t idle = battle.clock().size();
        ProjectileToss toss(json(params), battle.minigamePtr());
        toss.execute({}, engine::Value::object({{"type", engine::Value("spark")}}));  // run data is not read
        EXPECT_EQ(battle.locks(), 0);
        EXPECT_EQ(battle.clock().size(), idle);
    }
}

TEST(ProjectileTossTest, BattleClocksStandingStillHoldTheTurn) {
    ActionBattleFixture battle;
    auto toss = std::make_shared<ProjectileToss>(json(R"({"type": "spark"})"), battle.minigamePtr());
    toss->execute({}, engine::Value());
    battle.advance(2);  // the gameplay clock alone: the landing waits on the animation clock
    EXPECT_EQ(battle.locks(), 1);
    // The gameplay clock's part is already over, so 0.3 s on the animation clock is enough to land
    // the bomb and release the turn.
    JugglerController::instance().gameplayAnim()->advanceTime(0.3);
    EXPECT_EQ(battle.locks(), 0);
    toss->clean();
}

TEST(ShieldVisualTest, TellsTheTutorialWhenEachShieldArrives) {
    ActionBattleFixture battle;
    int ready = 0;
    // The dispatcher carries other tutorial events too, so both the type and the name are checked
    // before counting.
    battle.minigame().engine()->eventDispatcher()->addEventListener(TutorialEvent::TUTORIAL_EVENT, [&ready](engine::Event& event) {
        if (auto* tutorial = dynamic_cast<TutorialEvent*>(&event); tutorial && tutorial->gameplayEventName() == "SHIELD_READY")
            ++ready;
    });
    const std::size_t idle = battle.clock().size();
    auto shield = std::make_shared<ShieldVisual>(engine::Value(), battle.minigamePtr());
    shield->execute({}, engine::Value());
    battle.advance(0.1);
    // Starts 0.1 s after the first shield and for the other player. The checks then fall at 0.65,
    // 0.75 and 0.85 s: a shield arrives between 0.65 and 0.75 s after its own start, so the count
    // goes 0, 1, 2.
    shield->execute({}, engine::Value::object({{"owner", engine::Value::native(battle.b)}}));
    battle.advance(0.55);
    EXPECT_EQ(ready, 0);
    battle.advance(0.1);
    EXPECT_EQ(ready, 1);
    battle.advance(0.1);
    EXPECT_EQ(ready, 2);
    // A shield reports its arrival once; the rest of its show must stay silent and then leave the
    // clock.
    battle.advance(1);
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(battle.clock().size(), idle);
    EXPECT_EQ(battle.locks(), 0);
}

TEST(DodgeAndDispelVisualsTest, PlayToTheirEndAndLeaveNothingOnTheClock) {
    ActionBattleFixture battle;
    const std::size_t idle = battle.clock().size();
    auto dodge = std::make_shared<DodgeVisual>(engine::Value(), battle.minigamePtr());
    dodge->execute({}, engine::Value());
    // Together with the next step this places the end of the dodge between 1.3 and 1.4 s.
    battle.advance(1.3);
    EXPECT_GT(battle.clock().size(), idle) << "the second figure is still crossing";
    battle.advance(0.1);
    EXPECT_EQ(battle.clock().size(), idle);

    auto dispel = std::make_shared<RemoveEffectVisual>(engine::Value(), battle.minigamePtr());
    dispel->execute({}, engine::Value());
    // Run twice on one object without waiting: both shows have to end and leave the clock, not
    // just the later one.
    dispel->execute({}, engine::Value());
    battle.advance(1.2);
    EXPECT_GT(battle.clock().size(), idle);
    battle.advance(5);
    EXPECT_EQ(battle.clock().size(), idle) << "the streams stopped and their particles died out";
    EXPECT_EQ(battle.locks(), 0);
}

TEST(VisualActionsTest, CleanedMidWayLeavesNothingBehind) {
    ActionBattleFixture battle;
    const std::size_t idle = battle.clock().size();
    auto shield = std::make_shared<ShieldVisual>(engine::Value(), battle.minigamePtr());
    auto dodge = std::make_shared<DodgeVisual>(engine::Value(), battle.minigamePtr());
    auto dispel = std::make_shared<RemoveEffectVisual>(engine::Value(), battle.minigamePtr());
    // The three pointers have different types, so the list names the common base pointer for the
    // loop to run over them.
    for (const SkillActionPtr& action : std::initializer_list<SkillActionPtr>{shield, dodge, dispel}) action->execute({}, engine::Value());
    // At 0.3 s all three are still under way: the shield arrives after 0.65 s, the dodge lasts
    // more than 1.3 s and the dispel more than 1.2 s.
    battle.advance(0.3);
    shield->clean();
    dodge->clean();
    dispel->clean();
    battle.advance(5);
    EXPECT_EQ(battle.clock().size(), idle);
}

TEST(VisualActionsTest, OnlyTheTossMakesItsAbilityUseful) {
    ActionBattleFixture battle;
    // Installs the factory that turns the action names in the JSON into action objects. It is
    // shared beyond this test, hence the reset at the end; the checks in between are EXPECTs,
    // which carry on after a failure, so the reset is still reached.
    SkillActionFactory::install();
    const auto abilityOf = [&battle](const char* actions) {
        return battle.battle.ability(std::string(R"({"actions": )") + actions + "}", battle.a);
    };
    EXPECT_FALSE(abilityOf(R"([{"actionName": "ACTION_SHIELD_VISUAL"}])")->isUseful());
    EXPECT_FALSE(abilityOf(R"([{"actionName": "ACTION_DODGE_VISUAL"}, {"actionName": "ACTION_REMOVE_EFFECT_VISUAL"}])")
                     ->isUseful());
    // One useful action is enough: the shield in the same list does not take the ability's
    // usefulness away.
    EXPECT_TRUE(abilityOf(R"([{"actionName": "ACTION_SHIELD_VISUAL"},
                              {"actionName": "ACTION_PROJECTILE_TOSS", "actionParams": {"type": "spark"}}])")
                    ->isUseful());
    ISkillActionFactory::reset();
}

}  // namespace
}  // namespace vortalis::test
