#pragma once

#include "command/BaseCommand.h"

namespace vortalis {

// "initBattleSceneCommand": the scene controller runs it once the battle's assets are in. It
// takes the battle host from the controller factory (a new one when none lives), initialises it
// with the scene data, puts its view on the minigame layer with the battle's font and builds the
// battle.
class InitBattleSceneCommand : public BaseCommand {
public:
    static constexpr std::string_view BATTLE_FONT = "OpenSans-Light";

    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
