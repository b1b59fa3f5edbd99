#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "events/ICommand.h"

namespace vortalis {

// "logoutCommand": signs the player out and in again without restarting the program. It closes
// every server link (a battle's game-server link too), forgets what the servers said and the
// signed-in user's credentials, rebuilds the game data from its first load, applies the next
// login's reply once, runs the full sign-in ("initRemotingManagerCommand", not a reconnect) and
// returns to the main menu. The player cache sends nothing to the server meanwhile: a state
// built from the emptied store must never replace the account's copy.
class LogoutCommand : public ICommand {
public:
    static constexpr std::string_view MAIN_HUD_CONTROLLER = "MainHudController";
    static constexpr std::string_view PRELOADER_LAYER = "preloaderLayer";
    static constexpr std::string_view START_SCENE = "startScene";
    static constexpr std::string_view MAIN_MENU_SCENE = "mainMenuScene";

    ~LogoutCommand() override;

    void initControllerFactory(std::shared_ptr<ControllerFactory> factory) override { _factory = std::move(factory); }
    void execute(const engine::Value& data = engine::Value()) override;
    void clean() override { _factory.reset(); }

private:
    void onDataLoaded(const engine::Value& reply);
    void ready();

    std::shared_ptr<ControllerFactory> _factory;
    engine::ListenerId _dataLoadedListener = 0;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace vortalis
