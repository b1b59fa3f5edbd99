#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {
class Juggler;
}

namespace vortalis {

class BaseView;
class DataEventsReporter;
class GameActionDispatcher;
class ResourceManager;

// The resource store and its companions, made by the game-data step and kept for the whole run.
struct GameDataObjects {
    std::shared_ptr<DataEventsReporter> reporter;
    std::unique_ptr<ResourceManager> store;
    std::shared_ptr<GameActionDispatcher> actionDispatcher;
    GameDataObjects();
    ~GameDataObjects();
};

// What the start-up commands need from the program around them. The game manager hands one set
// to every start-up command it registers; tests hand in their own.
struct StartupServices {
    // Starts loading the asset group "common" and calls `done` once it has loaded. Without it
    // the group counts as loaded at once.
    std::function<void(std::function<void()> done)> loadCommonAssets;
    // Applies the master server's login reply to the game data (the descriptions are loaded by
    // then). Without it the reply is only logged.
    std::function<void(const engine::Value& reply)> applyLoginReply;
    // Shows a message box without a button above everything; the start-up ends there. Without
    // it the message is only logged.
    std::function<void(std::string_view title, std::string_view text)> showFailureBox;
    // Takes the box down again (the internet-lost message, once the network is back).
    std::function<void()> hideFailureBox;
    // Builds the UI theme once the common assets are in. Without it the game's own theme is made.
    std::function<void()> createTheme;
    // Puts a screen's view on top of the named layer of the root view.
    std::function<void(std::string_view layerName, const std::shared_ptr<BaseView>& view)> addViewToLayer;
    // The display framework's root clock (the player cache's save check runs on it).
    std::shared_ptr<engine::Juggler> rootClock;
    // Where the game-data step keeps what it builds; made on first use when not given.
    std::shared_ptr<GameDataObjects> gameData = std::make_shared<GameDataObjects>();
};

}  // namespace vortalis
