#pragma once

// A quick fight from the timed tile as the preparation screen hands it to the match finder:
// the player's choices and the battle's kind, nothing the match itself fills.

#include <memory>

#include "config/GameConfig.h"

namespace vortalis::test {

inline std::shared_ptr<GameConfig> quickFightConfig() {
    auto config = std::make_shared<GameConfig>();
    const engine::Value& data = config->gameData();
    data.set("gameType", GameConfig::MULTI_PLAYER);
    data.set("fightType", "quickFight");
    data.set("aiTypeId", nullptr);
    data.set("login", "anna");
    data.set("levelTypeId", "level-multiplayer-time");
    data.set("battleType", GameConfig::BATTLE_TYPE_TIME);
    data.set("battleMode", GameConfig::BATTLE_MODE_RANKED);
    data.set("player", "emily");
    data.set("skin", nullptr);
    data.set("aura", "aura-ConcentrationAura");
    return config;
}

}  // namespace vortalis::test
