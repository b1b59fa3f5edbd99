/*
 * Plays small boards through scripted swaps and hand-made engine events, and checks what the board
 * manager reports: moves, chain length, settle events, observer calls, info texts and the shuffle.
 * Each test builds its own BattleFixture from a letter drawing, so the result of a swap is known
 * beforehand. Tests with real swaps act first and then let runUntilIdle or advance carry the
 * animations on, because the outcome is there only once the board has come to rest. The chain and
 * observer tests skip the swaps and dispatch the destruction events themselves, with the groups
 * they want.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "minigames/events/MinigameEvent.h"
#include "minigames/interfaces/IDestroyedGroupObserver.h"
#include "tests/support/BattleFixture.h"
#include "utils/Stats.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::BattleOptions;

// No swap of this board makes a group: a swap here always goes back.
constexpr std::string_view NO_GROUPS = "BGRYP\nGRYPB\nRYPBG\nYPBGR\nPBGRY";
// Swapping (2,0) with (2,1) lines up three fire gems in the top row.
constexpr std::string_view ONE_MATCH = "RRBYP\nGYRPB\nBPGRY\nYGPBG\nPBYGR";

BattleOptions board(std::string_view drawing, std::int32_t moves = 0) {
    BattleOptions options;
    options.board = std::string(drawing);
    options.moves = moves;
    return options;
}

// Counts "allActionsComplete" on the board instance.
struct SettleCounter {
    // The listener keeps this object's address, so a counter must stay where it was built and be
    // alive whenever the board reports.
    explicit SettleCounter(MinigameManager& minigame) {
        minigame.addEventListener(MinigameEvent::ALL_ACTIONS_COMPLETE, [this] { ++count; });
    }
    int count = 0;
};

TEST(MinigameManager, ASwapWithoutMatchGoesBackAndSettles) {
    // A board with a move elsewhere: on a board without any, the no-moves pause and its shuffle
    // would follow the swap back before the board is idle.
    BattleFixture battle(board(ONE_MATCH, 3));
    battle.startAndPlay();
    // Attached after the start, so that settles from the opening of the battle are not in the
    // count.
    SettleCounter settled(*battle.minigame);
    battle.sounds->requested.clear();
    const std::string before = battle.boardText();
    // Coordinates are column, then row: P and B change places in the bottom row, giving BPYGR.
    // Neither that row nor the two columns then hold three alike, so the swap is undone.
    battle.swap(0, 4, 1, 4);
    EXPECT_TRUE(battle.minigame->anyActionsInProgress());
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_EQ(battle.boardText(), before);
    EXPECT_EQ(battle.sounds->count("GemSwapBad"), 1);
    EXPECT_EQ(battle.sounds->count("GemSwap"), 2) << "the swap and the swap back";
    EXPECT_EQ(settled.count, 1);
    // The number runs down from the 3 moves given to the board. A failed swap leaves it at 3, a
    // matching one takes it to 2.
    EXPECT_EQ(battle.battle->moveUsed(), 3) << "no move counted";
    battle.sounds->requested.clear();
    battle.swap(0, 4, 1, 4);
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_EQ(battle.sounds->count("GemSwapBad"), 1) << "the toggle is armed again for the next failed swap";
}

TEST(MinigameManager, AMatchingSwapCountsAMoveAndSettlesOnAFullBoard) {
    BattleFixture battle(board(ONE_MATCH, 3));
    battle.startAndPlay();
    SettleCounter settled(*battle.minigame);
    // The R of the second row goes up and the B comes down, which makes the top row RRRYP.
    battle.swap(2, 0, 2, 1);
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_EQ(battle.battle->moveUsed(), 2);
    // A lower bound, as is the chain check below: gems that refill the board may line up by chance
    // and prolong the chain.
    EXPECT_GE(settled.count, 1);
    EXPECT_EQ(battle.boardText().find('.'), std::string::npos) << "refilled";
    EXPECT_GE(battle.minigame->chainCounter(), 1);
    EXPECT_EQ(battle.minigame->stats()->getStatValue("gameMoves", "player-1"), 1);
}

// Destruction waves as the engine reports them, without the engine.
void destroyingWave(BattleFixture& battle, GroupList groups, bool byMatch = true) {
    Match3LogicEvent wave(Match3LogicEvent::DESTROYING_BLOCKS);
    wave.addParameter(ParameterNames::DESTROYED_BLOCK_GROUPS, std::make_shared<GroupList>(std::move(groups)));
    wave.addParameter(ParameterNames::DESTROYED_BY_MATCH, byMatch);
    // The listeners have run when this returns, so callers can check the outcome without moving
    // the clock.
    battle.engine().eventDispatcher()->dispatchEvent(wave);
}

TEST(MinigameManager, ChainCounterAndItsShake) {
    BattleFixture battle(board(NO_GROUPS));
    battle.start();
    // The waves carry no groups at all: the chain counts waves, not gems or groups.
    for (int wave = 0; wave < 4; ++wave) destroyingWave(battle, {});
    EXPECT_EQ(battle.minigame->chainCounter(), 4);
    EXPECT_EQ(battle.minigame->chainCounterToPlay(), 4);
    // From the third wave on the strength is the chain less one: 3 gives 2 and 4 gives 3.
    EXPECT_EQ(battle.effects().shakes(), (std::vector<double>{2, 3})) << "the third and fourth waves only";
    EXPECT_EQ(battle.minigame->stats()->getStatValue("longestChain", "player-1"), 4);
    battle.minigame->clearChain();
    destroyingWave(battle, {});
    EXPECT_EQ(battle.minigame->chainCounter(), 1) << "a cast or a swap counts from 1 again";
    // The statistic is a maximum, so the new chain of 1 leaves the 4 in place.
    EXPECT_EQ(battle.minigame->stats()->getStatValue("longestChain", "player-1"), 4);
}

// Writes its calls into a journal shared with other observers, each entry led by its own name. One
// list thus shows the order between observers as well as the order of groups. The journal is held
// by reference and must outlive the observer.
class RecordingObserver : public IDestroyedGroupObserver {
public:
    explicit RecordingObserver(std::string name, std::vector<std::string>& journal) : _name(std::move(name)), _journal(journal) {}
    void beforeGroupDestroy(const BlockList& group, bool byMatch) override {
        _journal.push_back(_name + ".before:" + std::to_string(group.size()) + (byMatch ? ":match" : ""));
    }
    void afterGroupDestroy(const BlockList& group, bool) override {
        _journal.push_back(_name + ".after:" + std::to_string(group.size()));
    }
    void clean() override { _journal.push_back(_name + ".clean"); }

private:
    std::string _name;
    std::vector<std::string>& _journal;
};

TEST(MinigameManager, ObserversHearEveryNonEmptyGroupInOrder) {
    // Declared outside the inner block because the observers still write to it while the fixture
    // is being torn down.
    std::vector<std::string> journal;
    BattleOptions options = board("VRBYP\nGYRPB\nBPGRY\nYGPBG\nPBYGR");
    options.observers = [&journal](MinigameManager*) {
        return DestroyedGroupObserverList{std::make_shared<RecordingObserver>("mana", journal),
                                          std::make_shared<RecordingObserver>("damage", journal)};
    };
    {
        BattleFixture battle(options);
        battle.start();
        const BlockPtr vine = battle.block(0, 0);
        const BlockPtr fire = battle.block(1, 0);
        const BlockPtr water = battle.block(2, 0);
        // Groups form the outer loop and observers the inner one: both hear about the pair before
        // either hears about the single gem. The empty group in the middle yields no entry.
        destroyingWave(battle, {{vine, fire}, {}, {water}});
        EXPECT_EQ(journal, (std::vector<std::string>{"mana.before:2:match", "damage.before:2:match", "mana.before:1:match",
                                                     "damage.before:1:match"}));
        journal.clear();
        // Covered cells: an activation takes their one armour off.
        for (int column = 0; column < 3; ++column) battle.node(column, 0)->setArmorLevel(1);
        Match3LogicEvent destroyed(Match3LogicEvent::BLOCK_GROUPS_DESTROYED);
        // The two lists differ on purpose. Cells follow the block list, where fire stands twice
        // and water is missing; observers follow the group list, where water has a group of its
        // own.
        destroyed.addParameter(ParameterNames::DESTROYED_BLOCKS, std::make_shared<BlockList>(BlockList{vine, fire, fire}));
        destroyed.addParameter(ParameterNames::DESTROYED_BLOCK_GROUPS,
                               std::make_shared<GroupList>(GroupList{{vine, fire}, {}, {water}}));
        battle.engine().eventDispatcher()->dispatchEvent(destroyed);
        EXPECT_EQ(journal, (std::vector<std::string>{"mana.after:2", "damage.after:2", "mana.after:1", "damage.after:1"}));
        EXPECT_FALSE(battle.node(0, 0)->isActivated()) << "a gem with NEARBY_MATCH does not activate its cell";
        EXPECT_TRUE(battle.node(1, 0)->isActivated());
        EXPECT_FALSE(battle.node(2, 0)->isActivated()) << "only the destroyed gems' cells";
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"mana.clean", "damage.clean"}));
}

TEST(MinigameManager, NoSettleReportBeforeTheFirstLockNorAfterTheEnd) {
    BattleFixture battle(board(NO_GROUPS));
    SettleCounter settled(*battle.minigame);
    // The battle is not started here, so the engine's listeners are added by hand. The first swap
    // is then handled while the first unlock is still to come.
    battle.minigame->addMatch3Listeners();
    battle.swap(0, 0, 1, 0);
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_EQ(settled.count, 0);
    EXPECT_TRUE(battle.minigame->firstGame());
    battle.minigame->unlockGameplay();
    battle.swap(0, 0, 1, 0);
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_EQ(settled.count, 1);
    battle.minigame->FLAG_gameFinished = true;
    battle.swap(0, 0, 1, 0);
    battle.advance(3);
    EXPECT_EQ(settled.count, 1);
    battle.minigame->pause();
    battle.minigame->resume();
    EXPECT_TRUE(battle.minigame->pauseActive()) << "resume does nothing once the battle has ended";
}

TEST(MinigameManager, InfoTextsAskedTogetherStartHalfASecondApart) {
    auto clock = std::make_shared<engine::ManualClockSource>();
    engine::Clock::setSource(clock);
    clock->setMsSinceStart(10000);
    BattleFixture battle(board(NO_GROUPS));
    // The manual clock stands still between these calls, so they count as simultaneous. The return
    // value is the wait in seconds before the text shows.
    EXPECT_EQ(battle.minigame->addInfoText("one"), 0);
    EXPECT_DOUBLE_EQ(battle.minigame->addInfoText("two"), 0.5);
    EXPECT_DOUBLE_EQ(battle.minigame->addInfoText("three"), 1.0);
    EXPECT_EQ(battle.infoTexts, std::vector<std::string>{"one"});
    // 0.6 s is past the second text's 0.5 but short of the third's 1.0; the next step brings the
    // total to 1.1.
    battle.advance(0.6);
    EXPECT_EQ(battle.infoTexts, (std::vector<std::string>{"one", "two"}));
    battle.advance(0.5);
    EXPECT_EQ(battle.infoTexts, (std::vector<std::string>{"one", "two", "three"}));
    clock->advance(2000);
    EXPECT_EQ(battle.minigame->addInfoText("later"), 0);
    // The clock source is shared by the whole process and would otherwise stay in force for later
    // tests.
    engine::Clock::setSource(nullptr);
}

TEST(MinigameManager, NoMoveLeftShowsTheTextThenShuffles) {
    BattleFixture battle(board("BGR\nGRB\nRBG"));
    battle.start();
    ASSERT_TRUE(battle.runUntil([&] { return battle.sounds->count("NoMoves") > 0; }));
    EXPECT_FALSE(battle.hud->turnTimer()->running()) << "the timer waits out the text";
    const std::string before = battle.boardText();
    // A tenth of a second beyond the text, so that the shuffle has begun before the board is run
    // to rest.
    battle.advance(HudMoments::NO_MOVES_TEXT_TIME + 0.1);
    battle.runUntilIdle();
    EXPECT_NE(battle.boardText(), before) << "shuffled";
    EXPECT_TRUE(battle.endGames.empty());
}

TEST(MinigameManager, StatisticsOfAOnePlayerBattle) {
    BattleOptions options = board(NO_GROUPS);
    options.onePlayer = true;
    BattleFixture battle(options);
    battle.minigame->initStats();
    EXPECT_EQ(battle.minigame->stats()->playerA(), "player-1");
    EXPECT_EQ(battle.minigame->stats()->playerB(), "none");
}

}  // namespace
}  // namespace vortalis
