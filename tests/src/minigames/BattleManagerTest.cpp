/*
 * Plays whole battles on small drawn boards and checks when the turn passes, how the battle ends,
 * when spells fire, what the computer opponent is given and what a networked battle sends.
 * battleOn() turns a drawing, a move count and a turn time into options, BattleFixture runs the
 * battle from them, and the tests step it with runUntil(), runUntilIdle() or advance() before
 * reading players, timer and recorded events. A switch has two separate moments: the current
 * player changes first, and that player's turn starts later, after the banner. Many checks depend
 * on which of the two was awaited, so a wait for currentPlayer() cannot be exchanged for
 * playUntilTurnOf() without changing what is tested.
 */
#include <gtest/gtest.h>

#include "events/CustomEventDispatcher.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/interfaces/IPlayerController.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/players/BoardChecksum.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/DescriptionTesting.h"
#include "utils/Stats.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::BattleOptions;

// Swapping (2,2) with (3,2) destroys the fire row of columns 0-2; the two air gems above then
// fall onto the air gem below and a second wave follows.
constexpr std::string_view CASCADE = "YBGPB\nYGBYP\nRRGRP\nYPBGY\nBYPBG";

// The tests rely on the numbers in here: the limit of 1 on skill-mark and the delay of 2 on
// skill-late decide at which turn start an effect ends or fires. Changing them shifts the
// expectations of the spell tests. The action names are the keys under which calls are recorded,
// as in "Late.execute".
constexpr std::string_view SKILLS = R"([
  {"typeId": "skill-hold", "behavior_list": {"Skill": {"useType": "offensive", "cost": [{"type": "fire", "value": 3}],
    "outcome": [{"actions": [{"actionName": "Hold"}]}]}}},
  {"typeId": "skill-mark", "behavior_list": {"Skill": {"useType": "control", "cost": [{"type": "earth", "value": 3}],
    "outcome": [{"actions": [{"actionName": "Mark"}], "limits": {"limitType": "LIMIT_TURNS", "limitValue": 1, "target": "player"}}]}}},
  {"typeId": "skill-late", "behavior_list": {"Skill": {"useType": "defensive", "cost": [{"type": "water", "value": 3}],
    "outcome": [{"trigger": "TRIGGER_END_OF_TURN", "actions": [{"actionName": "Late"}]},
                {"trigger": "TRIGGER_DELAYED", "triggerParams": {"triggerLimitType": "LIMIT_TURNS", "triggerLimitValue": 2},
                 "actions": [{"actionName": "Delayed"}]}]}}}
])";

// With moves at 0 the turn is bounded by time alone; a positive count gives a battle where used-up
// moves pass the turn too, and the time limit still applies there. The order of skillsA is fixed
// by the tests, which address A's spells by index: 0 is skill-hold, 1 is skill-mark, 2 is
// skill-late.
BattleOptions battleOn(std::string_view drawing, std::int32_t moves = 0, std::int32_t time = 30) {
    BattleOptions options;
    options.board = std::string(drawing);
    options.moves = moves;
    options.time = time;
    options.descriptions = std::string(SKILLS);
    options.skillsA = {"skill-hold:1", "skill-mark:1", "skill-late:1"};
    options.skillsB = {"skill-hold:1"};
    return options;
}

// The names of the tutorial milestones from the first "GAME_START" on.
std::vector<std::string> fromGameStart(const BattleFixture& battle) {
    std::vector<std::string> names;
    bool started = false;
    for (const auto& name : battle.tutorial) {
        // Once set, the flag stays set, so "GAME_START" itself and whatever follows are kept,
        // while earlier milestones such as "GAME_INIT" are dropped. Without a "GAME_START" the
        // result is empty.
        started = started || name == "GAME_START";
        if (started) names.push_back(name);
    }
    return names;
}

// Steps until the other player's turn has begun.
bool playUntilTurnOf(BattleFixture& battle, const PlayerPtr& player, double limit = 60) {
    // The count is taken before stepping because the current player alone is not enough: it
    // already changes while the banner shows. If B is current but B's turn has not started, the
    // count is still 1 and the wait goes on until it reaches 2. Called during a player's own
    // running turn, it waits for a later start.
    const int starts = battle.turnStarts();
    return battle.runUntil(
        [&] { return battle.players().currentPlayer() == player && battle.turnStarts() > starts; }, limit);
}

TEST(BattleManagerTurns, TheFirstTurnStartsWhenTheCountdownEnds) {
    BattleFixture battle(battleOn(CASCADE));
    // start() leaves the battle in its countdown, so the lock can be seen here; the tests that use
    // startAndPlay() go on from a turn that is already running.
    battle.start();
    EXPECT_TRUE(battle.minigame->gameplayLocked()) << "locked during the countdown";
    ASSERT_TRUE(battle.runUntil([&] { return battle.turnStarted(); }));
    EXPECT_FALSE(battle.minigame->gameplayLocked());
    EXPECT_EQ(battle.players().currentPlayer(), battle.a);
    EXPECT_TRUE(battle.a->enabled());
    EXPECT_TRUE(battle.hud->turnTimer()->running());
    // "SWITCH_PLAYERS0" is reported for the very first turn as well, although no player was
    // switched; the digit is 0 for A's turn and 1 for B's.
    EXPECT_EQ(fromGameStart(battle), (std::vector<std::string>{"GAME_START", "SWITCH_PLAYERS0", "ACTIONS_COMPLETE"}));
    EXPECT_EQ(battle.count(battle.tutorial, "GAME_INIT"), 1);
}

TEST(BattleManagerTurns, TimeUpPassesTheTurnInTheSwitchOrder) {
    BattleFixture battle(battleOn(CASCADE, 0, 5));
    std::vector<std::string> bus;
    for (auto name : {std::string_view("timeUp"), std::string_view("turnChange"), std::string_view("resetHint")})
        CustomEventDispatcher::instance().addEventListener(name, [&bus, name] { bus.emplace_back(name); });
    battle.startAndPlay();
    // The listeners were added before the start, so notices from the opening may be in the list.
    // Clearing it makes the comparison below begin with the end of A's turn.
    bus.clear();
    ASSERT_TRUE(playUntilTurnOf(battle, battle.b));
    // Just the first three notices are compared, since the order of the switch is the point here
    // and later ones may follow before B's turn has begun.
    EXPECT_EQ(std::vector<std::string>(bus.begin(), bus.begin() + 3),
              (std::vector<std::string>{"timeUp", "turnChange", "resetHint"}));
    EXPECT_EQ(battle.battle->playedTurns(), 1);
    EXPECT_FALSE(battle.a->enabled());
    EXPECT_TRUE(battle.b->enabled());
    EXPECT_TRUE(battle.hud->lastBannerOpponent() == false) << "B is user-controlled: the user's banner";
    EXPECT_EQ(battle.count(battle.tutorial, "SWITCH_PLAYERS1"), 1);
    EXPECT_EQ(battle.minigame->stats()->getStatValue("gameTurns", "player-1"), 1);
}

TEST(BattleManagerTurns, AMovesBattlesLastMoveCascadesBeforeTheTurnPasses) {
    BattleFixture battle(battleOn(CASCADE, 1));
    battle.startAndPlay();
    battle.swap(2, 2, 3, 2);
    // moveUsed() holds the moves still left in the turn, despite its name: it starts at 1, falls
    // to 0 with the matching swap and is back at 1 when B's turn starts.
    ASSERT_TRUE(battle.runUntil([&] { return battle.battle->moveUsed() == 0; }));
    EXPECT_TRUE(battle.battle->shouldChangePlayer());
    EXPECT_EQ(battle.players().currentPlayer(), battle.a) << "the board is still busy";
    ASSERT_TRUE(battle.runUntil([&] { return battle.players().currentPlayer() == battle.b; }));
    EXPECT_GE(battle.minigame->stats()->getStatValue("longestChain", "player-1"), 2) << "the move cascaded";
    EXPECT_EQ(battle.battle->playedTurns(), 1);
    // B is current by now but its turn has not started, so the start count still has to rise. The
    // moves are refilled by that start, which is why they are read after this wait.
    ASSERT_TRUE(playUntilTurnOf(battle, battle.b));
    EXPECT_EQ(battle.battle->moveUsed(), 1) << "the new turn's moves";
}

// Starts A's turn with the time nearly out, then a cascading swap: the time runs out while the
// board is busy.
void timeUpDuringTheCascade(BattleFixture& battle) {
    battle.startAndPlay();
    // Swapping with less than 0.1 seconds left makes the cascade outlast the clock. An earlier
    // swap could let the board settle first, and the time-up would then meet an idle board.
    ASSERT_TRUE(battle.runUntil([&] { return battle.timer().timeLeft() < 0.1; }));
    battle.swap(2, 2, 3, 2);
    ASSERT_TRUE(battle.runUntil([&] { return battle.battle->turnTimeOver(); }));
    // Confirms that the two conditions overlap: time over and board busy. Without the overlap the
    // callers would test the plain time-up instead.
    ASSERT_TRUE(battle.minigame->anyActionsInProgress());
}

TEST(BattleManagerTurns, TimeUpDuringACascadePassesTheTurnOnceTheBoardIsIdle) {
    BattleFixture battle(battleOn(CASCADE, 0, 1));
    int timeUps = 0;
    CustomEventDispatcher::instance().addEventListener("timeUp", [&] { ++timeUps; });
    timeUpDuringTheCascade(battle);
    // At time-up A loses control at once but stays the current player; the switch itself waits for
    // the cascade to finish.
    EXPECT_EQ(battle.players().currentPlayer(), battle.a);
    EXPECT_FALSE(battle.a->enabled());
    ASSERT_TRUE(battle.runUntil([&] { return battle.players().currentPlayer() == battle.b; }));
    EXPECT_FALSE(battle.minigame->anyActionsInProgress());
    EXPECT_EQ(timeUps, 1) << "the timer's repeated reports change nothing";
}

TEST(BattleManagerTurns, ATimeBonusAfterTimeUpRevivesTheTurn) {
    BattleFixture battle(battleOn(CASCADE, 0, 1));
    timeUpDuringTheCascade(battle);
    // The bonus arrives after the time-up but before the switch, the gap in which the turn can
    // still be saved. It carries 5 seconds and no moves.
    GameplayEvent bonus(GameplayEvent::ADD_TIME, false, engine::Value::object({{"time", 5}, {"moves", 0}}));
    battle.minigame->dispatchEvent(bonus);
    EXPECT_FALSE(battle.battle->turnTimeOver());
    ASSERT_TRUE(battle.runUntilIdle());
    // The extra second gives a pending switch the chance to happen after the board is idle, so A
    // still being current shows that the time-up was withdrawn and not just delayed.
    battle.advance(1);
    EXPECT_EQ(battle.players().currentPlayer(), battle.a);
    EXPECT_TRUE(battle.a->enabled());
    // If the clock stands while the board is busy, 5 seconds minus the one just advanced leave
    // about 4. The bound of 2 checks that the bonus was credited without fixing the exact rest.
    EXPECT_GT(battle.timer().timeLeft(), 2);
}

// A turn that ran out is stopped at the switch; the board settling before the next turn's start
// (a turn-end effect's refill) puts the timer back on the clock with that turn's time still run
// out. Its time-up belongs to no turn: the next player's turn must start whole.
TEST(BattleManagerTurns, TheBoardSettlingBetweenTurnsRaisesNoTimeUpOfTheTurnBefore) {
    // Both kinds of battle run the same steps with a one-second turn: no move is made, so even
    // with 2 moves available it is the time that ends A's turn.
    for (const std::int32_t moves : {0, 2}) {
        SCOPED_TRACE(moves ? "moves battle" : "timed battle");
        BattleFixture battle(battleOn(CASCADE, moves, 1));
        std::vector<std::string> events;
        for (auto name : {std::string_view("timeUp"), std::string_view("turnChange")})
            CustomEventDispatcher::instance().addEventListener(name, [&events, name] { events.emplace_back(name); });
        battle.engine().eventDispatcher()->addEventListener(TutorialEvent::TUTORIAL_EVENT, [&](TutorialEvent& event) {
            // The prefix test admits the three forms in the expected list: "SWITCH_PLAYERS0" and
            // "SWITCH_PLAYERS1" at the turn starts, and the bare "SWITCH_PLAYERS" at the switch
            // between them. Other milestones are left out.
            if (event.gameplayEventName().rfind("SWITCH_PLAYERS", 0) == 0) events.push_back(event.gameplayEventName());
        });
        battle.startAndPlay();
        ASSERT_TRUE(battle.runUntil([&] { return battle.players().currentPlayer() == battle.b; }));
        // One start so far, A's, proves that the steps below fall between the switch and B's turn
        // start.
        ASSERT_EQ(battle.turnStarts(), 1) << "B's banner shows";
        // Makes the board work and settle again inside that gap, which is the situation under
        // test. A stray report of A's time would show up as a second "timeUp" or "turnChange" in
        // the list below.
        battle.minigame->validateBoard();
        ASSERT_TRUE(battle.runUntilIdle());
        ASSERT_TRUE(playUntilTurnOf(battle, battle.b));
        EXPECT_EQ(events, (std::vector<std::string>{"SWITCH_PLAYERS0", "timeUp", "turnChange", "SWITCH_PLAYERS",
                                                    "SWITCH_PLAYERS1"}));
        EXPECT_EQ(battle.battle->playedTurns(), 1);
        EXPECT_FALSE(battle.battle->turnTimeOver());
        EXPECT_TRUE(battle.b->enabled()) << "B's turn has begun and runs";
        battle.advance(0.5);
        EXPECT_EQ(battle.players().currentPlayer(), battle.b);
        // B's turn has one second in all, so half a second after its start 0.5 must be left. The
        // tolerance of 0.02 allows for the time step; a turn that began with A's spent clock would
        // fail here.
        EXPECT_NEAR(battle.timer().runningTimeLeft(), 0.5, 0.02);
    }
}

TEST(BattleManagerTurns, MovesFromABonusAndASwapWithoutMatch) {
    BattleFixture battle(battleOn(CASCADE, 2));
    battle.startAndPlay();
    // The fraction of the bonus is dropped: 2 moves plus 1.7 give 3, where rounding would give 4.
    GameplayEvent bonus(GameplayEvent::ADD_TIME, false, engine::Value::object({{"time", 0}, {"moves", 1.7}}));
    battle.minigame->dispatchEvent(bonus);
    EXPECT_EQ(battle.battle->moveUsed(), 3);
    // The swap puts blue before yellow in the top row, giving BYGPB. Column 0 then reads B, Y, R,
    // Y, B and column 1 reads Y, G, R, P, Y, so nothing lines up and the count must stay at 3.
    battle.swap(0, 0, 1, 0);
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_EQ(battle.battle->moveUsed(), 3) << "no match, no move";
}

// ---- End of the battle ----------------------------------------------------------------------

TEST(BattleManagerEnd, BothAtZeroHealthTheCurrentEnemyIsDefeated) {
    BattleFixture battle(battleOn(CASCADE));
    battle.startAndPlay();
    // The result counts as won when the defeated player is not user-controlled. Both players are
    // user-controlled in this fixture, so B has to be changed for its defeat to be a win.
    battle.b->setUserControlled(false);
    battle.a->forceHealth(0);
    battle.b->forceHealth(0);
    // The board is idle, so this call finds the zero health and ends the battle at once; the
    // checks follow without a step in between. A is on turn, which makes B the enemy and the
    // defeated one.
    battle.a->checkSpellsAndCastIfNeeded();
    ASSERT_EQ(battle.endGames.size(), 1u);
    EXPECT_TRUE(battle.endGames[0].get("won").toBoolean());
    EXPECT_EQ(battle.battle->defeatedPlayer(), battle.b);
    EXPECT_TRUE(battle.battle->gameEnded());
    EXPECT_TRUE(battle.minigame->FLAG_gameFinished);
}

TEST(BattleManagerEnd, ZeroHealthInACascadeEndsTheBattleWhenTheBoardIsIdle) {
    BattleFixture battle(battleOn(CASCADE));
    battle.startAndPlay();
    battle.a->setUserControlled(false);
    battle.swap(2, 2, 3, 2);
    // Waits until the first wave is counted, so that the damage lands while the board is still
    // busy.
    ASSERT_TRUE(battle.runUntil([&] { return battle.minigame->chainCounter() >= 1; }));
    // The defeated player is fixed as soon as the health reaches zero, while the end of the game
    // is reported only after the cascade. B dropping to zero in between must not change the
    // choice.
    battle.a->receiveDamage(150, 150);
    EXPECT_TRUE(battle.endGames.empty());
    EXPECT_EQ(battle.battle->defeatedPlayer(), battle.a);
    battle.b->forceHealth(0);
    ASSERT_TRUE(battle.runUntil([&] { return !battle.endGames.empty(); }));
    EXPECT_TRUE(battle.endGames[0].get("won").toBoolean()) << "A stays the defeated one";
    EXPECT_FALSE(battle.minigame->anyActionsInProgress());
}

// No swap of a two-by-two board lines up three gems, however it is shuffled: the shuffles stop
// at the bound and the battle ends on health, the same way on every device.
TEST(BattleManagerEnd, ABoardThatNoShuffleGivesAMoveEndsTheBattleOnHealth) {
    struct Case {
        const char* name;
        std::int32_t healthA, healthB;
        bool aDefeated;
    };
    const Case cases[] = {
        {"the lower health loses", 40, 80, true},
        {"also when it is the player off turn", 80, 40, false},
        {"equal health: the player on turn loses", 60, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleOptions options = battleOn("BG\nGR");
        options.healthA = c.healthA;
        options.healthB = c.healthB;
        BattleFixture battle(options);
        battle.start();
        // The limit is far above the usual one because each shuffle takes its own stretch of
        // battle time before the bound is reached.
        ASSERT_TRUE(battle.runUntil([&] { return !battle.endGames.empty(); }, 600)) << "never ended";
        EXPECT_EQ(battle.endGames.size(), 1u);
        EXPECT_EQ(battle.battle->defeatedPlayer(), c.aDefeated ? battle.a : battle.b);
        EXPECT_EQ(battle.sounds->count("NoMoves"), MinigameManager::SHUFFLES_WITHOUT_MATCH) << "one no-moves text per shuffle";
        // Thirty more seconds would give further shuffles time to show up; the count has to stay
        // exactly at the bound.
        battle.advance(30);
        EXPECT_EQ(battle.sounds->count("NoMoves"), MinigameManager::SHUFFLES_WITHOUT_MATCH) << "shuffled on after the end";
    }
}

TEST(BattleManagerEnd, AGatheringBattleIsLostAtTheFirstSwitchRequest) {
    BattleOptions options = battleOn(CASCADE, 0, 2);
    options.gameplayType = "gathering";
    options.onePlayer = true;
    BattleFixture battle(options);
    battle.startAndPlay();
    // With a turn time of 2 seconds and no second player, the time-up asks for a switch, and that
    // request ends the battle as lost.
    ASSERT_TRUE(battle.runUntil([&] { return !battle.endGames.empty(); }));
    EXPECT_FALSE(battle.endGames[0].get("won").toBoolean());
    EXPECT_FALSE(battle.hud->turnTimer()->running());
}

TEST(BattleManagerEnd, AClearBattleHasNoGeneratorsAndIsLostWithoutAMove) {
    // Every row and column holds one gem of each colour. One swap can bring at most one more of a
    // colour into a line, which makes two alike and never three, so there is no move from the
    // start.
    BattleOptions options = battleOn("BGR\nGRB\nRBG");
    options.gameplayType = "clear";
    options.onePlayer = true;
    BattleFixture battle(options);
    battle.start();
    EXPECT_TRUE(battle.settings().generatorsList().empty());
    ASSERT_TRUE(battle.runUntil([&] { return !battle.endGames.empty(); }));
    EXPECT_FALSE(battle.endGames[0].get("won").toBoolean());
    EXPECT_EQ(battle.sounds->count("NoMoves"), 0) << "no shuffle in this gameplay";
}

TEST(BattleManagerEnd, AClearBattleIsWonWhenTheBoardIsEmpty) {
    // This board does have a move, as swapping the two gems of column 2 makes RRRR over BBBB. It
    // is needed so that the battle is not lost for lack of a move before the gems are destroyed.
    BattleOptions options = battleOn("RRBR\nBBRB");
    options.gameplayType = "clear";
    options.onePlayer = true;
    BattleFixture battle(options);
    battle.startAndPlay();
    GroupList all;
    // Each gem becomes a group of its own, so the whole board goes in a single event without any
    // swap or match.
    for (const auto& gem : battle.settings().logicManager()->blockList()) all.push_back({gem});
    Match3LogicEvent destroy(Match3LogicEvent::BLOCKS_TO_DESTROY);
    destroy.addParameter(ParameterNames::BLOCKS_TO_DESTROY, std::make_shared<GroupList>(all));
    battle.engine().eventDispatcher()->dispatchEvent(destroy);
    ASSERT_TRUE(battle.runUntil([&] { return !battle.endGames.empty(); }));
    EXPECT_TRUE(battle.endGames[0].get("won").toBoolean());
}

// ---- Spells in the turn loop ----------------------------------------------------------------

TEST(BattleManagerSpells, ACastPausesTheTimerUntilTheBoardSettles) {
    BattleFixture battle(battleOn(CASCADE));
    AbilitiesController* registry = nullptr;
    // The setup has to be in place before initActiveSkills() builds the skills anew below. The
    // registry pointer is captured by reference because it is filled in only afterwards, but
    // before the cast runs the action.
    battle.actions->setups["Hold"] = [&registry](test::RecordedSkillAction& action) {
        action.onExecute = [&registry](const engine::Value&) { registry->increaseEndOfTurnLock(); };
    };
    battle.a->initActiveSkills(SkillSetup::createSkillsForPlayer(true, {"skill-hold:1"}, battle.minigame.get(), false));
    registry = battle.minigame->abilitiesController();
    battle.startAndPlay();
    battle.a->castSpell(battle.a->spells()[0]);
    EXPECT_FALSE(battle.hud->turnTimer()->running());
    battle.advance(2);
    EXPECT_FALSE(battle.hud->turnTimer()->running()) << "the action still holds the board";
    // Releasing the lock restarts the timer within this call; the next check runs without a step
    // in between.
    registry->decreaseEndOfTurnLock();
    EXPECT_TRUE(battle.hud->turnTimer()->running());
    EXPECT_EQ(battle.players().currentPlayer(), battle.a) << "a cast never ends the turn";
    EXPECT_TRUE(battle.a->enabled());
}

TEST(BattleManagerSpells, QueuedSpellsFireInStampOrderOnceTheBoardSettles) {
    BattleFixture battle(battleOn(CASCADE));
    std::vector<std::string> casts;
    battle.minigame->addEventListener(GameplayEvent::CAST_SPELL, [&](engine::Event& e) { casts.push_back(e.data().toText()); });
    battle.startAndPlay();
    battle.swap(2, 2, 3, 2);
    // The spells must be triggered while the board is locked, otherwise they could be cast at once
    // and no queue would form.
    ASSERT_TRUE(battle.runUntil([&] { return battle.minigame->gameplayLocked(); }));
    // Triggered against the order of their indices, 2 before 0, so the expected result tells the
    // order of triggering from the order in the list.
    battle.a->spells()[2]->triggerSpell();
    battle.a->spells()[0]->triggerSpell();
    EXPECT_TRUE(casts.empty());
    ASSERT_TRUE(battle.runUntil([&] { return casts.size() == 2; }));
    EXPECT_EQ(casts, (std::vector<std::string>{"2:skill-late", "0:skill-hold"}));
}

TEST(BattleManagerSpells, ALimitedEffectEndsAtTheRightTurnStart) {
    BattleFixture battle(battleOn(CASCADE, 0, 3));
    battle.startAndPlay();
    const auto mark = battle.a->spells()[1];
    battle.a->castSpell(mark);
    ASSERT_TRUE(mark->isLocked());
    const AbilityPtr effect = mark->abilities()[0];
    // The reference is read again after the switch, so it has to be the controller's live list:
    // the same name shows the effect once now and not at all later.
    const AbilityList& held = battle.minigame->abilitiesController()->getActiveAbiliteisForPlayer(battle.a.get());
    EXPECT_EQ(std::count(held.begin(), held.end(), effect), 1);
    ASSERT_TRUE(battle.runUntil([&] { return battle.players().currentPlayer() == battle.b; }));
    EXPECT_TRUE(mark->isLocked()) << "B's banner is still showing";
    // The limit of one turn is used up by the start of B's turn, not by the switch. The spell
    // stays locked as long as its effect is held, so both end together.
    ASSERT_TRUE(playUntilTurnOf(battle, battle.b));
    EXPECT_EQ(std::count(held.begin(), held.end(), effect), 0) << "one turn of the opponent";
    EXPECT_FALSE(mark->isLocked());
}

TEST(BattleManagerSpells, EndOfTurnAndDelayedAbilitiesFireThroughTheirCaster) {
    BattleFixture battle(battleOn(CASCADE, 0, 2));
    battle.startAndPlay();
    battle.a->castSpell(battle.a->spells()[2]);
    EXPECT_TRUE(battle.actions.calls().empty());
    ASSERT_TRUE(playUntilTurnOf(battle, battle.b));
    ASSERT_EQ(test::callNames(battle.actions.calls()), std::vector<std::string>{"Late.execute"});
    EXPECT_EQ(battle.actions.calls()[0].data.get("actionParent").native<Player>(), battle.a);
    // The delay of 2 counts starts of the opponent's turns. B's first start leaves 1, A's own
    // start counts for nothing, and B's second start brings it to 0 and fires the ability.
    ASSERT_TRUE(playUntilTurnOf(battle, battle.a));
    EXPECT_EQ(battle.actions.calls().size(), 1u);
    ASSERT_TRUE(playUntilTurnOf(battle, battle.b));
    EXPECT_EQ(test::callNames(battle.actions.calls()), (std::vector<std::string>{"Late.execute", "Delayed.execute"}))
        << "the second of the opponent's turn starts";
}

// ---- The computer opponent's settings -------------------------------------------------------

struct AICall {
    // Keeps the arguments the factory was called with, so the test can tell defaults from values
    // given in the settings.
    double minDelay;
    double spread;
    std::int32_t difficulty;
};

// A computer opponent that makes no move. It keeps the players it is given, so that the test can
// check who plays and who is the opponent.
class StillController : public IPlayerController {
public:
    void requestSolution() override { ++requests; }
    void pause() override {}
    void resume() override {}
    void clean() override {}
    void disable() override {}
    void setOpponent(const std::shared_ptr<Player>& player) override { opponent = player; }
    void setPlayer(const std::shared_ptr<Player>& player) override { this->player = player; }
    int requests = 0;
    std::shared_ptr<Player> player;
    std::shared_ptr<Player> opponent;
};

TEST(BattleManagerAI, DefaultsAndDevelopersSwitches) {
    BattleFixture battle(battleOn(CASCADE));
    std::vector<AICall> calls;
    std::shared_ptr<StillController> last;
    BattleManager::setAIFactory([&](const std::shared_ptr<IGameEngine>&, BattleManager*, double minDelay, double spread,
                                    const engine::Value&, std::int32_t difficulty) {
        calls.push_back({minDelay, spread, difficulty});
        last = std::make_shared<StillController>();
        return last;
    });
    battle.battle->setAI(battle.b, engine::Value::object());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].minDelay, 0.5);
    EXPECT_EQ(calls[0].spread, 1);
    EXPECT_EQ(calls[0].difficulty, 3);
    EXPECT_FALSE(battle.b->userControlled());
    EXPECT_EQ(last->player, battle.b);
    EXPECT_EQ(last->opponent, battle.a);
    BattleManager::MODE_AI_LEVEL = 1;
    // The level switch wins over the difficulty argument: 5 is passed and 1 arrives. The delays
    // from the settings are still used.
    battle.battle->setAI(battle.b, test::json(R"({"minDelay": 0.2, "delaySpread": 0})"), 5);
    EXPECT_EQ(calls[1].difficulty, 1);
    EXPECT_EQ(calls[1].minDelay, 0.2);
    BattleManager::MODE_NO_AI = true;
    battle.battle->setAI(battle.b, engine::Value::object());
    // With the computer opponent switched off the factory is not called at all, so the count stays
    // at the two earlier calls.
    EXPECT_EQ(calls.size(), 2u);
    // The factory is static and refers to local variables of this test, so it must be removed
    // before they go out of scope.
    BattleManager::setAIFactory(nullptr);
}

// ---- Player versus player -------------------------------------------------------------------

TEST(BattleManagerPvp, TheLocalSwapIsSentBeforeTheBoardChanges) {
    BattleOptions options = battleOn(CASCADE, 1);
    options.pvp = true;
    BattleFixture battle(options);
    std::vector<engine::Value> sent;
    std::vector<std::string> checksums;
    battle.battle->addEventListener(BattleManager::SEND_MOVE_COORDINATES, [&](engine::Event& e) {
        sent.push_back(e.data());
        // The checksum is taken inside the listener, at the moment of sending. Read after swap()
        // returns, it could already describe the changed board.
        checksums.push_back(battle.battle->boardCheckSum());
    });
    battle.startAndPlay();
    const std::string before = battle.battle->boardCheckSum();
    // Both nodes are fetched before the swap, because afterwards these coordinates may hold other
    // gems. In the drawing (2,2) is the green earth gem and (3,2) the red fire gem.
    const auto a = battle.node(2, 2);
    const auto b = battle.node(3, 2);
    battle.swap(2, 2, 3, 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(checksums[0], before) << "taken before the swap";
    EXPECT_EQ(sent[0].get("nodeA").toUint32(), a->id());
    EXPECT_EQ(sent[0].get("typeA").toText(), "block-earth");
    EXPECT_EQ(sent[0].get("nodeB").toUint32(), b->id());
    EXPECT_EQ(sent[0].get("typeB").toText(), "block-fire");
    EXPECT_TRUE(sent[0].get("swapTime").isNull());

    ASSERT_TRUE(battle.runUntil([&] { return battle.players().currentPlayer() == battle.b; }));
    ASSERT_EQ(sent.size(), 2u);
    // The message says "timeUp" even though it was the single move, not the clock, that ended this
    // turn.
    EXPECT_EQ(sent[1].get("type").toText(), "timeUp") << "the local turn's end is sent";

    ASSERT_TRUE(playUntilTurnOf(battle, battle.b));
    battle.swap(2, 2, 3, 2);
    battle.runUntilIdle();
    // Two more seconds give an unwanted switch time to happen, so B still being current means
    // something.
    battle.advance(2);
    EXPECT_EQ(sent.size(), 2u) << "the peer's swaps are not sent back";
    EXPECT_EQ(battle.players().currentPlayer(), battle.b) << "the peer's used-up moves do not pass its turn here";
}

}  // namespace
}  // namespace vortalis
