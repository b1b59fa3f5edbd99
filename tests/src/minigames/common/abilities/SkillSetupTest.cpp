/*
 * Checks which skills a player gets from a list of references and which of their outcome entries
 * survive the battle's game mode. A store fixture supplies the descriptions, a scoped factory
 * supplies recording actions, and the tests read the action names back to see which entries became
 * abilities. One call builds either the usable skills with their potions or the passive skills
 * with their aura, depending on its first argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/common/abilities/Skill.h"
#include "minigames/common/abilities/SkillSetup.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ResourceStoreFixture.h"
#include "tests/support/SkillActionTesting.h"

namespace vortalis {
namespace {

// The gameMode words run opposite to the battles they serve: an entry marked "time" is used in a
// moves-limited battle and one marked "moves" in a timed one. The action names therefore tell the
// battle in which the entry is expected, not its mark.
constexpr std::string_view DESCRIPTIONS = R"([
  {"typeId": "skill-bolt", "behavior_list": {"Skill": {"useType": "offensive", "cost": [{"type": "fire", "value": 6}],
    "outcome": [{"actions": [{"actionName": "Any"}]},
                {"gameMode": "time", "actions": [{"actionName": "InMovesBattles"}]},
                {"gameMode": "moves", "actions": [{"actionName": "InTimeBattles"}]},
                {"gameMode": "ANY", "actions": [{"actionName": "Both"}]}]}}},
  {"typeId": "skill-calm", "behavior_list": {"Skill": {"useType": "passive", "outcome": [{}, {"gameMode": "moves"}]}}},
  {"typeId": "skill-rage", "behavior_list": {"Skill": {"useType": "rage", "outcome": [{}]}}},
  {"typeId": "aura-frost", "behavior_list": {"Aura": {"outcomeData": [{}, {}]}}},
  {"typeId": "potion-heal", "behavior_list": {"Potion": {"outcomeData": [{"gameMode": "moves"}, {"gameMode": "time"}]}}}
])";

// Flattens the action names in ability order, so one comparison checks both which entries were
// kept and their order. The cast is unchecked and relies on the actions having been made by the
// fixture's recording factory.
std::vector<std::string> abilityActions(const Skill& skill) {
    std::vector<std::string> names;
    for (const auto& ability : skill.abilities())
        for (const auto& action : ability->actions())
            names.push_back(std::static_pointer_cast<test::RecordedSkillAction>(action)->name);
    return names;
}

// Members are built in the order declared, so the log capture and the action factory are in place
// before the store is built, and they outlive it at the end.
class SkillSetupTest : public ::testing::Test {
protected:
    test::LogCapture log;
    test::ScopedSkillActionFactory actions;
    test::StoreFixture store{DESCRIPTIONS};
};

TEST_F(SkillSetupTest, EntriesFollowTheBattlesGameModeButPotionsTakeThemAll) {
    // Five references yield two skills: the passive skill and the one with use type "rage" are
    // left out here, and the potion names "none" and "" stand for empty slots.
    auto moves = SkillSetup::createSkillsForPlayer(true, {"skill-bolt:0.5", "skill-calm", "skill-rage"}, nullptr, true, "",
                                                   {"potion-heal", "none", ""});
    ASSERT_EQ(moves.size(), 2u) << "the bolt, then the potion";
    EXPECT_EQ(moves[0]->useType(), "offensive");
    EXPECT_EQ(moves[0]->preCharged(), 0.5);
    EXPECT_EQ(abilityActions(*moves[0]), (std::vector<std::string>{"Any", "InMovesBattles", "Both"}))
        << "a moves-limited battle asks for \"time\"";
    EXPECT_EQ(moves[1]->useType(), "potion");
    // The potion's entries are marked for different modes, yet both are kept, because the mode
    // filter is not applied to potions.
    EXPECT_EQ(moves[1]->abilities().size(), 2u);
    EXPECT_EQ(moves[1]->abilities()[0]->abilityUseType(), "potion");

    auto time = SkillSetup::createSkillsForPlayer(true, {"skill-bolt"}, nullptr, false);
    EXPECT_EQ(abilityActions(*time[0]), (std::vector<std::string>{"Any", "InTimeBattles", "Both"}));
}

TEST_F(SkillSetupTest, PassiveSkillsThenTheAura) {
    // With false as the first argument the offensive skill is left out. The unknown reference is
    // logged and skipped without stopping the rest, so the aura still follows the one passive
    // skill.
    auto passives = SkillSetup::createSkillsForPlayer(false, {"skill-bolt", "skill-calm", "skill-nothing"}, nullptr, true,
                                                      "aura-frost");
    ASSERT_EQ(passives.size(), 2u);
    EXPECT_EQ(passives[0]->typeId(), "skill-calm");
    EXPECT_EQ(passives[0]->abilities().size(), 1u) << "its second entry is for time battles";
    EXPECT_EQ(passives[0]->abilities()[0]->abilityUseType(), "passive");
    EXPECT_EQ(passives[1]->useType(), "aura");
    EXPECT_EQ(passives[1]->abilities().size(), 2u);
    EXPECT_EQ(passives[1]->abilities()[1]->abilityUseType(), "aura");
    EXPECT_TRUE(log.anywhereContains("Missing Skill Description: skill-nothing"));
}

}  // namespace
}  // namespace vortalis
