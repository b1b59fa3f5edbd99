/*
 * Runs four actions of a match-3 battle, AddTurnTime, SlowBlocks, FreeMoves and ReverseSwap,
 * against a headless battle and checks what they leave behind on the board. An action takes its
 * parameters as JSON when it is built and further run data, such as the owner, when it is
 * executed. Time grants are read from the dispatched ADD_TIME events; the other effects are read
 * back as state: the slow-mode values of two animation prototypes, the free-moves flag of the
 * engine settings and the reverse flag of the input controller. The lasting effects are stepped
 * through execute, suspendEffect, continueEffect and remove, with the state compared along the
 * way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "minigames/common/actions/AddTurnTime.h"
#include "minigames/common/actions/FreeMoves.h"
#include "minigames/common/actions/ReverseSwap.h"
#include "minigames/common/actions/SlowBlocks.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/match3/animations/Animation.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/managers/actionControl/DefaultActionController.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/BattleModeTesting.h"

namespace vortalis::test {
namespace {

// Stands for a value the parameters left out: such a grant is still dispatched, with NaN in that
// field.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Grant {
    double time;
    double moves;
};

// Every "addTime" the board instance dispatches.
class GrantLog {
public:
    // The listener keeps the address of this log, so a log must not be moved or copied away from
    // where it was built, and must outlive the dispatches it records.
    explicit GrantLog(MinigameManager& minigame) {
        minigame.addEventListener(GameplayEvent::ADD_TIME, [this](engine::Event& event) {
            grants.push_back({event.data().get("time").toNumber(), event.data().get("moves").toNumber()});
        });
    }
    std::vector<Grant> grants;
};

// NaN compares unequal to itself, so a plain equality check would fail on the very cases where a
// missing value is expected.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

struct TextCase {
    bool moves;
    double value;
    const char* text;
};

// Seconds are rounded to one decimal, with the half going up: 0.25 gives 0.3, where printf's usual
// rounding to even gives 0.2. Moves are written as they are, so 2 stays "2" and 1.5 keeps its
// fraction, and the word stays plural for 1. Zero and NaN take a plus sign.
const TextCase kTextCases[] = {
    {false, 3, "+3.0 sec."},     {false, 2.5, "+2.5 sec."},  {false, -2, "-2.0 sec."}, {false, 0, "+0.0 sec."},
    {false, 0.25, "+0.3 sec."},  {false, 1.04, "+1.0 sec."}, {false, NaN, "+NaN sec."}, {true, 2, "+2 moves"},
    {true, 1, "+1 moves"},       {true, 1.5, "+1.5 moves"},  {true, -1, "-1 moves"},   {true, NaN, "+NaN moves"},
};

TEST(AddTurnTimeTest, TextsOfTheGrant) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AddTurnTime::grantText(c.moves, c.value), c.text);
    }
}

struct GrantCase {
    const char* name;
    bool movesBattle;
    const char* params;
    Grant expected;
};

// In a time battle both numbers pass through unchanged. In a moves battle the seconds are doubled,
// 3 becoming 6, while the moves stay as given. A missing value stays NaN in either mode, and
// doubling does not turn it into a number.
const GrantCase kGrantCases[] = {
    {"time battle: seconds as given, moves passed on", false, R"({"timeValue": 2, "turnValue": 1})", {2, 1}},
    {"time battle without values", false, "{}", {NaN, NaN}},
    {"time battle: 0 seconds adds nothing", false, R"({"timeValue": 0})", {0, NaN}},
    {"moves battle: the time doubles", true, R"({"timeValue": 3, "turnValue": 1})", {6, 1}},
    {"moves battle: a negative count", true, R"({"turnValue": -1})", {NaN, -1}},
};

TEST(AddTurnTimeTest, DispatchesTheGrantOfTheBattleMode) {
    for (const GrantCase& c : kGrantCases) {
        SCOPED_TRACE(c.name);
        // Declared before the battle, so the mode is set while the fixture is built and is still
        // alive when the fixture is destroyed.
        ScopedBattleMode mode(c.movesBattle);
        ActionBattleFixture battle;
        GrantLog log(battle.minigame());
        auto action = std::make_shared<AddTurnTime>(json(c.params), battle.minigamePtr());
        action->execute({}, engine::Value());
        // Has to be an ASSERT: the lines below index the first grant, which would be out of bounds
        // on an empty log.
        ASSERT_EQ(log.grants.size(), 1u);
        EXPECT_TRUE(same(log.grants[0].time, c.expected.time)) << log.grants[0].time;
        EXPECT_TRUE(same(log.grants[0].moves, c.expected.moves)) << log.grants[0].moves;
        // The grant must not hold the turn, whatever it shows on the screen.
        EXPECT_EQ(battle.locks(), 0);
        action->clean();
    }
}

// A holds an ability that adds 1 to the quantity the battle mode counts. With 3 seconds and 2
// moves, a time battle gives A 3 + 1 = 4 seconds and the plain 2 moves; a moves battle gives 3 * 2
// = 6 seconds and 2 + 1 = 3 moves.
TEST(AddTurnTimeTest, PositiveValuesPassTheOwnersModifiers) {
    for (const bool movesBattle : {false, true}) {
        SCOPED_TRACE(movesBattle ? "moves" : "time");
        ScopedBattleMode mode(movesBattle);
        ActionBattleFixture battle;
        GrantLog log(battle.minigame());
        const char* condition = movesBattle ? "CONDITION_ADD_MOVE" : "CONDITION_ADD_TIME";
        auto haste = battle.battle.ability(std::string(R"({"limits": {"limitType": "LIMIT_TURNS", "limitValue": 5},
            "condition": [{"conditionName": ")") + condition + R"("}], "modifiers": [{"operator": "+", "param": 1}]})",
                                           battle.a);
        battle.registry().addLimitedAbility(haste, battle.a);
        AddTurnTime action(json(R"({"timeValue": 3, "turnValue": 2})"), battle.minigamePtr());
        // Without run data the action works for A, so the modifier applies; the next call names B
        // as the owner and gets the bare values.
        action.execute({}, engine::Value());
        action.execute({}, engine::Value::object({{"owner", engine::Value::native(battle.b)}}));
        ASSERT_EQ(log.grants.size(), 2u);
        if (movesBattle) {
            EXPECT_EQ(log.grants[0].time, 6) << "the doubled time takes no modifier";
            EXPECT_EQ(log.grants[0].moves, 3);
            EXPECT_EQ(log.grants[1].moves, 2) << "B holds no modifier";
        } else {
            EXPECT_EQ(log.grants[0].time, 4);
            EXPECT_EQ(log.grants[0].moves, 2);
            EXPECT_EQ(log.grants[1].time, 3);
        }
    }
}

TEST(AddTurnTimeTest, NoOwnerOrAFailingConditionGrantsNothing) {
    ActionBattleFixture battle;
    GrantLog log(battle.minigame());
    // The condition reads a property of the owner that A does not have yet, so "at least 1" fails
    // at first.
    AddTurnTime action(json(R"({"timeValue": 3,
        "condition": {"conditionName": "curse-value", "conditionParams": {"value": 1, "operator": ">="}}})"),
                       battle.minigamePtr());
    action.execute({}, engine::Value());
    // An owner key that is present but undefined is a different input from run data without the
    // key, which falls back to A.
    action.execute({}, engine::Value::object({{"owner", engine::Value()}}));
    EXPECT_TRUE(log.grants.empty());
    // The same action object now grants, since 1 >= 1 holds: the condition is tested at execute
    // and not when the action is built.
    battle.a->setProperty("curse-value", 1);
    action.execute({}, engine::Value());
    EXPECT_EQ(log.grants.size(), 1u);
    // The absent move count is logged as NaN, and the next part of the message follows it without
    // a separator.
    EXPECT_TRUE(battle.battle.log.anywhereContains("Add turn time - time: 3 moves: NaNCurrent values: "));
}

// A delay is given both in the parameters and in the run data. Neither may hold back the grant,
// which has to be in the log before the clock has moved at all.
TEST(AddTurnTimeTest, TheGrantIsNeverDelayedAndTheStarsRetire) {
    ActionBattleFixture battle;
    GrantLog log(battle.minigame());
    const std::size_t idle = battle.clock().size();
    auto action = std::make_shared<AddTurnTime>(json(R"({"timeValue": 1, "delay": 5})"), battle.minigamePtr());
    action->execute({}, engine::Value::object({{"delay", engine::Value(0.5)}}));
    EXPECT_EQ(log.grants.size(), 1u);
    EXPECT_GT(battle.clock().size(), idle);
    // Four seconds is less than the 5 of the parameters, so anything waiting out that delay would
    // still be on the clock here.
    battle.advance(4);
    EXPECT_EQ(battle.clock().size(), idle) << "the emitter and the text's delay are gone";
    action->clean();
}

// The duration factors of the board's drop and swap animations.
struct Factors {
    double drop;
    double swap;
};

Factors factors(ActionBattleFixture& battle) {
    AnimationFactory& animations = battle.minigame().engine()->engineSettings()->animationController()->animationFactory();
    return {animations.getAnimationPrototype(AnimationID::DROP_ANIMATION)->slowModeValue(),
            animations.getAnimationPrototype(AnimationID::SWAP_ANIMATION)->slowModeValue()};
}

// The factors come from repeated additions and subtractions of fractions such as 0.2, so they are
// compared within rounding error instead of bit for bit.
void expectFactors(ActionBattleFixture& battle, double value) {
    const Factors now = factors(battle);
    EXPECT_DOUBLE_EQ(now.drop, value);
    EXPECT_DOUBLE_EQ(now.swap, value);
}

// A percentage becomes a share that is added to the factor: 50 adds 0.5, and suspending or
// removing the effect takes the same 0.5 off again.
TEST(SlowBlocksTest, AppliesAndUndoesItsShareOfTheAnimationFactors) {
    ActionBattleFixture battle;
    expectFactors(battle, 1);
    SlowBlocks slow(json(R"({"percent": 50})"), battle.minigamePtr());
    slow.execute({}, engine::Value());
    expectFactors(battle, 1.5);
    slow.suspendEffect();
    expectFactors(battle, 1);
    slow.continueEffect();
    expectFactors(battle, 1.5);
    // Shares add up and do not multiply: 1 + 0.5 - 0.2 = 1.3, where a product would give 1.5 * 0.8
    // = 1.2. That is why the two effects can be removed in either order.
    SlowBlocks fast(json(R"({"percent": -20})"), battle.minigamePtr());
    fast.execute({}, engine::Value());
    expectFactors(battle, 1.3);
    slow.remove({}, engine::Value());
    fast.remove({}, engine::Value());
    expectFactors(battle, 1);
    EXPECT_TRUE(battle.battle.log.anywhereContains("Animation speed: 1.5"));
}

// With the flag on, one suspend and one continue take effect and later turn steps are ignored. The
// text "yes" turns it on just as a JSON true does.
TEST(SlowBlocksTest, UseOnceCapsTheTurnStepsAtTwo) {
    for (const char* flag : {"true", R"("yes")"}) {
        SCOPED_TRACE(flag);
        ActionBattleFixture battle;
        SlowBlocks slow(json(std::string(R"({"percent": 50, "useOnce": )") + flag + "}"), battle.minigamePtr());
        slow.execute({}, engine::Value());
        slow.suspendEffect();
        slow.continueEffect();
        // The third step: it is ignored, so the factor stays at 1.5. In the loop below, with the
        // flag off, the same call brings it down to 1.
        slow.suspendEffect();
        expectFactors(battle, 1.5);
        // The cap covers the turn steps alone; remove still takes the share off.
        slow.remove({}, engine::Value());
        expectFactors(battle, 1);
    }
    // The text "false" and a JSON false both leave it off.
    for (const char* flag : {R"("false")", "false"}) {
        SCOPED_TRACE(flag);
        ActionBattleFixture battle;
        SlowBlocks slow(json(std::string(R"({"percent": 50, "useOnce": )") + flag + "}"), battle.minigamePtr());
        slow.execute({}, engine::Value());
        slow.suspendEffect();
        slow.continueEffect();
        slow.suspendEffect();
        expectFactors(battle, 1);
    }
}

// The condition is not remembered from execute, so the property is switched between the calls to
// show which of them go through.
TEST(SlowBlocksTest, EachStepTestsTheConditionAtThatMoment) {
    ActionBattleFixture battle;
    SlowBlocks slow(json(R"({"percent": 50,
        "condition": {"conditionName": "frozen-value", "conditionParams": {"value": 1, "operator": ">="}}})"),
                    battle.minigamePtr());
    slow.execute({}, engine::Value());
    expectFactors(battle, 1);
    battle.a->setProperty("frozen-value", 1);
    slow.execute({}, engine::Value());
    expectFactors(battle, 1.5);
    battle.a->setProperty("frozen-value", 0);
    slow.remove({}, engine::Value());
    expectFactors(battle, 1.5);  // the condition no longer holds: nothing is undone
}

TEST(SlowBlocksTest, AFactorNeverReachesZeroAndIsRestoredExactly) {
    ActionBattleFixture battle;
    SlowBlocks rush(json(R"({"percent": -150})"), battle.minigamePtr());
    rush.execute({}, engine::Value());
    expectFactors(battle, SlowBlocks::MIN_SLOW_MODE_VALUE);
    SlowBlocks slow(json(R"({"percent": 100})"), battle.minigamePtr());
    slow.execute({}, engine::Value());
    expectFactors(battle, 0.5);  // the whole share counts: 1 - 1.5 + 1
    // Executing the same action again adds a second share, so it takes two removes below: 1.5 +
    // 1.5 = 3, then 2, then 1.
    slow.execute({}, engine::Value());
    expectFactors(battle, 1.5);
    rush.remove({}, engine::Value());
    slow.remove({}, engine::Value());
    slow.remove({}, engine::Value());
    expectFactors(battle, 1);
}

IEngineSettings& settingsOf(ActionBattleFixture& battle) { return *battle.minigame().engine()->engineSettings(); }

// Unlike a mirrored swap, the flag follows the turn steps: down while suspended, up again on
// continue.
TEST(FreeMovesTest, FreesTheSwapsWhileItLasts) {
    ActionBattleFixture battle;
    FreeMoves action(engine::Value(), battle.minigamePtr());
    action.execute({}, engine::Value());
    EXPECT_TRUE(settingsOf(battle).freeMoves());
    action.suspendEffect();
    EXPECT_FALSE(settingsOf(battle).freeMoves());
    action.continueEffect();
    EXPECT_TRUE(settingsOf(battle).freeMoves());
    action.remove({}, engine::Value());
    EXPECT_FALSE(settingsOf(battle).freeMoves());
}

TEST(ReverseSwapTest, MirrorsTheInputFromExecuteToRemoveWhateverTheTurn) {
    ActionBattleFixture battle;
    // The headless board has no touch input; the battle's own input controller is this one.
    auto input = std::make_shared<DefaultActionController>();
    settingsOf(battle).setUserActionController(input);
    // A's spell against B, the user of this device.
    battle.a->setUserControlled(false);
    ReverseSwap action(engine::Value(), battle.minigamePtr());
    action.execute({}, engine::Value());
    EXPECT_TRUE(input->reverseSwap());
    // A suspend and continue pair must leave the mirror up.
    action.suspendEffect();
    action.continueEffect();
    EXPECT_TRUE(input->reverseSwap());
    action.remove({}, engine::Value());
    EXPECT_FALSE(input->reverseSwap());
}

TEST(ReverseSwapTest, NeverMirrorsTheCastersOwnInput) {
    // The caster A is this device's user; B is the computer or the peer, whose moves never pass
    // through this input.
    ActionBattleFixture battle;
    auto input = std::make_shared<DefaultActionController>();
    settingsOf(battle).setUserActionController(input);
    battle.b->setUserControlled(false);
    ReverseSwap action(engine::Value(), battle.minigamePtr());
    action.execute({}, engine::Value());
    EXPECT_FALSE(input->reverseSwap()) << "the caster's own swaps were mirrored";
    // Raised by hand, as if by a different effect. This action put up no mirror of its own, so its
    // remove must leave the flag alone.
    input->setReverseSwap(true);
    action.remove({}, engine::Value());
    EXPECT_TRUE(input->reverseSwap()) << "another mirror's flag was taken down";
}

}  // namespace
}  // namespace vortalis::test
