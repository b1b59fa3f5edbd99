/*
 * Pins down which action names the factory accepts and which class each one builds. A table pairs
 * every name with a type check; the tests build through the static factory functions or through
 * the installed factory object, then look at the class of the result or at the logged error. The
 * base fixture keeps what its helpers build and cleans it at the end, while the derived fixture
 * installs the factory for one test and resets it afterwards. Actions fetched straight from the
 * installed factory bypass that bookkeeping, so those tests clean them by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "minigames/common/actions/AbsorbDamage.h"
#include "minigames/common/actions/AddMana.h"
#include "minigames/common/actions/AddNearByMatchProperties.h"
#include "minigames/common/actions/AddTombstone.h"
#include "minigames/common/actions/AddTraps.h"
#include "minigames/common/actions/AddTurnTime.h"
#include "minigames/common/actions/AddVisualEffectToBlock.h"
#include "minigames/common/actions/BlockGemsByType.h"
#include "minigames/common/actions/ChangeAllBocksByType.h"
#include "minigames/common/actions/ChangeBlock.h"
#include "minigames/common/actions/ChangeBlockProbability.h"
#include "minigames/common/actions/ChangeBlockProperty.h"
#include "minigames/common/actions/ChangeDodgeChance.h"
#include "minigames/common/actions/ChangePlayerPropertyBasedOnHp.h"
#include "minigames/common/actions/ChangePlayerPropetry.h"
#include "minigames/common/actions/ChangeRandomBlocks.h"
#include "minigames/common/actions/ChangeRefillDirecton.h"
#include "minigames/common/actions/ChargeAllSpells.h"
#include "minigames/common/actions/ClearBoard.h"
#include "minigames/common/actions/CollectAllHeatedGems.h"
#include "minigames/common/actions/CollectAllStagnantGems.h"
#include "minigames/common/actions/CollectLowestMana.h"
#include "minigames/common/actions/CorruptGems.h"
#include "minigames/common/actions/CoverBottomBoard.h"
#include "minigames/common/actions/Damage5burstStrike.h"
#include "minigames/common/actions/DamageAirStrike.h"
#include "minigames/common/actions/DamageBloodOverTime.h"
#include "minigames/common/actions/DamageCanonWithSharpnelStrike.h"
#include "minigames/common/actions/DamageElectricStrike.h"
#include "minigames/common/actions/DamageFireOverTime.h"
#include "minigames/common/actions/DamageFireStrike.h"
#include "minigames/common/actions/DamageHeatStrike.h"
#include "minigames/common/actions/DamageIceStrike.h"
#include "minigames/common/actions/DamageInkBlast.h"
#include "minigames/common/actions/DamageInkStrike.h"
#include "minigames/common/actions/DamageKnifeStrike.h"
#include "minigames/common/actions/DamageLeafStrike.h"
#include "minigames/common/actions/DamageNormalStrike.h"
#include "minigames/common/actions/DamageOverTurns.h"
#include "minigames/common/actions/DamagePlasmaStrike.h"
#include "minigames/common/actions/DamageSharpnelStrike.h"
#include "minigames/common/actions/DamageSlash.h"
#include "minigames/common/actions/DamageStrike.h"
#include "minigames/common/actions/DamageStrikeBase.h"
#include "minigames/common/actions/DamageVoidStrike.h"
#include "minigames/common/actions/DealAbsorbedDamage.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/DealDamageBasedOnHealth.h"
#include "minigames/common/actions/DealDamageFromGem.h"
#include "minigames/common/actions/DealPassiveDamage.h"
#include "minigames/common/actions/DealShadowDamage.h"
#include "minigames/common/actions/DelayedChangeBlocks.h"
#include "minigames/common/actions/DestroyAllBocksByType.h"
#include "minigames/common/actions/DestroyBoardArea.h"
#include "minigames/common/actions/DestroyBottomBoardLava.h"
#include "minigames/common/actions/DestroyRandomBlocks.h"
#include "minigames/common/actions/DestroyRow.h"
#include "minigames/common/actions/DestroySingle.h"
#include "minigames/common/actions/DimBoardArea.h"
#include "minigames/common/actions/DodgeVisual.h"
#include "minigames/common/actions/DrainBlocksColor.h"
#include "minigames/common/actions/DrainMana.h"
#include "minigames/common/actions/FreeMoves.h"
#include "minigames/common/actions/GatherDamageAndReturn.h"
#include "minigames/common/actions/GatherDamageAndSpeedUp.h"
#include "minigames/common/actions/Heal.h"
#include "minigames/common/actions/HealFromGem.h"
#include "minigames/common/actions/HealOverTurns.h"
#include "minigames/common/actions/HeatUpGems.h"
#include "minigames/common/actions/HintAction.h"
#include "minigames/common/actions/IncreaseShield.h"
#include "minigames/common/actions/LockBoardArea.h"
#include "minigames/common/actions/MergeBlocksToCreateOne.h"
#include "minigames/common/actions/ProjectileToss.h"
#include "minigames/common/actions/RearrangeBlocksToMatches.h"
#include "minigames/common/actions/ReflectDamage.h"
#include "minigames/common/actions/RemoveAllControlSkills.h"
#include "minigames/common/actions/RemoveEffect.h"
#include "minigames/common/actions/RemoveEffectVisual.h"
#include "minigames/common/actions/ResetAuraConditionCounter.h"
#include "minigames/common/actions/ReshuffleBoard.h"
#include "minigames/common/actions/ReverseSwap.h"
#include "minigames/common/actions/SelectAndChange.h"
#include "minigames/common/actions/SetPlayerPropertyByManaLevel.h"
#include "minigames/common/actions/SetPlayerPropertyByMatches.h"
#include "minigames/common/actions/ShieldVisual.h"
#include "minigames/common/actions/ShuffleBoard.h"
#include "minigames/common/actions/SkillActionFactory.h"
#include "minigames/common/actions/SlowBlocks.h"
#include "minigames/common/actions/SpreadGem.h"
#include "minigames/common/actions/StagnateGems.h"
#include "minigames/common/actions/StealMana.h"
#include "minigames/common/actions/TransferMana.h"
#include "minigames/consts/ActionNames.h"
#include "tests/support/ActionBattleFixture.h"

namespace vortalis::test {
namespace {

// Each row: a name of the data and whether an action is of the class that name builds.
struct ActionRow {
    // A view of a string literal, which lives as long as the program, so the row needs no storage
    // of its own.
    std::string_view name;
    // A plain function pointer, filled with one instance of isA per row. It lets a single loop
    // check ninety different classes without naming any of them.
    bool (*isOfClass)(const ISkillAction&);
};

// The cast is made on a pointer, so a mismatch gives null instead of throwing. It also accepts
// classes derived from Action: a row that names a base class would pass for any of its subclasses.
template <class Action>
bool isA(const ISkillAction& action) {
    return dynamic_cast<const Action*>(&action) != nullptr;
}

// The names are matched letter for letter, so their spelling is part of the contract,
// DEAL_DAMAGE_BASED_ON_HEALT included. Five rows carry no ACTION_ prefix, and some names differ
// from their class: ACTION_BLOCK_BOARD_AREA builds LockBoardArea, and
// ACTION_CHARGE_SPELL_WITH_MANA builds ChargeAllSpells. Adding an action to the factory means
// adding a row here and raising the fixed count in the test below.
const ActionRow kActionRows[] = {
    {"ACTION_PROJECTILE_TOSS", &isA<ProjectileToss>},
    {"ACTION_DAMAGE_STRIKEBASE", &isA<DamageStrikeBase>},
    {"ACTION_DAMAGE_STRIKE", &isA<DamageStrike>},
    {"ACTION_DAMAGE_SLASH", &isA<DamageSlash>},
    {"ACTION_DAMAGE_ELECTRIC_STRIKE", &isA<DamageElectricStrike>},
    {"ACTION_DAMAGE_KNIFE_STRIKE", &isA<DamageKnifeStrike>},
    {"ACTION_DAMAGE_LEAF_STRIKE", &isA<DamageLeafStrike>},
    {"ACTION_DAMAGE_FIRE_STRIKE", &isA<DamageFireStrike>},
    {"ACTION_DAMAGE_AIR_STRIKE", &isA<DamageAirStrike>},
    {"ACTION_DAMAGE_ICE_STRIKE", &isA<DamageIceStrike>},
    {"ACTION_DAMAGE_VOID_STRIKE", &isA<DamageVoidStrike>},
    {"ACTION_DAMAGE_PLASMA_STRIKE", &isA<DamagePlasmaStrike>},
    {"ACTION_DAMAGE_NORMAL_STRIKE", &isA<DamageNormalStrike>},
    {"ACTION_DAMAGE_INK_STRIKE", &isA<DamageInkStrike>},
    {"ACTION_DAMAGE_INK_BLAST", &isA<DamageInkBlast>},
    {"ACTION_DEAL_DAMAGE", &isA<DealDamage>},
    {"ACTION_DESTROY_ALL_BY_TYPE", &isA<DestroyAllBocksByType>},
    {"ACTION_DRAIN_MANA", &isA<DrainMana>},
    {"ACTION_TRANSFER_MANA", &isA<TransferMana>},
    {"ACTION_HEAL", &isA<Heal>},
    {"ACTION_CHANGE_ALL_BLOCKS_BY_TYPE", &isA<ChangeAllBocksByType>},
    {"ACTION_ADD_TURN_TIME", &isA<AddTurnTime>},
    {"ACTION_BLOCK_BOARD_AREA", &isA<LockBoardArea>},
    {"ACTION_ADD_REMOVE_CONTROL_SKILLS", &isA<RemoveAllControlSkills>},
    {"ACTION_DESTROY_SINGLE", &isA<DestroySingle>},
    {"ACTION_CHANGE_PLAYER_PROPERTY", &isA<ChangePlayerPropetry>},
    {"REFLECT_DAMAGE", &isA<ReflectDamage>},
    {"ACTION_SLOW_BLOCKS", &isA<SlowBlocks>},
    {"DRAIN_BLOCKS_COLOR", &isA<DrainBlocksColor>},
    {"ACTION_FREE_MOVE", &isA<FreeMoves>},
    {"ACTION_DEAL_DAMAGE_FROM_GEM", &isA<DealDamageFromGem>},
    {"ACTION_HEAL_FROM_GEM", &isA<HealFromGem>},
    {"ACTION_CHARGE_SPELL_WITH_MANA", &isA<ChargeAllSpells>},
    {"ACTION_DODGE_VISUAL", &isA<DodgeVisual>},
    {"ACTION_REMOVE_EFFECT_VISUAL", &isA<RemoveEffectVisual>},
    {"ACTION_SHIELD_VISUAL", &isA<ShieldVisual>},
    {"ACTION_INCREASE_SHIELD", &isA<IncreaseShield>},
    {"ACTION_DESTROY_ROW", &isA<DestroyRow>},
    {"ACTION_HINT", &isA<HintAction>},
    {"ACTION_SELECT_AND_CHANGE", &isA<SelectAndChange>},
    {"ACTION_CHANGE_BLOCK_PROBABILITY", &isA<ChangeBlockProbability>},
    {"ACTION_DAMAGE_FIRE_OVER_TIME", &isA<DamageFireOverTime>},
    {"ACTION_DAMAGE_BLOOD_OVER_TIME", &isA<DamageBloodOverTime>},
    {"ACTION_MERGE_TO_ONE", &isA<MergeBlocksToCreateOne>},
    {"ACTION_REARRANGE_TO_MATCHES", &isA<RearrangeBlocksToMatches>},
    {"ACTION_COLLECT_LOWEST_MANA", &isA<CollectLowestMana>},
    {"ACTION_REMOVE_EFFECT", &isA<RemoveEffect>},
    {"ACTION_CHANGE_REFILL_DIRECTION", &isA<ChangeRefillDirecton>},
    {"ACTION_ADD_NEAR_BY_MATCH", &isA<AddNearByMatchProperties>},
    {"ACTION_BLOCK_GEMS_BY_TYPE", &isA<BlockGemsByType>},
    {"SET_PLAYER_PROPERTY_BY_MATCH", &isA<SetPlayerPropertyByMatches>},
    {"ACTION_ADD_TRAPS", &isA<AddTraps>},
    {"DEAL_DAMAGE_BASED_ON_HEALT", &isA<DealDamageBasedOnHealth>},
    {"ACTION_DAMAGE_5BURST_STRIKE", &isA<Damage5burstStrike>},
    {"ACTION_STEAL_MANA", &isA<StealMana>},
    {"ACTION_DIM_BOARD_AREA", &isA<DimBoardArea>},
    {"ACTION_STAGNATE_GEMS", &isA<StagnateGems>},
    {"ACTION_SPREAD_GEM", &isA<SpreadGem>},
    {"ACTION_CLEAR_BOARD", &isA<ClearBoard>},
    {"ACTION_COLLECT_ALL_STAGNANT_GEMS", &isA<CollectAllStagnantGems>},
    {"ACTION_DESTROY_BOARD_AREA", &isA<DestroyBoardArea>},
    {"ACTION_ADD_MANA", &isA<AddMana>},
    {"ACTION_HEAL_OVER_TURNS", &isA<HealOverTurns>},
    {"ACTION_DAMAGE_OVER_TURNS", &isA<DamageOverTurns>},
    {"ACTION_HEAT_UP_GEMS", &isA<HeatUpGems>},
    {"ACTION_ABSORB_DAMAGE", &isA<AbsorbDamage>},
    {"ACTION_DEAL_ABSORBED_DAMAGE", &isA<DealAbsorbedDamage>},
    {"ACTION_DAMAGE_HEAT_STRIKE", &isA<DamageHeatStrike>},
    {"ACTION_COLLECT_ALL_HEATED_GEMS", &isA<CollectAllHeatedGems>},
    {"ACTION_COVER_BOTTOM_ROWS", &isA<CoverBottomBoard>},
    {"DESTROY_BOTTOM_BOARD_LAVA", &isA<DestroyBottomBoardLava>},
    {"ACTION_DELAYED_CHANGE_BLOCKS", &isA<DelayedChangeBlocks>},
    {"ACTION_GATHER_DAMAGE_AND_SPEEDUP", &isA<GatherDamageAndSpeedUp>},
    {"ACTION_GATHER_DAMAGE_AND_RETURN", &isA<GatherDamageAndReturn>},
    {"ACTION_DAMAGE_CANON_WITH_SHARPNEL_STRIKE", &isA<DamageCanonWithSharpnelStrike>},
    {"ACTION_DAMAGE_SHARPNEL_STRIKE", &isA<DamageSharpnelStrike>},
    {"ACTION_SHADOW_DAMAGE", &isA<DealShadowDamage>},
    {"ACTION_ADD_TOMBSTONE_TO_GEM", &isA<AddTombstone>},
    {"ACTION_RESHUFFLE_BOARD", &isA<ReshuffleBoard>},
    {"ACTION_REVERSE_SWAP", &isA<ReverseSwap>},
    {"ACTION_ADD_VISUAL_EFFECT_TO_BLOCK", &isA<AddVisualEffectToBlock>},
    {"ACTION_CHANGE_BLOCK_PROPERTY", &isA<ChangeBlockProperty>},
    {"ACTION_CHANGE_RANDOM_BLOCKS", &isA<ChangeRandomBlocks>},
    {"ACTION_CHANGE_DODGE_CHANCE", &isA<ChangeDodgeChance>},
    {"ACTION_CHANGE_PLAYER_PROPERTY_BASED_ON_HP", &isA<ChangePlayerPropertyBasedOnHp>},
    {"ACTION_DEAL_PASSIVE_DAMAGE", &isA<DealPassiveDamage>},
    {"ACTION_DESTROY_RANDOM_BLOCKS", &isA<DestroyRandomBlocks>},
    {"ACTION_CORRUPT_GEMS", &isA<CorruptGems>},
    {"ACTION_SET_PLAYER_PROPERTY_BY_MANA_LEVEL", &isA<SetPlayerPropertyByManaLevel>},
    {"ACTION_RESET_AURA_CONDITION_COUNTER", &isA<ResetAuraConditionCounter>},
};

// Builds through the static factory and hands the action back cleaned at the end of the test.
class FactoryTest : public ::testing::Test {
protected:
    // The body of a destructor runs before the members are destroyed, so the battle the actions
    // were built on still exists while they are cleaned. Entries can be null, because create also
    // stores the result of a refused name.
    ~FactoryTest() override {
        for (const auto& action : _built)
            if (action) action->clean();
    }
    // emplace_back returns the stored pointer and the function copies it, so the fixture and the
    // test both hold the action. That keeps it alive when a test uses the result only within one
    // expression. Without params the factory receives a default-constructed value, not an empty
    // object.
    SkillActionPtr create(std::string_view name, const engine::Value& params = engine::Value()) {
        return _built.emplace_back(SkillActionFactory::createAction(name, params, battle.minigamePtr()));
    }
    // Takes the form in which name and parameters sit together in one JSON object, under
    // "actionName" and "actionParams". The result is recorded for cleaning just as in create.
    SkillActionPtr createByObject(std::string_view text) {
        return _built.emplace_back(
            SkillActionFactory::createActionByActionObject(json(text), battle.minigamePtr()));
    }
    // Looks for a piece of text anywhere in the log, so a shorter name also matches the message of
    // a longer one: after "ACTION_HEAL " with its trailing space was refused, asking for
    // "ACTION_HEAL" would be true as well. Tests that try several names must clear the log in
    // between.
    bool loggedUnknown(std::string_view name) const {
        return battle.battle.log.anywhereContains("Can't create action with name: " + std::string(name));
    }

    // Has to stay above _built. Members are destroyed in reverse order, so the stored pointers are
    // released while the battle still stands.
    ActionBattleFixture battle;

private:
    // Holds every result in the order of creation, null ones included, until the fixture is torn
    // down.
    std::vector<SkillActionPtr> _built;
};

// Checks the table in both directions: each row has to build its class without an error, and the
// counts at the end show that the factory knows no further names.
TEST_F(FactoryTest, EveryNameOfTheTableBuildsItsOwnClass) {
    std::set<std::string_view> names;
    for (const ActionRow& row : kActionRows) {
        SCOPED_TRACE(std::string(row.name));
        names.insert(row.name);
        const SkillActionPtr action = create(row.name, engine::Value::object());
        // An ASSERT, since the next check dereferences the action.
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(row.isOfClass(*action));
        EXPECT_FALSE(loggedUnknown(row.name));
    }
    // A set drops repeats, so equal sizes mean that no name appears in two rows. Without this, a
    // copied row could make up for a forgotten one in the counts below.
    EXPECT_EQ(names.size(), std::size(kActionRows));
    // Written out as a number so that a row lost from the table is noticed here, even if the same
    // name vanished from the factory too.
    EXPECT_EQ(std::size(kActionRows), 90u);
    // All the rows have been built by now, so if the factory lists each name once, equal counts
    // leave no room for a name that has no row.
    EXPECT_EQ(SkillActionFactory::actionNames().size(), std::size(kActionRows));
}

// Near misses matter most here: the lookup must not fold letter case, trim spaces or accept a
// constant's identifier in place of its text. The two interface constants at the end do build
// actions, but only through the installed factory's createAction.
TEST_F(FactoryTest, NamesOutsideTheTableLogAnErrorAndBuildNothing) {
    const std::string_view unknown[] = {
        "noName",
        "",
        "action_heal",                     // another letter case
        "Action_Heal",
        "ACTION_HEAL ",                    // a trailing space
        "ACTION_CHANGE_BLOCK",             // built by the long-match observer, not by the table
        "ACTION_ADD_HP",                   // used by no code
        "ACTION_MODIFY_VALUE",
        "ACTION_FIREBALL_HIT",
        "ACTION_REFLECT_DAMAGE",           // the constant's name, not its text
        ISkillActionFactory::SHUFFLE_BOARD_ACTION,  // the board's own builds are not names of the data
        ISkillActionFactory::CHANGE_BLOCK_ACTION,
    };
    for (std::string_view name : unknown) {
        SCOPED_TRACE(std::string(name));
        // Cleared for each name, so that an error left by the previous one cannot satisfy the
        // checks. The empty name needs this most, as its search text is contained in every message
        // of this kind.
        battle.battle.log.clear();
        EXPECT_EQ(create(name), nullptr);
        EXPECT_TRUE(loggedUnknown(name));
        EXPECT_TRUE(battle.battle.log.anywhereContains("ERROR: "));
    }
}

TEST_F(FactoryTest, AnActionObjectWithoutNameOrParametersFallsBackToItsDefaults) {
    // With no "actionName" the lookup goes on with the text "noName", which is in no row, so the
    // call ends in the ordinary unknown-name error and a null result.
    EXPECT_EQ(createByObject(R"({"actionParams": {"value": 3}})"), nullptr);
    EXPECT_TRUE(loggedUnknown("noName"));

    // Without "actionParams" the action still builds and runs on its defaults: a "set" of the
    // value -1 on a nameless property changes nothing, the default "type" of the match counter
    // is "void".
    const SkillActionPtr change = createByObject(R"({"actionName": "ACTION_CHANGE_PLAYER_PROPERTY"})");
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(isA<ChangePlayerPropetry>(*change));
    // Runs it with an empty value as run data too, so neither parameters nor run data are there to
    // lean on. The empty list of property names shows that the default "set" left no entry behind
    // on player A.
    change->execute({}, engine::Value());
    EXPECT_TRUE(battle.a->getPropertyNames().empty());

    // A member the factory does not need, here "sound", must not keep the action from being built.
    const SkillActionPtr ignoredSound = createByObject(R"({"actionName": "ACTION_FREE_MOVE", "sound": "Ping"})");
    ASSERT_NE(ignoredSound, nullptr);
    EXPECT_TRUE(isA<FreeMoves>(*ignoredSound));
}

TEST_F(FactoryTest, PrefixlessAndRenamedRowsBuildTheirClasses) {
    // The constant is called ACTION_REFLECT_DAMAGE but holds "REFLECT_DAMAGE". Passing the
    // constant works, while the quoted identifier is among the refused names above. The
    // dereferenced action outlives the expression because the fixture holds a pointer to it.
    EXPECT_TRUE(isA<ReflectDamage>(*create(ActionNames::ACTION_REFLECT_DAMAGE)));
    EXPECT_EQ(ActionNames::ACTION_REFLECT_DAMAGE, "REFLECT_DAMAGE");
    EXPECT_EQ(ActionNames::ACTION_DRAIN_BLOCKS_COLOR, "DRAIN_BLOCKS_COLOR");
    EXPECT_TRUE(isA<ChargeAllSpells>(*create("ACTION_CHARGE_SPELL_WITH_MANA")));
    EXPECT_TRUE(isA<SetPlayerPropertyByMatches>(*create(ActionNames::SET_PLAYER_PROPERTY_BY_MATCH)));
}

// The installed factory serves the board's own two builds besides the table.
class InstalledFactoryTest : public FactoryTest {
protected:
    // Runs after the base fixture has set up its battle. Installing changes state shared by the
    // whole process, which is why only the tests that need it derive from this class.
    InstalledFactoryTest() { SkillActionFactory::install(); }
    // Undoes the install even when an ASSERT ends the test early, so later tests do not find a
    // factory left over. The base destructor follows and cleans what the helpers built.
    ~InstalledFactoryTest() override { ISkillActionFactory::reset(); }
};

// Asks the installed factory for both of its extra builds and for one table name, to show that the
// additions do not hide the table. ShuffleBoard, built here, is a different class from the
// ReshuffleBoard that data reaches through ACTION_RESHUFFLE_BOARD.
TEST_F(InstalledFactoryTest, BuildsTheBoardsShuffleAndTheLongMatchGemChange) {
    ISkillActionFactory* factory = ISkillActionFactory::current();
    // Checked first because all the calls that follow go through this pointer.
    ASSERT_NE(factory, nullptr);
    const SkillActionPtr shuffle =
        factory->createAction(ISkillActionFactory::SHUFFLE_BOARD_ACTION, engine::Value::object(), battle.minigamePtr());
    ASSERT_NE(shuffle, nullptr);
    EXPECT_TRUE(isA<ShuffleBoard>(*shuffle));
    // Cleaned here because the action did not come from the create helper, so the fixture's
    // destructor knows nothing of it.
    shuffle->clean();

    // The long-match observer asks by class name.
    const SkillActionPtr change =
        factory->createAction(ISkillActionFactory::CHANGE_BLOCK_ACTION, engine::Value::object(), battle.minigamePtr());
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(isA<ChangeBlock>(*change));
    change->clean();

    const SkillActionPtr heal = factory->createAction("ACTION_HEAL", engine::Value(), battle.minigamePtr());
    ASSERT_NE(heal, nullptr);
    EXPECT_TRUE(isA<Heal>(*heal));
    heal->clean();
}

// The gem change can be had under CHANGE_BLOCK_ACTION, the key the observer uses, but data that
// says "ACTION_CHANGE_BLOCK" must be refused as if nothing were installed. Both routes are tried,
// by name and by action object, since a special case added to one of them could let the name
// through.
TEST_F(InstalledFactoryTest, AbilitiesNamingTheGemChangeStillGetTheUnknownNameResult) {
    EXPECT_EQ(ISkillActionFactory::create("ACTION_CHANGE_BLOCK", engine::Value(), battle.minigamePtr()), nullptr);
    EXPECT_TRUE(loggedUnknown("ACTION_CHANGE_BLOCK"));
    EXPECT_EQ(ISkillActionFactory::current()->createActionByActionObject(json(R"({"actionName": "ACTION_CHANGE_BLOCK"})"),
                                                                       battle.minigamePtr()),
              nullptr);
    // Installing must not loosen the matching either: the lower-case form of a valid name still
    // builds nothing and is logged.
    EXPECT_EQ(ISkillActionFactory::create("action_heal", engine::Value(), battle.minigamePtr()), nullptr);
    EXPECT_TRUE(loggedUnknown("action_heal"));
}

}  // namespace
}  // namespace vortalis::test
