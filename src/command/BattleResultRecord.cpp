/*
 * Turns a finished battle into one nested value: battle-wide keys first, then a block for each
 * player with identity and statistics. Statistics pass through statOf, so a missing source or a
 * non-finite number becomes 0 in the record. The caller must set config, which is read without a
 * null check, and keep config and stats alive during build.
 */
#include "command/BattleResultRecord.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "config/GameConfig.h"
#include "minigames/players/Player.h"
#include "minigames/players/spells/Spell.h"
#include "utils/DataUtils.h"
#include "utils/Stats.h"

namespace vortalis {

namespace {

constexpr std::string_view POTION_USE_TYPE = "potion";

double statOf(const BattleResultRecord::Battle& battle, std::string_view name, const Player& player) {
    if (!battle.stats) return 0;
    const double value = battle.stats->getStatValue(name, player.id());
    return std::isfinite(value) ? value : 0;
}

}  // namespace

// 12 matches in 5 turns give "2.4"; zero or negative turns give "0.0" instead of a division by
// zero.
std::string BattleResultRecord::averageText(double matches, double turns) {
    const double average = turns > 0 ? matches / turns : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", average);
    return text;
}

engine::Value BattleResultRecord::build(const Battle& battle) {
    const engine::Value& gameData = battle.config->gameData();
    engine::Value record = engine::Value::object();
    record.set("battle-mode", DataUtils::safeValue(gameData, GameConfig::GAME_TYPE));
    record.set("battle-type", DataUtils::intValue(gameData, GameConfig::BATTLE_TYPE, 0));
    // Unlike the two keys above, this one is left out when the game data has no source.
    if (const engine::Value* source = gameData.find(GameConfig::GAME_SOURCE)) record.set("game-source", *source);

    const engine::Value aiTypeId = DataUtils::safeValue(gameData, GameConfig::AI_TYPE_ID);
    for (const auto& player : battle.players) {
        if (!player) continue;
        engine::Value block = engine::Value::object();
        const bool own = player->userControlled();
        if (battle.pvp || own) {
            // In PvP the opponent's identity comes from the remote game data, in the same layout
            // as the user's own.
            const engine::Value& side = own ? gameData : battle.config->remotePlayerGameData();
            const engine::Value* id = side.find(GameConfig::ID);
            block.set("userID", id && !id->isNullish() ? *id : battle.signedInUserId);
            block.set("hero-used", DataUtils::safeValue(side, GameConfig::PLAYER));
            // A concession belongs to the losing side: with concede set and won false, the own
            // block says true and the other false.
            block.set("conceded", battle.concede && (own ? !battle.won : battle.won));
            const engine::Value aura = DataUtils::safeValue(side, GameConfig::AURA);
            if (!aura.isNullish() && !aura.toText().empty())
                block.set("auras-used", engine::Value::object({{aura.toText(), 1}}));
            // The potions array only decides whether the key is written. The counts come from the
            // player's used potion spells: two of type "heal" give heal 2, and none used gives an
            // empty object.
            if (const engine::Value* potions = side.find(GameConfig::POTIONS); potions && potions->isArray()) {
                engine::Value used = engine::Value::object();
                for (const SpellPtr& spell : player->spells()) {
                    if (!spell || spell->abilityUseType() != POTION_USE_TYPE || !spell->used()) continue;
                    used.set(spell->typeId(), DataUtils::intValue(used, spell->typeId(), 0) + 1);
                }
                block.set("potions-used", used);
            }
        } else {
            block.set("userID", aiTypeId);
            block.set("hero-used", aiTypeId);
        }

        const Player& p = *player;
        block.set("damage-dealt", statOf(battle, "damageGivenInBattle", p));
        engine::Value created = engine::Value::object({{"powerGem", statOf(battle, "match4", p)},
                                                       {"bomb", statOf(battle, "match5NotStraight", p)},
                                                       {"amplifier", statOf(battle, "match5Straight", p)}});
        engine::Value matched = engine::Value::object(
            {{"sum", statOf(battle, "blockMatchAny", p)}, {"powerGem", statOf(battle, "blockMatchPower", p)}});
        engine::Value destroyed = engine::Value::object({{"sum", statOf(battle, "blockDestroyAny", p)},
                                                         {"powerGem", statOf(battle, "blockDestroyPower", p)},
                                                         {"bomb", statOf(battle, "blockDestroyBomb", p)},
                                                         {"amplifier", statOf(battle, "blockDestroyAmplifier", p)}});
        // The per-type keys follow the blocks configured for this battle, so a type that is not in
        // play gets no key.
        const engine::Value blocks = DataUtils::safeValue(gameData, GameConfig::BLOCKS, engine::Value::array());
        std::set<std::string> written;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const std::string gemType = DataUtils::safeValue(blocks.at(i), "type").toText();
            const std::string type = battle.matchTypeOf ? battle.matchTypeOf(gemType) : std::string();
            // Several gem types can share one match type; the set lets the first write it and
            // skips the rest, along with unknown types.
            if (type.empty() || !written.insert(type).second) continue;
            // A match type "red" is read from "blockMatch_red" and "blockMatchPower_red" and
            // written as "red" and "redPowerGem".
            matched.set(type, statOf(battle, "blockMatch_" + type, p));
            matched.set(type + "PowerGem", statOf(battle, "blockMatchPower_" + type, p));
            destroyed.set(type, statOf(battle, "blockDestroy_" + type, p));
            destroyed.set(type + "PowerGem", statOf(battle, "blockDestroyPower_" + type, p));
        }
        block.set("gems-created", created);
        block.set("gems-matched", matched);
        block.set("gems-destroyed", destroyed);
        const double turnsPlayed = statOf(battle, "gameTurns", p);
        // The added turn keeps the divisor above zero when gameTurns is 0; 10 matches at gameTurns
        // 4 are divided by 5 and give "2.0". The turnsPlayed key below stays without it.
        block.set("avgMatches", averageText(statOf(battle, "matchAny", p), turnsPlayed + 1));
        block.set("turnsPlayed", static_cast<std::int32_t>(turnsPlayed));
        // Each side has one key, so a second player on the same side would replace the first one's
        // block.
        record.set(own ? "challenger" : "challenged", block);
    }
    return record;
}

}  // namespace vortalis
