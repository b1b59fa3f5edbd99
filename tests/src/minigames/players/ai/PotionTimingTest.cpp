/*
 * Runs one table of potion cases through PotionTiming::helpsNow and checks whether drinking would
 * help at that moment. Each row pairs a potion's outcome data with the drinker's health, the
 * charges of the drinker's spells and the state of the turn. The loop at the end turns a row into
 * a fresh battle, sets health and spells on player a, and only then asks for the decision. A new
 * rule needs just a new row, as long as the fixture can express its state.
 */
#include "minigames/players/ai/PotionTiming.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "minigames/common/abilities/Skill.h"
#include "minigames/players/Player.h"
#include "tests/support/AbilityBattleFixture.h"
#include "tests/support/DescriptionTesting.h"

namespace vortalis {
namespace {

// NaN makes every ordered comparison false, so a plain "time left below a limit" test answers no
// for an unknown time. It is also unequal to itself, so it has to be detected with std::isnan and
// not with ==.
constexpr double UNKNOWN_TIME = std::numeric_limits<double>::quiet_NaN();

// The first field says whether the turn is counted in moves. Each helper fills the measure that
// does not apply with its unknown value: NaN for time, -1 for moves. A row may also pass -1 here
// to get a move turn whose count is unknown.
PotionTiming::Turn movesTurn(int movesLeft) { return {true, movesLeft, UNKNOWN_TIME}; }
PotionTiming::Turn timedTurn(double timeLeft) { return {false, -1, timeLeft}; }

// The drinker: health out of 100 and one spell per pre-charged fraction (one fire bar of 10).
struct PotionCase {
    const char* name;
    const char* potion;  // the potion's outcome data
    double health;
    // Fractions of a full bar, not mana: 0.8 of the cost of 10 stands for 8. An empty list means a
    // drinker without spells.
    std::vector<double> spellCharges;
    PotionTiming::Turn turn;
    bool drinks;
};

constexpr const char* kHeal20 = R"([{"actions": [{"actionName": "ACTION_HEAL", "actionParams": {"value": 20}}]}])";
constexpr const char* kHeal80 = R"([{"actions": [{"actionName": "ACTION_HEAL", "actionParams": {"value": 80}}]}])";
constexpr const char* kHealShare = R"([{"actions": [{"actionName": "ACTION_HEAL", "actionParams": {"percentOfMax": 15}}]}])";
constexpr const char* kQuarter =
    R"([{"actions": [{"actionName": "ACTION_CHARGE_SPELL_WITH_MANA", "actionParams": {"percentOfMax": 25}}]}])";
constexpr const char* kHourglass =
    R"([{"actions": [{"actionName": "ACTION_ADD_TURN_TIME", "actionParams": {"timeValue": 8, "turnValue": 1}}]}])";
// Has no timeValue, unlike the potion above, so in a timed turn it has nothing to add even with 2
// s left.
constexpr const char* kOnlyMoves =
    R"([{"actions": [{"actionName": "ACTION_ADD_TURN_TIME", "actionParams": {"turnValue": 1}}]}])";
constexpr const char* kShield =
    R"([{"actions": [{"actionName": "ACTION_INCREASE_SHIELD", "actionParams": {"value": 10}}]}])";
// At full health the heal alone would be refused, so a yes for this potion can only come from the
// shield part.
constexpr const char* kHealAndShield = R"([{"actions": [{"actionName": "ACTION_HEAL", "actionParams": {"value": 20}},
    {"actionName": "ACTION_INCREASE_SHIELD", "actionParams": {"value": 10}}]}])";

// The limits sit between neighbouring rows. A heal of 20 fits at health 80 (20 missing) but not at
// 90 (10 missing); 15 percent of 100 fits at 85 but not at 88. The heal of 80 never fits whole
// here, yet is drunk at 30 and refused at 50. A quarter charge lifts 0.7 to 0.95, still short, and
// 0.8 to 1.05, which is ready. For time, 5 - 1e-12 must count as 5 while 5 - 1/30, about 4.967,
// must count as less, so any tolerance has to lie between those two gaps.
const PotionCase kPotionCases[] = {
    {"a heal at full health is wasted", kHeal20, 100, {}, movesTurn(2), false},
    {"a heal that would be partly wasted waits", kHeal20, 90, {}, movesTurn(2), false},
    {"a heal the missing health takes whole", kHeal20, 80, {}, movesTurn(2), true},
    {"a big heal waits while the health is fair", kHeal80, 50, {}, movesTurn(2), false},
    {"a big heal at low health, even if part is lost", kHeal80, 30, {}, movesTurn(2), true},
    {"a heal by share of the maximum, partly wasted", kHealShare, 88, {}, movesTurn(2), false},
    {"a heal by share of the maximum, taken whole", kHealShare, 85, {}, movesTurn(2), true},
    {"a charge with no spell to fill", kQuarter, 100, {}, movesTurn(2), false},
    {"a charge that leaves every spell short", kQuarter, 100, {0.5, 0.7}, movesTurn(2), false},
    {"a charge that readies a spell", kQuarter, 100, {0.5, 0.8}, movesTurn(2), true},
    {"a charge whose only spell is ready already", kQuarter, 100, {1}, movesTurn(2), false},
    {"added moves with a move to spare", kHourglass, 100, {}, movesTurn(2), false},
    {"added moves on the last move", kHourglass, 100, {}, movesTurn(1), true},
    {"added moves when the moves left are unknown", kHourglass, 100, {}, movesTurn(-1), false},
    {"added time early in a timed turn", kHourglass, 100, {}, timedTurn(12), false},
    {"added time as a timed turn runs low", kHourglass, 100, {}, timedTurn(4), true},
    // The time left is counted from clock readings: 5 s read a hair above on one device and a
    // hair below on the other must decide alike.
    {"added time at five seconds left, counted a hair above", kHourglass, 100, {}, timedTurn(5 + 1e-12), false},
    {"added time at five seconds left, counted a hair below", kHourglass, 100, {}, timedTurn(5 - 1e-12), false},
    {"added time a frame past five seconds left", kHourglass, 100, {}, timedTurn(5 - 1.0 / 30), true},
    {"added time when the time left is unknown", kHourglass, 100, {}, timedTurn(UNKNOWN_TIME), false},
    {"moves alone do nothing in a timed turn", kOnlyMoves, 100, {}, timedTurn(2), false},
    {"a potion of another kind is drunk when ready", kShield, 100, {}, movesTurn(2), true},
    {"a mixed potion helps through the part it cannot judge", kHealAndShield, 100, {}, movesTurn(2), true},
};

TEST(PotionTiming, DrinksOnlyWhatHelpsNow) {
    for (const auto& c : kPotionCases) {
        SCOPED_TRACE(c.name);
        // Built anew for every row, so health and spells set for one case cannot leak into the
        // next.
        test::AbilityBattleFixture battle(true);
        battle.a->forceHealth(c.health);
        std::vector<std::shared_ptr<Skill>> skills;
        for (std::size_t index = 0; index < c.spellCharges.size(); ++index) {
            // The index keeps the ids distinct, so a row with two charges gives skill-fire-0 and
            // skill-fire-1 and not the same spell twice.
            const std::string typeId = "skill-fire-" + std::to_string(index);
            auto description = test::describe(R"({"typeId": ")" + typeId +
                                              R"(", "behavior_list": {"Skill": {"useType": "offensive",
                "outcome": [{}], "cost": [{"type": "fire", "value": 10}]}}})");
            skills.push_back(std::make_shared<Skill>(description, "offensive", c.spellCharges[index]));
        }
        battle.a->initActiveSkills(skills);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the trace
        // above names the row that failed.
        EXPECT_EQ(PotionTiming::helpsNow(test::json(c.potion), *battle.a, c.turn), c.drinks);
    }
}

}  // namespace
}  // namespace vortalis
