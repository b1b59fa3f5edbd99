#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

// The ear of a match between the match finder handing it to the battle and the battle host
// listening itself. The battle's assets load in between, for seconds; without it the opponent
// leaving ("onOpponentLeft"), this device's game-server link closing ("GSclose") or the master's
// "onGameEnd" calling the match no contest would reach nobody, and the player would wait on the
// loading screen for a room that is gone.
//
//   auto handOver = MatchHandOver::listen();   // the finder, as it hands the battle over
//   sceneData.set(SCENE_DATA_KEY, Value::native(handOver));
//   auto words = MatchHandOver::fromSceneData(data)->take();   // the host, as it starts listening
//
// It hears only from listen() on, so nothing of an earlier room is in it (that room's
// game-server link is gone, and the master tells no player of a room it has gone on from). The
// words are taken once: take() hands them over in arrival order and stops listening; a second
// take() gets none, so no battle acts on a word twice. Dropped untaken, it stops listening.
class MatchHandOver {
public:
    // The key of the scene data of "battleScene" that carries it.
    static constexpr std::string_view SCENE_DATA_KEY = "matchHandOver";

    struct Word {
        // The server link's event: "onOpponentLeft", "GSclose" or "onGameEnd".
        std::string type;
        engine::Value data;
    };

    static std::shared_ptr<MatchHandOver> listen();
    // The one in the scene data; nullptr when there is none.
    static std::shared_ptr<MatchHandOver> fromSceneData(const engine::Value& sceneData);

    ~MatchHandOver();
    MatchHandOver(const MatchHandOver&) = delete;
    MatchHandOver& operator=(const MatchHandOver&) = delete;

    std::vector<Word> take();
    bool listening() const noexcept { return !_listeners.empty(); }

private:
    struct Token {};

public:
    explicit MatchHandOver(Token) {}

private:
    void stopListening();

    std::vector<Word> _words;
    std::vector<engine::ListenerId> _listeners;
};

}  // namespace vortalis
