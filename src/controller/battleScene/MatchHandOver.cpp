#include "controller/battleScene/MatchHandOver.h"

#include <utility>

#include "controller/battleScene/BattleSceneController.h"
#include "events/CustomEventDispatcher.h"
#include "server/RemotingManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

std::shared_ptr<MatchHandOver> MatchHandOver::listen(MatchGameServer gameServer) {
    auto handOver = std::make_shared<MatchHandOver>(Token{});
    handOver->_gameServer = std::move(gameServer);
    std::weak_ptr<MatchHandOver> weak = handOver;
    // The words the battle host acts on from its own listening on; nothing else of the game
    // server comes before the host's "GameReadyToStart".
    for (const std::string_view type : {BattleSceneController::ON_OPPONENT_LEFT, BattleSceneController::GAME_SERVER_CLOSE,
                                        BattleSceneController::ON_GAME_END}) {
        handOver->_listeners.push_back(
            RemotingManager::instance().addEventListener(type, [weak, type = std::string(type)](engine::Event& event) {
                auto self = weak.lock();
                if (!self || !self->listening()) return;
                if (!self->_gameServer.takes(type, event, "not kept for the loading battle", BattleSceneController::LOG_CHANNEL))
                    return;
                Debug::log("The battle is loading: \"" + type + "\" is kept for it", BattleSceneController::LOG_CHANNEL);
                self->_words.push_back({type, event.data()});
            }));
    }
    // A lost master or chat link: the server link pauses the game ("pause") behind its reconnect
    // popup, whose sign-in ends by reconnecting the live controllers. The battle host hears both
    // only once it lives; until then they are kept with the rest, in order.
    auto& bus = CustomEventDispatcher::instance();
    handOver->_busListeners.push_back(bus.addEventListener(BattleSceneController::PAUSE, [weak](engine::Event&) {
        if (auto self = weak.lock(); self && self->listening()) self->keep(BattleSceneController::PAUSE);
    }));
    handOver->_busListeners.push_back(bus.addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [weak](engine::Event& event) {
        auto self = weak.lock();
        if (self && self->listening() && event.data().get(CustomEventDispatcher::COMMAND_NAME).toText() == RECONNECT)
            self->keep(RECONNECT);
    }));
    return handOver;
}

std::shared_ptr<MatchHandOver> MatchHandOver::fromSceneData(const engine::Value& sceneData) {
    return DataUtils::safeValue(sceneData, SCENE_DATA_KEY).native<MatchHandOver>();
}

MatchHandOver::~MatchHandOver() { stopListening(); }

void MatchHandOver::keep(std::string_view type) {
    Debug::log("The battle is loading: \"" + std::string(type) + "\" is kept for it", BattleSceneController::LOG_CHANNEL);
    _words.push_back({std::string(type), engine::Value()});
}

std::vector<MatchHandOver::Word> MatchHandOver::take() {
    stopListening();
    return std::exchange(_words, {});
}

void MatchHandOver::stopListening() {
    for (const engine::ListenerId id : _listeners) RemotingManager::instance().removeEventListener(id);
    _listeners.clear();
    for (const engine::ListenerId id : _busListeners) CustomEventDispatcher::instance().removeEventListener(id);
    _busListeners.clear();
}

}  // namespace vortalis
