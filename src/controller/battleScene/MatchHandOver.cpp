#include "controller/battleScene/MatchHandOver.h"

#include <utility>

#include "controller/battleScene/BattleSceneController.h"
#include "server/RemotingManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

std::shared_ptr<MatchHandOver> MatchHandOver::listen() {
    auto handOver = std::make_shared<MatchHandOver>(Token{});
    std::weak_ptr<MatchHandOver> weak = handOver;
    // The words the battle host acts on from its own listening on; nothing else of the game
    // server comes before the host's "GameReadyToStart".
    for (const std::string_view type : {BattleSceneController::ON_OPPONENT_LEFT, BattleSceneController::GAME_SERVER_CLOSE,
                                        BattleSceneController::ON_GAME_END}) {
        handOver->_listeners.push_back(
            RemotingManager::instance().addEventListener(type, [weak, type = std::string(type)](engine::Event& event) {
                auto self = weak.lock();
                if (!self || !self->listening()) return;
                Debug::log("The battle is loading: \"" + type + "\" is kept for it", BattleSceneController::LOG_CHANNEL);
                self->_words.push_back({type, event.data()});
            }));
    }
    return handOver;
}

std::shared_ptr<MatchHandOver> MatchHandOver::fromSceneData(const engine::Value& sceneData) {
    return DataUtils::safeValue(sceneData, SCENE_DATA_KEY).native<MatchHandOver>();
}

MatchHandOver::~MatchHandOver() { stopListening(); }

std::vector<MatchHandOver::Word> MatchHandOver::take() {
    stopListening();
    return std::exchange(_words, {});
}

void MatchHandOver::stopListening() {
    for (const engine::ListenerId id : _listeners) RemotingManager::instance().removeEventListener(id);
    _listeners.clear();
}

}  // namespace vortalis
