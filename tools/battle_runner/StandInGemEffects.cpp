/*
 * Pays out the gems of a destroyed group in two passes. Before the group goes, mana is summed by
 * type over the whole group and then split among the current player's spells; afterwards each
 * damage gem strikes the current enemy separately. Either pass does nothing when the manager, the
 * player manager or the player it needs is null, so calls after clean() have no effect.
 */
#include "StandInGemEffects.h"

#include <cmath>
#include <map>
#include <string>

#include "minigames/MinigameManager.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis::runner {

namespace {

constexpr std::string_view ADD_MANA = "ADD_MANA";
constexpr std::string_view ADD_DAMAGE = "ADD_DAMAGE";

// Cuts toward zero, so 2.9 counts as 2 and -2.9 as -2; NaN and infinity count as 0 and cannot
// spoil a total.
double wholeAmount(const engine::Value& record) {
    const double value = record.get("value").toNumber();
    return std::isfinite(value) ? std::trunc(value) : 0;
}

}  // namespace

void StandInGemEffects::beforeGroupDestroy(const BlockList& group, bool) {
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    const PlayerPtr mover = players ? players->currentPlayer() : nullptr;
    if (!mover) return;
    // An ordered map: the order the types are charged in is the same on every device.
    std::map<std::string, double> mana;
    for (const BlockPtr& gem : group) {
        if (!gem || !gem->hasProperty(ADD_MANA)) continue;
        const engine::Value parameter = gem->getPropertyParam(ADD_MANA);
        auto add = [&mana](const engine::Value& record) {
            if (auto type = record.get("type").toTextOrNull()) mana[*type] += wholeAmount(record);
        };
        if (auto list = parameter.arrayRef()) {
            for (const engine::Value& record : list->entries) add(record);
        } else {
            add(parameter);
        }
    }
    for (const auto& [type, total] : mana) {
        int collecting = 0;
        for (const SpellPtr& spell : mover->spells()) collecting += spell->collectsManaType(type);
        if (collecting == 0) continue;
        // Spells that collect this type but are full still count in the divisor, and their part is
        // not passed on: 9 mana for three collectors, one of them full, charges two spells by 3
        // each.
        const double share = total / collecting;
        for (const SpellPtr& spell : mover->spells())
            if (spell->collectsManaType(type) && spell->needsManaType(type)) spell->charge(type, share);
    }
}

void StandInGemEffects::afterGroupDestroy(const BlockList& group, bool) {
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    const PlayerPtr opponent = players ? players->currentEnemy() : nullptr;
    if (!opponent) return;
    for (const BlockPtr& gem : group) {
        if (!gem || !gem->hasProperty(ADD_DAMAGE)) continue;
        const double damage = wholeAmount(gem->getPropertyParam(ADD_DAMAGE));
        if (damage > 0) opponent->receiveDamage(damage, damage, std::vector<std::string>{"board"});
    }
}

}  // namespace vortalis::runner
