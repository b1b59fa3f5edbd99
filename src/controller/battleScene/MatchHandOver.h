#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/CommandConfig.h"
#include "controller/battleScene/MatchGameServer.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

// The ear of a match between the match finder handing it to the battle and the battle host
// listening itself. The battle's assets load in between, for seconds; without it the opponent
// leaving ("onOpponentLeft"), this device's game-server link closing ("GSclose") or the master's
// "onGameEnd" calling the match no contest would reach nobody, and the player would wait on the
// loading screen for a room that is gone.
//
//   auto handOver = MatchHandOver::listen(gameServer);   // the finder, as it hands the battle over
//   sceneData.set(SCENE_DATA_KEY, Value::native(handOver));
//   auto words = MatchHandOver::fromSceneData(data)->take();   // the host, as it starts listening
//
// It also keeps the server link's answer to a lost master or chat link, which the host hears
// only once it lives: the bus event "pause" (the game held behind the reconnect popup) and the
// reconnect of the live controllers once the player has signed in again (RECONNECT), so that the
// battle, once built, is held and then lost by the lost link as a running one is.
//
// It hears only from listen() on, and keeps only what is this match's (MatchGameServer): the
// words of the game-server connection it is given (its "GSclose", its "onOpponentLeft" and
// its "onGameEnd", a result or a no contest), and of any other connection only the master's "onGameEnd"
// calling the match no contest, as the battle host takes them once it listens. So no late word
// of an earlier room, nor one of a connection opened since, can end the new battle. The words are taken once: take() hands them over in arrival order and
// stops listening; a second take() gets none, so no battle acts on a word twice. Dropped
// untaken, it stops listening.
class MatchHandOver {
public:
    // The key of the scene data of "battleScene" that carries it.
    static constexpr std::string_view SCENE_DATA_KEY = "matchHandOver";
    // The word of the live controllers' reconnect: the command of that name ran.
    static constexpr std::string_view RECONNECT = CommandConfig::RECONNECT_ACTIVE_CONTROLLERS_COMMAND;

    struct Word {
        // The server link's event ("onOpponentLeft", "GSclose" or "onGameEnd"), the bus event
        // "pause", or RECONNECT.
        std::string type;
        engine::Value data;
    };

    // For the match of that game-server connection (the match finder's); by default the one held now.
    static std::shared_ptr<MatchHandOver> listen(MatchGameServer gameServer = MatchGameServer::held());
    // The one in the scene data; nullptr when there is none.
    static std::shared_ptr<MatchHandOver> fromSceneData(const engine::Value& sceneData);

    ~MatchHandOver();
    MatchHandOver(const MatchHandOver&) = delete;
    MatchHandOver& operator=(const MatchHandOver&) = delete;

    std::vector<Word> take();
    bool listening() const noexcept { return !_listeners.empty(); }
    // The match's game-server connection, as it stood at listen(): the battle host takes the
    // match's words from it alone.
    const MatchGameServer& gameServer() const noexcept { return _gameServer; }

private:
    struct Token {};

public:
    explicit MatchHandOver(Token) {}

private:
    void stopListening();
    void keep(std::string_view type);

    std::vector<Word> _words;
    MatchGameServer _gameServer;
    std::vector<engine::ListenerId> _listeners;
    std::vector<engine::ListenerId> _busListeners;
};

}  // namespace vortalis
