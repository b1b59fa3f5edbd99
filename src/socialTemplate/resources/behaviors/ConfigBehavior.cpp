/*
 * Reads the global settings once in the constructor, giving each key a fallback, so that a battle
 * can look up its values without touching the settings again. The experience and rank tables come
 * whole either from the settings or from the two helpers below; the two sources are not merged.
 */
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

using engine::Value;

namespace {
// Gives each listed mode the same row, keyed by the constants that callers pass to getHeroXP, so a
// lookup by constant finds its row.
Value defaultHeroXPData() {
    Value table = Value::object();
    for (auto mode : {ConfigBehavior::BATTLE_MODE_PVE, ConfigBehavior::BATTLE_MODE_PVP_RANKED,
                      ConfigBehavior::BATTLE_MODE_PVP_ANYTHING, ConfigBehavior::BATTLE_MODE_PVP_CASUAL,
                      ConfigBehavior::BATTLE_MODE_PVP_TURNAMENT}) {
        table.set(std::string(mode), Value::object({{"win", 10}, {"lose", 2}}));
    }
    return table;
}

Value defaultRankData() {
    return Value::object({{"starLooseRankTopLimit", 20},
                          {"streakBonusRankTopLimit", 20},
                          {"streakBonusRankBottomLimit", 6},
                          {"streakBonusStreakMinimum", 3},
                          {"rankGainStarsMinimum", 4}});
}
}  // namespace

// A "heroXPData" that lists only "pve" replaces the default table entirely, so the other modes
// then yield 0 experience. The same holds for "rank".
ConfigBehavior::ConfigBehavior(const Value& settings)
    : _pvpMaxHP(BehaviorReader::integer(settings, "pvpMaxHP", 200)),
      _emoteDelay(BehaviorReader::number(settings, "emoteDelay", 5)),
      _tutorialVOenabled(BehaviorReader::boolean(settings, "tutorialVOenabled", true)),
      _masteryMax(BehaviorReader::integer(settings, MASTERY_MAX, 30)),
      _multiplayerLevelTypeIdTimeMode(BehaviorReader::text(settings, "multiplayerLevel-time", "level-multiplayer-time")),
      _multiplayerLevelTypeIdMovesMode(
          BehaviorReader::text(settings, "multiplayerLevel-moves", "level-multiplayer-moves")),
      _heroXPData(settings.has("heroXPData") ? BehaviorReader::value(settings, "heroXPData", nullptr)
                                             : defaultHeroXPData()),
      _rankData(settings.has("rank") ? BehaviorReader::value(settings, "rank", nullptr) : defaultRankData()),
      _lobbyWinRewards(BehaviorReader::value(settings, "lobbyWinRewards", Value::object())),
      _lobbyLoseRewards(BehaviorReader::value(settings, "lobbyLoseRewards", Value::object())),
      _defaultTips(BehaviorReader::value(settings, "defaultTips", Value::array())) {}

// Two lookups, mode then result. With the default table a won "pve" battle gives 10 and a lost one
// 2; an unlisted mode stops at the first lookup.
std::int32_t ConfigBehavior::getHeroXP(bool won, std::string_view battleMode) const {
    const Value* mode = _heroXPData.find(battleMode);
    if (!mode) return 0;
    const Value* amount = mode->find(won ? "win" : "lose");
    return amount ? amount->toInt32() : 0;
}

std::optional<std::string> ConfigBehavior::defaultTip() const { return BehaviorReader::pickUnseeded(_defaultTips); }

}  // namespace vortalis
