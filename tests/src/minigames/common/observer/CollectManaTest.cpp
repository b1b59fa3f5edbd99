/*
 * Follows mana from destroyed gems into the spells of player a. The fixture sets up a battle in
 * which that player owns spells costing 20 mana; the tests hand loose gems with mana records to
 * CollectMana, step the clock past the destroy delay and read the bars. A group's sum is split
 * evenly over the spells that take it, and a match adds a factor of 1.15 when the game config has
 * a battle type.
 */
#include <gtest/gtest.h>

#include "minigames/common/observer/GemEffectObservers.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/players/spells/Spell.h"
#include "tests/support/BattleFixture.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::BattleOptions;

// The first two skills both cost fire, so they compete for the same mana, while the third takes
// any type. A bar is full at 20.
constexpr std::string_view SKILLS = R"([
  {"typeId": "skill-flame", "behavior_list": {"Skill": {"useType": "offensive", "cost": [{"type": "fire", "value": 20}],
    "outcome": [{"actions": [{"actionName": "Bolt"}]}]}}},
  {"typeId": "skill-blaze", "behavior_list": {"Skill": {"useType": "offensive", "cost": [{"type": "fire", "value": 20}],
    "outcome": [{"actions": [{"actionName": "Bolt"}]}]}}},
  {"typeId": "skill-any", "behavior_list": {"Skill": {"useType": "offensive", "cost": [{"type": "ANY", "value": 20}],
    "outcome": [{"actions": [{"actionName": "Bolt"}]}]}}}
])";

BattleOptions options(std::vector<std::string> skills) {
    BattleOptions o;
    // No two neighbours share a symbol, so the starting board holds no match.
    o.board = "BGRYP\nGRYPB\nRYPBG\nYPBGR\nPBGRY";
    o.descriptions = std::string(SKILLS);
    o.skillsA = std::move(skills);
    return o;
}

class CollectManaTest : public ::testing::Test {
protected:
    // The order of the skills is the index that bar() takes: 0 is skill-flame and 1 is skill-blaze
    // by default. With a single skill there is no bar(1).
    explicit CollectManaTest(std::vector<std::string> skills = {"skill-flame", "skill-blaze"})
        : battle(options(std::move(skills))) {
        battle.players().setFirstAndSecondPlayer(battle.a, battle.b);
        // The match factor depends on this entry; with an empty config the share stays at its
        // plain value.
        battle.a->setGameconfig(engine::Value::object({{"battleType", engine::Value(1.0)}}));
        mana = std::make_shared<CollectMana>(battle.minigame.get());
    }
    // A fire gem paying the given mana records.
    BlockPtr gem(engine::Value addMana) {
        BlockPtr made = battle.settings().blockFactory()->generateBlock("block-fire");
        made->addProperty(BlockProperties::ADD_MANA);
        made->setPropertyParam(BlockProperties::ADD_MANA, std::move(addMana));
        return made;
    }
    static engine::Value record(double value, std::string type) {
        return engine::Value::object({{"value", engine::Value(value)}, {"type", engine::Value(std::move(type))}});
    }
    BlockList threeFire() { return {gem(record(3, "fire")), gem(record(3, "fire")), gem(record(3, "fire"))}; }
    // Each skill above has one cost entry, so its first mana bar is the one to read.
    double bar(std::size_t spell) const { return battle.a->spells()[spell]->mana()[0].currentValue(); }

    // Declared before mana, which is built from a raw pointer to this battle's minigame and so has
    // to go first.
    BattleFixture battle;
    std::shared_ptr<CollectMana> mana;
};

TEST_F(CollectManaTest, EveryTargetReceivesTheSameShareWithTheMatchFactor) {
    mana->beforeGroupDestroy(threeFire(), true);
    EXPECT_EQ(bar(0), 0) << "the charge waits for the destroy delay on the gameplay clock";
    battle.advance(0.1);
    // Three gems of 3 make 9, halved over two spells 4.5, times 1.15 gives 5.175.
    EXPECT_NEAR(bar(0), 5.175, 1e-9);
    EXPECT_NEAR(bar(1), 5.175, 1e-9);
}

TEST_F(CollectManaTest, TheInstalledFactorysChargeFliesTheManaAfterTheDelay) {
    // Has to be on before the group is handed over, as the charges are made then and merely
    // executed after the delay.
    battle.actions->recordManaCharges = true;
    mana->beforeGroupDestroy(threeFire(), true);
    ASSERT_EQ(battle.actions->manaCharges.size(), 2u);
    for (const auto& charge : battle.actions->manaCharges) {
        EXPECT_EQ(charge.type, "fire");
        EXPECT_NEAR(charge.amount, 5.175, 1e-9);
        EXPECT_EQ(charge.bonus, 0) << "no modifier changed the share";
        EXPECT_EQ(charge.sources, 0u) << "no effects layer to fly in";
    }
    auto executed = [&] {
        int count = 0;
        for (const auto& call : battle.actions.calls()) count += call.action == "manaCharge" && call.call == "execute";
        return count;
    };
    EXPECT_EQ(executed(), 0);
    battle.advance(0.1);
    EXPECT_EQ(executed(), 2);
    EXPECT_EQ(bar(0), 0) << "the charge action charges, not the observer";
}

TEST_F(CollectManaTest, FullSpellCountsButReceivesNothing) {
    // Fills the first spell to its cost. The 9 mana are still split in two, so the other spell
    // gets 5.175 and not the whole 10.35.
    battle.a->spells()[0]->charge("fire", 20);
    mana->beforeGroupDestroy(threeFire(), true);
    battle.advance(0.1);
    EXPECT_NEAR(bar(0), 20, 1e-9);
    EXPECT_NEAR(bar(1), 4.5 * 1.15, 1e-9) << "the full spell's half is lost";
}

TEST_F(CollectManaTest, NoFactorOutsideMatchesOrWithoutBattleType) {
    mana->beforeGroupDestroy(threeFire(), false);
    battle.advance(0.1);
    EXPECT_NEAR(bar(0), 4.5, 1e-9);
    battle.a->setGameconfig(engine::Value::object());
    mana->beforeGroupDestroy(threeFire(), true);
    battle.advance(0.1);
    // The bars keep the first 4.5 and gain another 4.5: this group counts as a match, but the
    // config no longer has a battle type.
    EXPECT_NEAR(bar(1), 9, 1e-9);
}

TEST_F(CollectManaTest, AmountsAreWholeAndMultipliersAddUp) {
    BlockList group = {gem(record(2.9, "fire")), gem(record(-2, "fire")), gem(record(4, "fire"))};
    // 2 - 2 + 4 = 4, times (2 + 3) = 20; a fractional multiplier counts as 0.
    group[0]->addProperty(BlockProperties::MULTI_MANA);
    group[0]->setPropertyParam(BlockProperties::MULTI_MANA, engine::Value(2.0));
    group[1]->addProperty(BlockProperties::MULTI_MANA);
    group[1]->setPropertyParam(BlockProperties::MULTI_MANA, engine::Value(3.0));
    group[2]->addProperty(BlockProperties::MULTI_MANA);
    group[2]->setPropertyParam(BlockProperties::MULTI_MANA, engine::Value(1.5));
    mana->beforeGroupDestroy(group, false);
    battle.advance(0.1);
    // Half of the 20 for each spell. The multiplier applies to the group's sum; taken gem by gem
    // it would give 2 * 2 - 2 * 3 + 4 * 0 = -2.
    EXPECT_NEAR(bar(0), 10, 1e-9);
    EXPECT_NEAR(bar(1), 10, 1e-9);
}

class CollectManaAnyTest : public CollectManaTest {
protected:
    CollectManaAnyTest() : CollectManaTest({"skill-any"}) {}
};

TEST_F(CollectManaAnyTest, UntypedManaChargesOnlyBesideATypedOne) {
    mana->beforeGroupDestroy({gem(record(3, "none"))}, false);
    battle.advance(0.1);
    EXPECT_EQ(bar(0), 0) << "mana of no type alone charges nothing";
    mana->beforeGroupDestroy({gem(engine::Value::array({record(3, "none"), record(2, "fire")}))}, false);
    battle.advance(0.1);
    // The single spell shares with no other, so it gets 3 + 2 = 5, all from the second group.
    EXPECT_NEAR(bar(0), 5, 1e-9) << "both reach the ANY bar";
}

}  // namespace
}  // namespace vortalis
