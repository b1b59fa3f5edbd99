/*
 * Drives AdvancedAI from its static helpers up to whole decisions on a small battle board. The
 * helpers list legal swaps, try them for groups and parse rule texts; a decision shuffles the
 * swaps, goes through the rules in order, falls back to any move and then waits out a delay before
 * it acts. ScriptedRandom supplies the draws in the order they are taken, so its length and count
 * show which steps ran. The decision tests share a fixture that owns the battle, counts swap
 * requests and reads the outcome from the log after the clock is advanced.
 */
#include "minigames/players/ai/AdvancedAI.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "minigames/BattleManager.h"
#include "minigames/common/abilities/Skill.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/match3/Match3Engine.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/logic/BoardMirror.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/GridHelper.h"
#include "tests/support/AbilityBattleFixture.h"
#include "tests/support/Match3EngineFixture.h"
#include "tests/support/ResourceStoreFixture.h"
#include "tests/support/ScriptedRandom.h"

namespace vortalis {
namespace {

using test::AbilityBattleFixture;

// Lets every call through to the board's refill logic and counts the trial swaps.
class CountingRefill : public IRefillLogic {
public:
    // Wraps the logic the board already uses, so groups are found as before. Only calls made
    // through the settings reach the counter; those the inner object makes on itself do not.
    explicit CountingRefill(std::shared_ptr<IRefillLogic> inner) : _inner(std::move(inner)) {}

    void initFill() override { _inner->initFill(); }
    void propagateAndRefill(bool force) override { _inner->propagateAndRefill(force); }
    void clean() override { _inner->clean(); }
    void startBlocksAnimations() override { _inner->startBlocksAnimations(); }
    void findGroupsAfterRefill() override { _inner->findGroupsAfterRefill(); }
    MoveList getAvailableSwaps() override { return _inner->getAvailableSwaps(); }
    void shuffle() override { _inner->shuffle(); }
    Move validate(const BlockList& blocks, int minimumSize, std::string_view type) override {
        return _inner->validate(blocks, minimumSize, type);
    }
    MoveList getAllAvailableMoves(int size) override { return _inner->getAllAvailableMoves(size); }
    MoveList getMovesCreatingGroupsOfType(std::string_view type, int size) override {
        return _inner->getMovesCreatingGroupsOfType(type, size);
    }
    std::vector<BlockList> getMovesCreatingGroupsOfTypeAndGroup(std::string_view type, int size) override {
        return _inner->getMovesCreatingGroupsOfTypeAndGroup(type, size);
    }
    std::vector<BlockList> getMovesCreatingGroupsWithPropertyAndGroup(std::string_view property, int size) override {
        return _inner->getMovesCreatingGroupsWithPropertyAndGroup(property, size);
    }
    GroupList getGroupsAfterSwap(const BlockPtr& first, const BlockPtr& second) override {
        ++trialSwaps;
        return _inner->getGroupsAfterSwap(first, second);
    }
    bool checkIfBoardIsFull() override { return _inner->checkIfBoardIsFull(); }
    void validateInitFill() override { _inner->validateInitFill(); }
    void setEngine(IGameEngine* engine) override { _inner->setEngine(engine); }

    int trialSwaps = 0;

private:
    std::shared_ptr<IRefillLogic> _inner;
};

// A board drawing of the given size whose rows repeat five types shifted by two, so that it
// holds no group.
std::string stripedBoard(int width, int height, bool withoutCorner = false) {
    // Each neighbour to the right is one type further and each one below two further, modulo five,
    // so no two adjacent cells match: the rows start BGRYP, RYPBG, PBGRY. The optional blank
    // corner removes one gem and its two swaps.
    const std::string types = "BGRYP";
    std::string drawing;
    for (int row = 0; row < height; ++row) {
        if (row) drawing += '\n';
        for (int column = 0; column < width; ++column)
            drawing += withoutCorner && row == 0 && column == 0 ? ' ' : types[(column + 2 * row) % 5];
    }
    return drawing;
}

struct EvaluationCase {
    const char* name;
    int width;
    int height;
    bool withoutCorner;
    // Neighbouring pairs of gems. For 8 by 14 that is 7*14 + 8*13 = 202, less the two swaps of the
    // blank corner, which gives 200; for 9 by 9 it is 2*8*9 = 144.
    int legalSwaps;
    int evaluated;
};

// Only the first board exceeds the cap of 161. The other two show that a shorter list is tried in
// full.
const EvaluationCase kEvaluationCases[] = {
    {"200 legal swaps", 8, 14, true, 200, 161},
    {"a 9 by 9 board", 9, 9, false, 144, 144},
    {"a 7 by 7 board", 7, 7, false, 84, 84},
};

TEST(AdvancedAIEvaluation, EvaluatesAtMost161Swaps) {
    // Both fixtures are declared ahead of the boards and so outlive each of them.
    test::GameplayClockFixture clock;
    test::GemSetFixture gems;
    for (const auto& c : kEvaluationCases) {
        SCOPED_TRACE(c.name);
        auto board = test::EngineFixture::fromText(stripedBoard(c.width, c.height, c.withoutCorner));
        // The original logic is fetched before it is replaced and is kept alive by the wrapper.
        // The counter runs from here on, so a trial swap made while merely listing the legal swaps
        // would also show up in the total.
        auto counting = std::make_shared<CountingRefill>(board->settings().refillLogic());
        board->settings().setRefillLogic(counting);
        std::vector<Swap> swaps = AdvancedAI::findAllAvailableSwaps(board->engine());
        ASSERT_EQ(static_cast<int>(swaps.size()), c.legalSwaps);

        // The script holds one value per swap, which is what the shuffle takes, even when the cap
        // leaves some swaps untried.
        ScriptedRandom draws(std::vector<double>(swaps.size(), 0.5));
        AdvancedAI::findAllAvailableMatches(swaps, board->engine());
        EXPECT_EQ(counting->trialSwaps, c.evaluated);
        // One unseeded draw per listed swap, none from the board's generator.
        EXPECT_EQ(draws.draws(), c.legalSwaps);
        EXPECT_EQ(board->draws(), 0);
    }
}

TEST(AdvancedAIEvaluation, RecordsTheSwapsThatFormGroups) {
    test::GameplayClockFixture clock;
    test::GemSetFixture gems;
    // Only the fire gem at (2,1) moving up makes a group: fire fire fire in the top row.
    auto board = test::EngineFixture::fromText("RRBG\nGYRP\nBPGY");
    std::vector<Swap> swaps = AdvancedAI::findAllAvailableSwaps(board->engine());
    ScriptedRandom draws(std::vector<double>(swaps.size(), 0.0));
    const auto records = AdvancedAI::findAllAvailableMatches(swaps, board->engine());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].numberOfBlocks(), 3);
    EXPECT_TRUE(records[0].isType("fire"));
    // The trial has been undone, so both gems stand in their old cells. The cell of the gem that
    // is not fire is therefore the one the fire gem would move into, here (2,0).
    const Node* moved = records[0].swap().swapPairA->type() == "fire" ? records[0].swap().swapPairB->parentNode()
                                                                       : records[0].swap().swapPairA->parentNode();
    EXPECT_EQ(test::cellText(board->settings(), moved), "(2,0)");

    // A player with a stream of its own shuffles from it alone, and finds the same.
    const int platformDraws = draws.draws();
    int own = 0;
    // The optional last argument is a source of draws that replaces the platform's for this call.
    // It is asked once per listed swap, just as the platform's source was in the first call.
    const auto again = AdvancedAI::findAllAvailableMatches(swaps, board->engine(), [&own] {
        ++own;
        return 0.0;
    });
    EXPECT_EQ(again.size(), 1u);
    EXPECT_EQ(own, static_cast<int>(swaps.size()));
    EXPECT_EQ(draws.draws(), platformDraws) << "the platform's source is left to the others";
}

struct RuleCase {
    const char* text;
    const char* type;
    double probability;
    const char* param;  // nullptr: none
};

// A missing probability counts as 1, and numbers are held between 0 and 2, so 5 becomes 2 and -1
// becomes 0. Text that is no number gives infinity, which no roll can reach. A fourth field is
// dropped, and names joined by a bar stay one param.
const RuleCase kRuleCases[] = {
    {"SPELL", "SPELL", 1, nullptr},
    {"SPELL:1.0:defensive", "SPELL", 1, "defensive"},
    {"MATCH:0.5:BIG", "MATCH", 0.5, "BIG"},
    {"MATCH:5:4", "MATCH", 2, "4"},
    {"MATCH:-1:4", "MATCH", 0, "4"},
    {"MATCH:often:4", "MATCH", std::numeric_limits<double>::infinity(), "4"},
    {"SWAP:1.0:amplifier|powerBlock:ignored", "SWAP", 1, "amplifier|powerBlock"},
};

TEST(AdvancedAIRules, ReadTypeProbabilityAndParam) {
    for (const auto& c : kRuleCases) {
        SCOPED_TRACE(c.text);
        const auto rule = AdvancedAI::parseRule(c.text);
        EXPECT_EQ(rule.type, c.type);
        EXPECT_EQ(rule.probability, c.probability);
        EXPECT_EQ(rule.param.has_value(), c.param != nullptr);
        // Both sides are tested before the param is read, so a mismatch is reported by the check
        // above instead of dereferencing an empty optional.
        if (c.param && rule.param) {
            EXPECT_EQ(*rule.param, c.param);
        }
    }
}

TEST(AdvancedAIRules, DefaultAndHardModeLists) {
    BattleManager::resetStatics();
    AdvancedAI normal(nullptr, nullptr);
    ASSERT_EQ(normal.priorities().size(), 9u);
    EXPECT_EQ(normal.priorities().front().text, "SPELL:1.0");
    EXPECT_EQ(normal.priorities().back().text, "MATCH:1.0:BIG");

    // The mode needs to be set only while the constructor runs: the flags are reset directly
    // afterwards, and the object keeps its hard settings. They win over the arguments, so delay 2,
    // variation 3 and difficulty 0 become 0.1, 0 and 3, and the one rule passed in does not lead
    // the list.
    BattleManager::MODE_AI_KOZAK = true;
    AdvancedAI hard(nullptr, nullptr, 2, 3, std::vector<std::string>{"MATCH:1.0:SMALL"}, 0);
    BattleManager::resetStatics();
    EXPECT_EQ(hard.priorities().size(), 10u);
    EXPECT_EQ(hard.priorities().front().text, "MATCH:1.0:5");
    EXPECT_EQ(hard.difficulty(), 3);
    EXPECT_EQ(hard.moveDelay(), 0.1);
    EXPECT_EQ(hard.moveDelayVariation(), 0);

    // An empty list is a choice and is kept. Only leaving the list out brings in the nine default
    // rules.
    AdvancedAI empty(nullptr, nullptr, 0.5, 1, engine::Value::array());
    EXPECT_TRUE(empty.priorities().empty());
}

struct DifficultyCase {
    int difficulty;
    double modifier;
    double delayFactor;
};

// The modifier lowers the chance that a rule is tried, and the factor stretches the delay. Both
// fall as the difficulty rises, down to no effect at 3, and anything higher, such as 7, behaves
// like 3.
const DifficultyCase kDifficultyCases[] = {
    {-1, 0.55, 1.8}, {0, 0.42, 1.5}, {1, 0.25, 1.35}, {2, 0.12, 1.2}, {3, 0, 1}, {7, 0, 1},
};

TEST(AdvancedAIDifficulty, ModifierAndDelayFactor) {
    for (const auto& c : kDifficultyCases) {
        SCOPED_TRACE(c.difficulty);
        AdvancedAI ai(nullptr, nullptr, 0.5, 1, std::nullopt, c.difficulty);
        EXPECT_EQ(ai.probabilityModifier(), c.modifier);
        EXPECT_EQ(ai.delayFactor(), c.delayFactor);
    }
}

struct DelayCase {
    const char* name;
    bool movesBattle;
    int difficulty;
    double shortest;
    double longest;
};

// The delay is (0.5 + draw * 1) times a factor. At difficulty 3 that spans 0.5 to 1.5; a battle by
// moves multiplies it by 1.1, giving 0.55 to 1.65, and difficulty 1 by 1.35, giving 0.675 to
// 2.025.
const DelayCase kDelayCases[] = {
    {"time battle", false, 3, 0.5, 1.5},
    {"moves battle", true, 3, 0.55, 1.65},
    {"difficulty 1", false, 1, 0.675, 2.025},
};

TEST(AdvancedAIDifficulty, MoveDelayBounds) {
    for (const auto& c : kDelayCases) {
        SCOPED_TRACE(c.name);
        BattleManager::resetStatics();
        // Set just around the constructor: the delays are asked for after the reset, so the AI has
        // to remember the kind of battle it was built in.
        BattleManager::MODE_MOVES_BASED = c.movesBattle;
        AdvancedAI ai(nullptr, nullptr, 0.5, 1, std::nullopt, c.difficulty);
        BattleManager::resetStatics();
        // The lowest draw must hit the shortest delay exactly. The second lies just under 1, so
        // its delay comes close to the longest but must stay below it.
        ScriptedRandom draws({0.0, 0.999999});
        EXPECT_DOUBLE_EQ(ai.nextMoveDelay(), c.shortest);
        EXPECT_LT(ai.nextMoveDelay(), c.longest);
    }
}

// ---- Deciding on a battle board ------------------------------------------------------------

// R R B G Y: the fire gem below the blue one at (2,0) completes the top row of three.
constexpr std::string_view kBoard =
    "RRBGY\n"
    "GYRPB\n"
    "BPGYR\n"
    "YGPBG\n"
    "PBYRP\n";

// Base of the decision tests. B is the computer's player and A its opponent, and the static battle
// flags are reset on both sides of a test so that no mode leaks into the next one.
class AdvancedAIDecision : public ::testing::Test {
protected:
    explicit AdvancedAIDecision(std::string_view board = kBoard) : battle(false, board) {
        BattleManager::resetStatics();
        // The drawn gems become the board's gem list, as after the initial fill.
        IEngineSettings& settings = *battle.minigame->engine()->engineSettings();
        BlockList gems;
        for (const NodePtr& cell : settings.nodesList())
            if (cell->block()) gems.push_back(cell->block());
        settings.logicManager()->resetBoard(gems);
        // Counts the swaps asked of the engine, which happens when a delay ends and not when the
        // decision is made. Tests therefore advance the clock before they read the counter.
        battle.minigame->engine()->eventDispatcher()->addEventListener(Match3LogicEvent::SWAP_BLOCKS, [this] { ++swapRequests; });
    }
    ~AdvancedAIDecision() override { BattleManager::resetStatics(); }

    std::shared_ptr<AdvancedAI> makeAI(const std::optional<std::vector<std::string>>& rules = std::nullopt,
                                       int difficulty = 3) {
        // With delay 0.5 and variation 1, a swap at the default difficulty 3 falls due within 1.5
        // s, and after exactly 0.5 s when the draw is 0.0. Difficulty 3 also leaves the rules'
        // probabilities as they are written.
        auto ai = std::make_shared<AdvancedAI>(battle.minigame->engineShared(), nullptr, 0.5, 1, rules, difficulty);
        ai->setPlayer(battle.b);
        ai->setOpponent(battle.a);
        return ai;
    }
    // A ready offensive spell of B whose ability is useful.
    SpellPtr giveReadySpell() {
        // The action is marked useful so that the SPELL rule has a reason to pick the spell.
        auto description = test::describe(R"({"typeId": "skill-zap", "behavior_list": {"Skill": {"useType": "offensive",
            "outcome": [{}], "cost": [{"type": "fire", "value": 3}]}}})");
        auto skill = std::make_shared<Skill>(description, "offensive", 1);
        skill->abilities().push_back(battle.ability(
            R"({"actions": [{"actionName": "Zap", "actionParams": {"useful": true}}]})", battle.b, "skill-zap"));
        battle.b->initActiveSkills({skill});
        return battle.b->getSpellByType("offensive");
    }
    // Tests use this number to size their scripts, since the shuffle that opens a decision takes
    // one draw per legal swap. It must be read on the board as it stands when the solution is
    // requested.
    int legalSwaps() { return static_cast<int>(AdvancedAI::findAllAvailableSwaps(*battle.minigame->engine()).size()); }
    // Searches everything logged so far, so a test that decides several times clears the log in
    // between or relies on a text having been absent before.
    bool logged(std::string_view text) const { return battle.log.anywhereContains(text); }

    AbilityBattleFixture battle;
    int swapRequests = 0;
};

TEST_F(AdvancedAIDecision, AReadySpellIsCastFirstHalfASecondLater) {
    ASSERT_TRUE(giveReadySpell()->isReady());
    auto ai = makeAI();
    // One draw per swap for the shuffle and one for the first rule's roll. With no value left for
    // a delay, the cast has to come after its own fixed half second.
    ScriptedRandom draws(std::vector<double>(legalSwaps() + 1, 0.0));
    ai->requestSolution();
    EXPECT_TRUE(logged("AI solution type: SPELL:1.0 time: "));
    EXPECT_TRUE(ai->hasPendingCall());
    // The two steps enclose the half second: nothing at 0.45 s, the cast by 0.55 s.
    battle.clocks.advance(0.45);
    EXPECT_FALSE(logged("AI castSpell"));
    battle.clocks.advance(0.1);
    EXPECT_TRUE(logged("AI castSpell"));
    EXPECT_FALSE(ai->hasPendingCall());
    EXPECT_EQ(test::callNames(battle.actions.calls()), (std::vector<std::string>{"Zap.execute"}));
    // A cast takes no delay draw.
    EXPECT_EQ(draws.draws(), legalSwaps() + 1);
}

TEST_F(AdvancedAIDecision, ItsTrialSwapsLeaveTheGemsMoveOrderAsItWas) {
    // The search runs on one device only; the latest-moved gem of any group must stay the same
    // on both.
    const auto byOrder = [this] {
        // Sorts a copy of the gem list by move order. The sort is stable, so gems with equal order
        // keep their places and the two snapshots can be compared directly.
        BlockList sorted = battle.minigame->engine()->engineSettings()->logicManager()->blockList();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const BlockPtr& a, const BlockPtr& b) { return a->order() < b->order(); });
        return sorted;
    };
    const BlockList before = byOrder();
    auto ai = makeAI();
    ai->requestSolution();
    // A planned move shows that the search really ran; without it an untouched order would mean
    // nothing.
    ASSERT_TRUE(ai->hasPendingCall());
    EXPECT_EQ(byOrder(), before);
    // Each gem is back in its cell, where it stands, and the board's mirror reads as the board.
    auto& board = *battle.minigame->engine()->engineSettings()->logicManager();
    for (const BlockPtr& gem : board.blockList()) {
        ASSERT_NE(gem->parentNode(), nullptr);
        EXPECT_EQ(gem->coordinates().x, gem->parentNode()->position().x);
        EXPECT_EQ(gem->coordinates().y, gem->parentNode()->position().y);
    }
    // The mirror exists once a search has run. It must agree with the real board after the trials
    // are undone, or the next search would start from a wrong picture.
    ASSERT_NE(board.searchMirror(), nullptr);
    EXPECT_TRUE(board.searchMirror()->matchesBoard());
}

TEST_F(AdvancedAIDecision, ASpellTheOpponentBlocksIsNeverChosen) {
    giveReadySpell();
    // The passive ability belongs to A and blocks the offensive type, while the spell of B remains
    // ready. Any refusal thus comes from the block and the turn goes to the MATCH rule.
    battle.registry().addPassiveAbility(battle.ability(R"({"block": {"type": ["offensive"]}})", battle.a, "skill-wall"), battle.a);
    auto ai = makeAI(std::vector<std::string>{"SPELL:1.0", "MATCH:1.0:BIG"});
    // Room for the shuffle, a roll for each of the two rules and the delay.
    ScriptedRandom draws(std::vector<double>(legalSwaps() + 3, 0.0));
    ai->requestSolution();
    EXPECT_TRUE(logged("AI solution type: MATCH:1.0:BIG"));
}

TEST_F(AdvancedAIDecision, ARuleThatFindsNothingPassesToTheNext) {
    auto ai = makeAI(std::vector<std::string>{"MATCH:1.0:4", "SWAP:1.0:amplifier", "MATCH:1.0:SMALL"});
    const int swaps = legalSwaps();
    // The shuffle, a roll per rule, the SWAP rule's own shuffle, the delay.
    ScriptedRandom draws(std::vector<double>(swaps + 3 + swaps + 1, 0.0));
    ai->requestSolution();
    EXPECT_FALSE(logged("AI solution type: MATCH:1.0:4"));
    EXPECT_TRUE(logged("AI solution type: MATCH:1.0:SMALL"));
    EXPECT_EQ(draws.draws(), swaps + 3 + swaps + 1);
    // The script makes the delay 0.5 s, so this step is ample, and the single request shows that
    // the rules passed over left no move of their own behind.
    battle.clocks.advance(1.6);
    EXPECT_EQ(swapRequests, 1);
    EXPECT_TRUE(logged("AI applyMove"));
}

// An amplifier beside a fire power gem at (1,1)-(2,1), a lone amplifier in the corner: the
// swap rules find a swap only when some gem carries every special they name, and take the
// same draws whether they find one or not.
class AdvancedAISwapRules : public AdvancedAIDecision {
protected:
    // The amplifiers stand at (1,1) and (4,4), too far apart to be swapped with each other, and
    // the board has just one power gem.
    AdvancedAISwapRules()
        : AdvancedAIDecision("RRBGY\n"
                             "GAFPB\n"
                             "BPGYR\n"
                             "YGPBG\n"
                             "PBYRA\n") {}
};

struct SwapRuleCase {
    const char* rule;
    bool found;
};

// The order of the names does not matter, as the first two rows show. Naming a special twice takes
// two neighbouring gems that carry it, and three names can never fit the two gems of a swap.
const SwapRuleCase kSwapRuleCases[] = {
    {"SWAP:1.0:amplifier|powerBlock", true},  {"SWAP:1.0:powerBlock|amplifier", true},
    {"SWAP:1.0:amplifier", true},             {"SWAP:1.0:amplifier|amplifier", false},
    {"SWAP:1.0:powerBlock|powerBlock", false}, {"SWAP:1.0:amplifier|ULTI", false},
    {"SWAP:1.0:ULTI", false},                 {"SWAP:1.0:amplifier|powerBlock|amplifier", false},
};

TEST_F(AdvancedAISwapRules, FindASwapOnlyWhenItsGemsCarryTheNamedSpecials) {
    const int swaps = legalSwaps();
    for (const SwapRuleCase& c : kSwapRuleCases) {
        SCOPED_TRACE(c.rule);
        auto ai = makeAI(std::vector<std::string>{c.rule});
        // Far longer than a decision needs, so the script cannot run out; the exact use is checked
        // through the count below.
        ScriptedRandom draws(std::vector<double>(1000, 0.0));
        ai->requestSolution();
        // The trailing \" time: \" ends the rule's text, so that a shorter rule is not taken for a
        // longer one beginning with the same words.
        EXPECT_EQ(logged(std::string("AI solution type: ") + c.rule + " time: "), c.found);
        // The shuffle, the rule's roll, its own shuffle, the delay; the fallback's pick when
        // the rule found nothing.
        EXPECT_EQ(draws.draws(), 2 * swaps + 2 + (c.found ? 0 : 1));
        ai->clean();
        battle.log.clear();
    }
}

// A special given to one gem in the battle: the gem's record becomes its own, while the other
// gems of its type still share theirs, which carries nothing.
TEST_F(AdvancedAISwapRules, ASpecialGivenToOneGemOfATypeIsSeenOnThatGemAlone) {
    // The fire gem above the amplifier.
    const GridHelper& grid = battle.minigame->engine()->engineSettings()->gridHelper();
    // The grid is indexed by column and then row, so [1][0] is the cell (1,0).
    const BlockPtr gem = grid.grid()[1][0]->block();
    ASSERT_TRUE(gem);
    // The neighbour at (0,0) has the same type, which is what makes the test meaningful: a change
    // to a shared record would show on that gem too.
    ASSERT_EQ(gem->type(), grid.grid()[0][0]->block()->type());
    // Were the record shared, the fire gems at (0,0) and (1,0) would both carry ULTI and the rule
    // ULTI|ULTI would find their swap. It must find none.
    gem->setPropertyParam(Swap::SWAP_ACTION, engine::Value("ULTI"));
    const SwapRuleCase cases[] = {
        {"SWAP:1.0:amplifier|ULTI", true},
        {"SWAP:1.0:ULTI", true},
        {"SWAP:1.0:ULTI|ULTI", false},
    };
    for (const SwapRuleCase& c : cases) {
        SCOPED_TRACE(c.rule);
        auto ai = makeAI(std::vector<std::string>{c.rule});
        ScriptedRandom draws(std::vector<double>(1000, 0.0));
        ai->requestSolution();
        EXPECT_EQ(logged(std::string("AI solution type: ") + c.rule + " time: "), c.found);
        ai->clean();
        battle.log.clear();
    }
}

struct ProbabilityCase {
    const char* name;
    const char* rule;
    int difficulty;
    double roll;
    bool tried;
};

// A rule is tried when its roll is below its lowered probability. At difficulty 1 a sure rule
// drops to 1 - 0.25 = 0.75 and a roll of 0.8 misses it. At difficulty -1, 2 - 0.55 = 1.45 is still
// above every roll, and infinity stays infinite.
const ProbabilityCase kProbabilityCases[] = {
    {"half chance, roll below", "MATCH:0.5:BIG", 3, 0.4, true},
    {"half chance, roll above", "MATCH:0.5:BIG", 3, 0.6, false},
    {"probability 2 even below difficulty 0", "MATCH:2:BIG", -1, 0.99, true},
    {"probability 0", "MATCH:0:BIG", 3, 0.01, false},
    {"probability in letters", "MATCH:always:BIG", -1, 0.99, true},
    {"difficulty 1 lowers a sure rule", "MATCH:1.0:BIG", 1, 0.8, false},
};

TEST_F(AdvancedAIDecision, RuleProbabilityUnderTheDifficultyModifier) {
    for (const auto& c : kProbabilityCases) {
        SCOPED_TRACE(c.name);
        battle.log.clear();
        auto ai = makeAI(std::vector<std::string>{c.rule}, c.difficulty);
        std::vector<double> rolls(legalSwaps(), 0.0);
        // The position decides who receives the value: the shuffle uses up one draw per swap
        // first, so the next one is the rule's roll.
        rolls.push_back(c.roll);
        rolls.insert(rolls.end(), 2, 0.0);  // the fallback's pick and the delay
        ScriptedRandom draws(rolls);
        ai->requestSolution();
        EXPECT_EQ(logged(std::string("AI solution type: ") + c.rule), c.tried);
        // With a single rule, a failed roll leads straight to the fallback, so exactly one of the
        // two texts is expected.
        EXPECT_EQ(logged("AI solution type: ANY"), !c.tried);
        ai->clean();
    }
}

TEST_F(AdvancedAIDecision, OneDecisionAtATimeAndDisableDropsIt) {
    auto ai = makeAI();
    ScriptedRandom draws(std::vector<double>(1000, 0.0));
    ai->requestSolution();
    // A second request while a move is pending must return before the shuffle, and the unchanged
    // number of draws proves it.
    const int taken = draws.draws();
    ai->requestSolution();
    EXPECT_EQ(draws.draws(), taken) << "a pending decision is not decided again";
    battle.clocks.advance(2);
    EXPECT_EQ(swapRequests, 1);

    ai->requestSolution();
    // Disabling has to cancel the planned move itself; otherwise it would still arrive when the
    // clock moves on, and the counter would read 2.
    ai->disable();
    battle.clocks.advance(2);
    EXPECT_EQ(swapRequests, 1);
    EXPECT_FALSE(ai->hasPendingCall());
}

// Playing a device's user, the computer makes no move while a cell is being chosen, as a finger
// under the pointer cannot; and a move planned before a choice or a busy board came up is dropped
// (the settle after asks again): landing under the pointer or in a cascade, it would be replayed
// by the peer at another point of the board's progress.
TEST_F(AdvancedAIDecision, NoMoveWhileACellIsBeingChosenAndAStaleMoveIsDropped) {
    auto ai = makeAI();
    ScriptedRandom draws(std::vector<double>(1000, 0.0));
    auto pointer = std::make_shared<NodePointer>(battle.minigame.get(), battle.minigame->container());
    // Triggering the pointer opens a choice for the local user, which counts as awaited until the
    // pointer is cleaned.
    pointer->trigger([] {});
    ASSERT_EQ(NodePointer::choicesAwaited(), 1) << "the local user is asked to choose";
    ai->requestSolution();
    EXPECT_FALSE(ai->hasPendingCall());
    pointer->clean();
    EXPECT_EQ(NodePointer::choicesAwaited(), 0);

    ai->requestSolution();
    ASSERT_TRUE(ai->hasPendingCall());
    // Here the selection starts after the move was planned, so the check made at the request
    // cannot catch it. The state has to be looked at again when the delay ends.
    ++NodePointer::inProgress();
    battle.clocks.advance(2);
    EXPECT_EQ(swapRequests, 0) << "planned before the selection began";
    EXPECT_FALSE(ai->hasPendingCall());
    NodePointer::resetInProgress();
    // Dropping a stale move must not block later ones: once the selection is over, a new request
    // plans and makes a swap.
    ai->requestSolution();
    battle.clocks.advance(2);
    EXPECT_EQ(swapRequests, 1);
}

// The computer proposes only swaps the engine takes. Its search once ignored what the engine
// refuses (an unselectable gem, a locked cell of the moving gem), and it proposed the same refused
// swap at every settle of its turns.
struct UntakenGemCase {
    const char* name;
    void (*make)(IBlock& gem);
    void (*undo)(IBlock& gem);
};
const UntakenGemCase kUntakenGems[] = {
    {"frozen by the coach", [](IBlock& gem) { gem.freeze(); }, [](IBlock& gem) { gem.unfreeze(); }},
    {"frozen, then unselected by a swap",
     [](IBlock& gem) {
         // Unselecting must not lift the freeze; only unfreeze makes the gem movable again.
         gem.freeze();
         gem.unSelect();
     },
     [](IBlock& gem) { gem.unfreeze(); }},
    {"in a locked cell", [](IBlock& gem) { gem.parentNode()->setLocked(true); },
     [](IBlock& gem) { gem.parentNode()->setLocked(false); }},
};

TEST_F(AdvancedAIDecision, NoCandidateSwapHoldsAGemTheEngineRefuses) {
    const BlockPtr gem = battle.minigame->engine()->engineSettings()->nodesList()[12]->block();
    ASSERT_TRUE(gem);
    // Counts the candidates that hold the gem on either side, since it may be the first or the
    // second of a pair.
    const auto swapsOfTheGem = [&] {
        int count = 0;
        for (const Swap& swap : AdvancedAI::findAllAvailableSwaps(*battle.minigame->engine()))
            count += swap.swapPairA == gem || swap.swapPairB == gem;
        return count;
    };
    const int free = swapsOfTheGem();
    // The gem must have swaps to begin with, or finding none of them later would prove nothing.
    ASSERT_GT(free, 0);
    for (const auto& c : kUntakenGems) {
        SCOPED_TRACE(c.name);
        c.make(*gem);
        EXPECT_FALSE(Match3Engine::swappable(*gem));
        EXPECT_EQ(swapsOfTheGem(), 0);
        c.undo(*gem);
        // The full number returns after the undo, so a refusal is read from the gem's present
        // state and leaves nothing behind.
        EXPECT_EQ(swapsOfTheGem(), free);
    }
}

// A swap that the engine would no longer take when its delay ends (the coach froze a gem of it
// meanwhile) is not made, and not proposed again in the turn, even once it could be taken; the
// turn's end forgets it.
TEST_F(AdvancedAIDecision, ASwapNoLongerTakenIsNotMadeNorProposedAgainInTheTurn) {
    IEngineSettings& settings = *battle.minigame->engine()->engineSettings();
    // Takes the first legal swap that lines up a group; the listed swaps include many that form
    // none.
    std::optional<Swap> only;
    for (const Swap& swap : AdvancedAI::findAllAvailableSwaps(*battle.minigame->engine()))
        if (!only && !settings.refillLogic()->getGroupsAfterSwap(swap.swapPairA, swap.swapPairB).empty()) only = swap;
    ASSERT_TRUE(only) << "the board has no move";
    // Every other gem frozen: the one swap that lines up a group is the computer's only choice.
    for (const NodePtr& cell : settings.nodesList())
        if (cell->block() && cell->block() != only->swapPairA && cell->block() != only->swapPairB) cell->block()->freeze();
    // Confirms the setup: with a single legal swap left, no other move can stand in for the
    // refused one and hide a mistake.
    ASSERT_EQ(legalSwaps(), 1);
    ScriptedRandom draws(std::vector<double>(1000, 0.0));
    auto ai = makeAI(std::vector<std::string>{"MATCH:1.0:BIG"});
    ai->requestSolution();
    ASSERT_TRUE(ai->hasPendingCall());
    // Freezes one of the two gems between planning and the end of the delay, so the swap was legal
    // when chosen and is not when due.
    only->swapPairA->freeze();
    battle.clocks.advance(2);
    EXPECT_EQ(swapRequests, 0);
    EXPECT_TRUE(logged("AI swap no longer taken"));
    EXPECT_FALSE(ai->hasPendingCall()) << "nothing else to propose";

    // The gem can move again, so only the AI's memory of the refusal keeps the swap from being
    // proposed.
    only->swapPairA->unfreeze();
    ai->requestSolution();
    battle.clocks.advance(2);
    EXPECT_EQ(swapRequests, 0) << "the refused swap was proposed again in the same turn";

    // Disabling plays the part of the turn's end: it clears that memory, and the same swap is then
    // made.
    ai->disable();
    ai->requestSolution();
    battle.clocks.advance(2);
    EXPECT_EQ(swapRequests, 1);
}

TEST_F(AdvancedAIDecision, AnEmptyListGoesStraightToTheFallback) {
    auto ai = makeAI(std::vector<std::string>{});
    // The shuffle, the fallback's pick and the delay. With no rules there is no roll.
    ScriptedRandom draws(std::vector<double>(legalSwaps() + 2, 0.0));
    ai->requestSolution();
    EXPECT_TRUE(logged("AI solution type: ANY"));
    EXPECT_TRUE(ai->hasPendingCall());
}

TEST_F(AdvancedAIDecision, UnderANegativeBoardEffectItSometimesMisses) {
    battle.registry().addPassiveAbility(
        battle.ability(R"({"effectStyle": {"effectType": "negative", "effectTarget": "board"}})", battle.b, "skill-fog"),
        battle.b);
    auto ai = makeAI();
    // The AI was built with difficulty 3, but the effect brings it down to 1 while it lasts, and
    // the delay factor follows: 1.35 in place of 1.
    EXPECT_EQ(ai->effectiveDifficulty(), 1);
    EXPECT_EQ(ai->delayFactor(), 1.35);
    const int swaps = legalSwaps();
    // The shuffle, the miss roll (below 0.1), the second shuffle, the delay.
    std::vector<double> rolls(swaps, 0.0);
    rolls.push_back(0.05);
    rolls.insert(rolls.end(), swaps + 1, 0.0);
    ScriptedRandom draws(rolls);
    ai->requestSolution();
    EXPECT_TRUE(logged("AI miss match."));
    EXPECT_EQ(draws.draws(), 2 * swaps + 2);
    // A miss still ends in a swap, only not one chosen as a match. Its delay is 0.5 * 1.35 = 0.675
    // s, well inside this step.
    battle.clocks.advance(3);
    EXPECT_EQ(swapRequests, 1);
}

TEST_F(AdvancedAIDecision, NeededManaPicksTheMatchThatChargesTheSpells) {
    // B needs fire only: of the two matches, the fire one pays.
    auto description = test::describe(R"({"typeId": "skill-burn", "behavior_list": {"Skill": {"useType": "offensive",
        "outcome": [{}], "cost": [{"type": "fire", "value": 9}]}}})");
    auto skill = std::make_shared<Skill>(description, "offensive", 0);
    battle.b->initActiveSkills({skill});
    std::vector<Swap> swaps = AdvancedAI::findAllAvailableSwaps(*battle.minigame->engine());
    ScriptedRandom draws(std::vector<double>(swaps.size(), 0.0));
    const auto records = AdvancedAI::findAllAvailableMatches(swaps, *battle.minigame->engine());
    // The result is a pointer that is null when no match helps, so it is asserted before it is
    // read, and the records are kept alive beside it.
    const SwapToMatch* best = AdvancedAI::findNeededMana(records, *battle.b);
    ASSERT_NE(best, nullptr);
    EXPECT_TRUE(best->isType("fire"));
    // A has no spell that needs anything.
    EXPECT_EQ(AdvancedAI::findNeededMana(records, *battle.a), nullptr);
}

TEST_F(AdvancedAIDecision, AHealingPotionWaitsUntilTheHealthIsDown) {
    constexpr const char* kPotion = R"({"typeId": "potion-mend", "behavior_list": {"Potion": {"outcomeData":
        [{"actions": [{"actionName": "ACTION_HEAL", "actionParams": {"value": 20}}]}]}}})";
    test::StoreFixture store(std::string("[") + kPotion + "]");
    auto potion = std::make_shared<Skill>(test::describe(kPotion), "potion", 0);
    // The ability calls itself useful in both halves of the test, so the health alone decides
    // whether the potion is taken.
    potion->abilities().push_back(battle.ability(
        R"({"actions": [{"actionName": "Heal", "actionParams": {"useful": true}}]})", battle.b, "potion-mend", "potion"));
    battle.b->initActiveSkills({potion});
    ASSERT_TRUE(battle.b->getSpellByType("potion")->isReady());
    const auto rules = std::vector<std::string>{"SPELL:1.0", "MATCH:1.0:BIG"};
    const int swaps = legalSwaps();
    {
        auto ai = makeAI(rules);
        ScriptedRandom draws(std::vector<double>(swaps + 3, 0.0));
        ai->requestSolution();
        EXPECT_TRUE(logged("AI solution type: MATCH:1.0:BIG"));
        // This absence also serves the second half: the log is not cleared, so the SPELL line
        // found there can only come from the later decision.
        EXPECT_FALSE(logged("AI solution type: SPELL:1.0"));
        ai->clean();
    }
    battle.b->forceHealth(75);
    auto ai = makeAI(rules);
    ScriptedRandom draws(std::vector<double>(swaps + 3, 0.0));
    ai->requestSolution();
    EXPECT_TRUE(logged("AI solution type: SPELL:1.0"));
    battle.clocks.advance(0.6);
    EXPECT_EQ(test::callNames(battle.actions.calls()), (std::vector<std::string>{"Heal.execute"}));
}

}  // namespace
}  // namespace vortalis
