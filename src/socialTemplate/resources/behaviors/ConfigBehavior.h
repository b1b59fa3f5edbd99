#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

// "Config": the game's global settings, reached as ResourceManager::config().
class ConfigBehavior {
public:
    static constexpr std::string_view BATTLE_MODE_PVE = "pve";
    static constexpr std::string_view BATTLE_MODE_PVP_RANKED = "pvpRanked";
    static constexpr std::string_view BATTLE_MODE_PVP_ANYTHING = "pvpAnything";
    static constexpr std::string_view BATTLE_MODE_PVP_CASUAL = "pvpCasual";
    static constexpr std::string_view BATTLE_MODE_PVP_TURNAMENT = "pvpTurnament";
    static constexpr std::string_view MASTERY_MAX = "masteryMax";

    explicit ConfigBehavior(const engine::Value& settings = {});

    // Starting health of both sides in multiplayer-type battles.
    std::int32_t pvpMaxHP() const noexcept { return _pvpMaxHP; }
    // Seconds between two emotes of the local player.
    double emoteDelay() const noexcept { return _emoteDelay; }
    bool tutorialVOenabled() const noexcept { return _tutorialVOenabled; }
    std::int32_t masteryMax() const noexcept { return _masteryMax; }
    const std::string& multiplayerLevelTypeId_timeMode() const noexcept { return _multiplayerLevelTypeIdTimeMode; }
    const std::string& multiplayerLevelTypeId_movesMode() const noexcept { return _multiplayerLevelTypeIdMovesMode; }
    const engine::Value& rankData() const noexcept { return _rankData; }
    const engine::Value& lobbyWinRewards() const noexcept { return _lobbyWinRewards; }
    const engine::Value& lobbyLoseRewards() const noexcept { return _lobbyLoseRewards; }

    // Hero experience for a result in a battle mode; 0 for a mode or value the table lacks.
    std::int32_t getHeroXP(bool won, std::string_view battleMode = BATTLE_MODE_PVP_CASUAL) const;
    // One of "defaultTips" drawn from the unseeded source; none when there are none.
    std::optional<std::string> defaultTip() const;

    // Selected when a battle's configuration names no hero or aura.
    std::string_view defaultHero() const noexcept { return "hero-ki-player"; }
    std::string_view defaultAura() const noexcept { return "aura-ConcentrationAura"; }

    // Set while the program runs; unset at first.
    const std::optional<std::string>& badgeID() const noexcept { return _badgeID; }
    void badgeID(std::optional<std::string> badge) { _badgeID = std::move(badge); }
    const std::optional<std::vector<std::string>>& tips() const noexcept { return _tips; }
    void tips(std::optional<std::vector<std::string>> tips) { _tips = std::move(tips); }

private:
    std::int32_t _pvpMaxHP;
    double _emoteDelay;
    bool _tutorialVOenabled;
    std::int32_t _masteryMax;
    std::string _multiplayerLevelTypeIdTimeMode;
    std::string _multiplayerLevelTypeIdMovesMode;
    engine::Value _heroXPData;
    engine::Value _rankData;
    engine::Value _lobbyWinRewards;
    engine::Value _lobbyLoseRewards;
    engine::Value _defaultTips;
    std::optional<std::string> _badgeID;
    std::optional<std::vector<std::string>> _tips;
};

}  // namespace vortalis
