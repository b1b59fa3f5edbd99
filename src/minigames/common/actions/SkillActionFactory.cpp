/*
 * Turns an action name from the ability data into a new action object. A table filled on first use
 * maps names to builder functions; the static createAction looks a name up there, and
 * createActionByActionObject first takes name and parameters out of a data record. The nested
 * Installed class puts the same lookup behind ISkillActionFactory and adds two names and a mana
 * charge that the table does not hold. The table is the state they share, and it stays unchanged
 * once filled.
 */
#include "minigames/common/actions/SkillActionFactory.h"

#include <string>
#include <unordered_map>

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
#include "minigames/common/actions/ChargeSpellWithMana.h"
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
#include "minigames/common/actions/SlowBlocks.h"
#include "minigames/common/actions/SpreadGem.h"
#include "minigames/common/actions/StagnateGems.h"
#include "minigames/common/actions/StealMana.h"
#include "minigames/common/actions/TransferMana.h"
#include "minigames/consts/ActionNames.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

using Builder = SkillActionPtr (*)(const engine::Value& params, MinigameManager* minigame);

// Gives the actions one common function shape, so that rows can hold the addresses of build<Heal>
// and build<ClearBoard> alike as a Builder. A class fits when its constructor takes (params,
// minigame) in that order and a shared pointer to it converts to SkillActionPtr; otherwise its row
// does not compile.
template <class Action>
SkillActionPtr build(const engine::Value& params, MinigameManager* minigame) {
    // Each call makes a fresh object, so two abilities naming the same action do not share its
    // fields. The minigame pointer is handed over as it came, null included.
    return std::make_shared<Action>(params, minigame);
}

// Every name of the ability data with the class it builds. Each name builds a different class.
const std::unordered_map<std::string_view, Builder>& table() {
    // Filled on the first call, once even when several threads arrive together. The keys are views
    // that own no text, so a new row needs a name whose characters live as long as the program.
    // Two rows with equal names would leave just one of them in the map, without an error.
    // ACTION_CHARGE_SPELL_WITH_MANA maps to ChargeAllSpells, whereas ChargeSpellWithMana comes
    // from createManaCharge.
    static const std::unordered_map<std::string_view, Builder> rows{
        {ActionNames::ACTION_PROJECTILE_TOSS, &build<ProjectileToss>},
        {ActionNames::ACTION_DAMAGE_STRIKEBASE, &build<DamageStrikeBase>},
        {ActionNames::ACTION_DAMAGE_STRIKE, &build<DamageStrike>},
        {ActionNames::ACTION_DAMAGE_SLASH, &build<DamageSlash>},
        {ActionNames::ACTION_DAMAGE_ELECTRIC_STRIKE, &build<DamageElectricStrike>},
        {ActionNames::ACTION_DAMAGE_KNIFE_STRIKE, &build<DamageKnifeStrike>},
        {ActionNames::ACTION_DAMAGE_LEAF_STRIKE, &build<DamageLeafStrike>},
        {ActionNames::ACTION_DAMAGE_FIRE_STRIKE, &build<DamageFireStrike>},
        {ActionNames::ACTION_DAMAGE_AIR_STRIKE, &build<DamageAirStrike>},
        {ActionNames::ACTION_DAMAGE_ICE_STRIKE, &build<DamageIceStrike>},
        {ActionNames::ACTION_DAMAGE_VOID_STRIKE, &build<DamageVoidStrike>},
        {ActionNames::ACTION_DAMAGE_PLASMA_STRIKE, &build<DamagePlasmaStrike>},
        {ActionNames::ACTION_DAMAGE_NORMAL_STRIKE, &build<DamageNormalStrike>},
        {ActionNames::ACTION_DAMAGE_INK_STRIKE, &build<DamageInkStrike>},
        {ActionNames::ACTION_DAMAGE_INK_BLAST, &build<DamageInkBlast>},
        {ActionNames::ACTION_DEAL_DAMAGE, &build<DealDamage>},
        {ActionNames::ACTION_DESTROY_ALL_BY_TYPE, &build<DestroyAllBocksByType>},
        {ActionNames::ACTION_DRAIN_MANA, &build<DrainMana>},
        {ActionNames::ACTION_TRANSFER_MANA, &build<TransferMana>},
        {ActionNames::ACTION_HEAL, &build<Heal>},
        {ActionNames::ACTION_CHANGE_ALL_BLOCKS_BY_TYPE, &build<ChangeAllBocksByType>},
        {ActionNames::ACTION_ADD_TURN_TIME, &build<AddTurnTime>},
        {ActionNames::ACTION_BLOCK_BOARD_AREA, &build<LockBoardArea>},
        {ActionNames::ACTION_ADD_REMOVE_CONTROL_SKILLS, &build<RemoveAllControlSkills>},
        {ActionNames::ACTION_DESTROY_SINGLE, &build<DestroySingle>},
        {ActionNames::ACTION_CHANGE_PLAYER_PROPERTY, &build<ChangePlayerPropetry>},
        {ActionNames::ACTION_REFLECT_DAMAGE, &build<ReflectDamage>},
        {ActionNames::ACTION_SLOW_BLOCKS, &build<SlowBlocks>},
        {ActionNames::ACTION_DRAIN_BLOCKS_COLOR, &build<DrainBlocksColor>},
        {ActionNames::ACTION_FREE_MOVE, &build<FreeMoves>},
        {ActionNames::ACTION_DEAL_DAMAGE_FROM_GEM, &build<DealDamageFromGem>},
        {ActionNames::ACTION_HEAL_FROM_GEM, &build<HealFromGem>},
        {ActionNames::ACTION_CHARGE_SPELL_WITH_MANA, &build<ChargeAllSpells>},
        {ActionNames::ACTION_DODGE_VISUAL, &build<DodgeVisual>},
        {ActionNames::ACTION_REMOVE_EFFECT_VISUAL, &build<RemoveEffectVisual>},
        {ActionNames::ACTION_SHIELD_VISUAL, &build<ShieldVisual>},
        {ActionNames::ACTION_INCREASE_SHIELD, &build<IncreaseShield>},
        {ActionNames::ACTION_DESTROY_ROW, &build<DestroyRow>},
        {ActionNames::ACTION_HINT, &build<HintAction>},
        {ActionNames::ACTION_SELECT_AND_CHANGE, &build<SelectAndChange>},
        {ActionNames::ACTION_CHANGE_BLOCK_PROBABILITY, &build<ChangeBlockProbability>},
        {ActionNames::ACTION_DAMAGE_FIRE_OVER_TIME, &build<DamageFireOverTime>},
        {ActionNames::ACTION_DAMAGE_BLOOD_OVER_TIME, &build<DamageBloodOverTime>},
        {ActionNames::ACTION_MERGE_TO_ONE, &build<MergeBlocksToCreateOne>},
        {ActionNames::ACTION_REARRANGE_TO_MATCHES, &build<RearrangeBlocksToMatches>},
        {ActionNames::ACTION_COLLECT_LOWEST_MANA, &build<CollectLowestMana>},
        {ActionNames::ACTION_REMOVE_EFFECT, &build<RemoveEffect>},
        {ActionNames::ACTION_CHANGE_REFILL_DIRECTION, &build<ChangeRefillDirecton>},
        {ActionNames::ACTION_ADD_NEAR_BY_MATCH, &build<AddNearByMatchProperties>},
        {ActionNames::ACTION_BLOCK_GEMS_BY_TYPE, &build<BlockGemsByType>},
        {ActionNames::SET_PLAYER_PROPERTY_BY_MATCH, &build<SetPlayerPropertyByMatches>},
        {ActionNames::ACTION_ADD_TRAPS, &build<AddTraps>},
        {ActionNames::DEAL_DAMAGE_BASED_ON_HEALT, &build<DealDamageBasedOnHealth>},
        {ActionNames::ACTION_DAMAGE_5BURST_STRIKE, &build<Damage5burstStrike>},
        {ActionNames::ACTION_STEAL_MANA, &build<StealMana>},
        {ActionNames::ACTION_DIM_BOARD_AREA, &build<DimBoardArea>},
        {ActionNames::ACTION_STAGNATE_GEMS, &build<StagnateGems>},
        {ActionNames::ACTION_SPREAD_GEM, &build<SpreadGem>},
        {ActionNames::ACTION_CLEAR_BOARD, &build<ClearBoard>},
        {ActionNames::ACTION_COLLECT_ALL_STAGNANT_GEMS, &build<CollectAllStagnantGems>},
        {ActionNames::ACTION_DESTROY_BOARD_AREA, &build<DestroyBoardArea>},
        {ActionNames::ACTION_ADD_MANA, &build<AddMana>},
        {ActionNames::ACTION_HEAL_OVER_TURNS, &build<HealOverTurns>},
        {ActionNames::ACTION_DAMAGE_OVER_TURNS, &build<DamageOverTurns>},
        {ActionNames::ACTION_HEAT_UP_GEMS, &build<HeatUpGems>},
        {ActionNames::ACTION_ABSORB_DAMAGE, &build<AbsorbDamage>},
        {ActionNames::ACTION_DEAL_ABSORBED_DAMAGE, &build<DealAbsorbedDamage>},
        {ActionNames::ACTION_DAMAGE_HEAT_STRIKE, &build<DamageHeatStrike>},
        {ActionNames::ACTION_COLLECT_ALL_HEATED_GEMS, &build<CollectAllHeatedGems>},
        {ActionNames::ACTION_COVER_BOTTOM_ROWS, &build<CoverBottomBoard>},
        {ActionNames::DESTROY_BOTTOM_BOARD_LAVA, &build<DestroyBottomBoardLava>},
        {ActionNames::ACTION_DELAYED_CHANGE_BLOCKS, &build<DelayedChangeBlocks>},
        {ActionNames::ACTION_GATHER_DAMAGE_AND_SPEEDUP, &build<GatherDamageAndSpeedUp>},
        {ActionNames::ACTION_GATHER_DAMAGE_AND_RETURN, &build<GatherDamageAndReturn>},
        {ActionNames::ACTION_DAMAGE_CANON_WITH_SHARPNEL_STRIKE, &build<DamageCanonWithSharpnelStrike>},
        {ActionNames::ACTION_DAMAGE_SHARPNEL_STRIKE, &build<DamageSharpnelStrike>},
        {ActionNames::ACTION_SHADOW_DAMAGE, &build<DealShadowDamage>},
        {ActionNames::ACTION_ADD_TOMBSTONE_TO_GEM, &build<AddTombstone>},
        {ActionNames::ACTION_RESHUFFLE_BOARD, &build<ReshuffleBoard>},
        {ActionNames::ACTION_REVERSE_SWAP, &build<ReverseSwap>},
        {ActionNames::ACTION_ADD_VISUAL_EFFECT_TO_BLOCK, &build<AddVisualEffectToBlock>},
        {ActionNames::ACTION_CHANGE_BLOCK_PROPERTY, &build<ChangeBlockProperty>},
        {ActionNames::ACTION_CHANGE_RANDOM_BLOCKS, &build<ChangeRandomBlocks>},
        {ActionNames::ACTION_CHANGE_DODGE_CHANCE, &build<ChangeDodgeChance>},
        {ActionNames::ACTION_CHANGE_PLAYER_PROPERTY_BASED_ON_HP, &build<ChangePlayerPropertyBasedOnHp>},
        {ActionNames::ACTION_DEAL_PASSIVE_DAMAGE, &build<DealPassiveDamage>},
        {ActionNames::ACTION_DESTROY_RANDOM_BLOCKS, &build<DestroyRandomBlocks>},
        {ActionNames::ACTION_CORRUPT_GEMS, &build<CorruptGems>},
        {ActionNames::ACTION_SET_PLAYER_PROPERTY_BY_MANA_LEVEL, &build<SetPlayerPropertyByManaLevel>},
        {ActionNames::ACTION_RESET_AURA_CONDITION_COUNTER, &build<ResetAuraConditionCounter>},
    };
    return rows;
}

}  // namespace

// With ACTION_HEAL, for example, find gives the row whose second member is build<Heal>, and
// calling that returns a shared pointer to a new Heal. The parameters are not checked here;
// reading them is left to the action class.
SkillActionPtr SkillActionFactory::createAction(std::string_view actionName, const engine::Value& actionParams,
                                                MinigameManager* minigame) {
    const auto& rows = table();
    // The view is hashed and compared as it is, so no string has to be built for a name that
    // exists. Surrounding spaces count too: " abc" does not match a row named "abc".
    if (const auto row = rows.find(actionName); row != rows.end()) return row->second(actionParams, minigame);
    // An unknown name in the data is reported and left out; the battle goes on without it.
    Debug::error(std::string(ISkillActionFactory::UNKNOWN_ACTION_MESSAGE) + std::string(actionName),
                 Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
    // Callers tell an unknown name by this null pointer and have to test it before they use the
    // action.
    return nullptr;
}

// Passes both parts of the record to the static createAction, so a record goes through the table
// alone. Even when the call came in through an Installed object, SHUFFLE_BOARD_ACTION and
// CHANGE_BLOCK_ACTION get no special treatment. Redirecting this call to the virtual method would
// open both names to ability data.
SkillActionPtr SkillActionFactory::createActionByActionObject(const engine::Value& actionObject,
                                                              MinigameManager* minigame) {
    // The default goes through the same lookup as other names, so a record without a name ends in
    // the logged error and a null pointer unless a row carries that default.
    const engine::Value name =
        DataUtils::safeValue(actionObject, "actionName", std::string(ISkillActionFactory::DEFAULT_ACTION_NAME));
    // Without parameters in the record the action still gets an object to read from, and its own
    // defaults can apply; SlowBlocks, for instance, reads its percent with a default of 0.
    const engine::Value params = DataUtils::safeValue(actionObject, "actionParams", engine::Value::object());
    // A name that is not a string is turned into text and looked up, not refused. createAction
    // just views the characters, which is enough because name and the temporaries of this
    // statement outlive the call; it must not store the view.
    return createAction(name.isString() ? name.string() : name.toText(), params, minigame);
}

// Gathers the keys of the table, so a new row appears here without further work. The order is that
// of a hash map: it is unspecified and may change when rows are added, so sort the result where
// order matters. The two names that Installed::createAction handles itself are not added.
std::vector<std::string_view> SkillActionFactory::actionNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, builder] : table()) names.push_back(name);
    return names;
}

// Hands the interface a shared Installed object, through which other code gets its actions without
// including the action classes. The qualified name is needed: a bare install here would find this
// same method, which takes no argument.
void SkillActionFactory::install() { ISkillActionFactory::install(std::make_shared<Installed>()); }

// Entry point for ability records behind the interface. It forwards to the static method, so the
// two names handled in the override below are not tested for here.
SkillActionPtr SkillActionFactory::Installed::createActionByActionObject(const engine::Value& actionRecord,
                                                                         MinigameManager* minigame) {
    // The class name in front matters: without it the call would find this override again and
    // recurse without end.
    return SkillActionFactory::createActionByActionObject(actionRecord, minigame);
}

// Entry point for callers that already have a name. It tests two fixed names first and leaves the
// rest to the table. A further case added here would be missing from actionNames and out of reach
// for records, while a table row serves both ways.
SkillActionPtr SkillActionFactory::Installed::createAction(std::string_view actionName, const engine::Value& parameters,
                                                           MinigameManager* minigame) {
    // ShuffleBoard derives from enable_shared_from_this, and shared_from_this throws when no
    // shared pointer owns the object, so it has to be created as a shared object, as make_shared
    // does.
    if (actionName == ISkillActionFactory::SHUFFLE_BOARD_ACTION) {
        return std::make_shared<ShuffleBoard>(parameters, minigame);
    }
    // ChangeBlock takes the same pair of arguments as the table's classes, so a row for it would
    // compile, but it would also let ability data name it.
    if (actionName == ISkillActionFactory::CHANGE_BLOCK_ACTION) {
        return std::make_shared<ChangeBlock>(parameters, minigame);
    }
    return SkillActionFactory::createAction(actionName, parameters, minigame);
}

// Builds the mana charge from typed arguments, so there is no name lookup that could end in a null
// pointer. The constructor takes the minigame first and no parameter object, so it does not fit
// build. The values are passed on unchecked: an empty source list or a null spell reaches the
// action as it is.
SkillActionPtr SkillActionFactory::Installed::createManaCharge(MinigameManager* minigame,
                                                               const std::shared_ptr<Spell>& spell, std::string manaType,
                                                               double amount, std::vector<engine::Point> sources,
                                                               double bonus) {
    // The type text and the source list are this call's own objects, so moving them spares a
    // second copy; neither may be read after this line.
    return std::make_shared<ChargeSpellWithMana>(minigame, spell, std::move(manaType), amount, std::move(sources), bonus);
}

}  // namespace vortalis
