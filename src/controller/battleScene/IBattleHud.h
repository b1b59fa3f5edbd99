#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace engine

namespace vortalis {

class BattleManager;
class IHud;
class Player;

// The battle HUD as the battle host and the end of battle drive it. The battle rules see its
// IHud (banners, the timer); the host builds the rest in the start's order. It raises on the
// global bus "updateBattleSceneController" {opponentFlag} at the start sequence and at every
// turn banner.
class IBattleHud {
public:
    virtual ~IBattleHud() = default;

    // What the battle manager and the board instance are given.
    virtual IHud* rulesHud() = 0;
    // Makes the turn timer (moves or hourglass) and the emote panel in the view's containers.
    virtual void initView(engine::DisplayObjectContainer* top, engine::DisplayObjectContainer* bottom, bool movesBased,
                          const std::string& gameType) = 0;
    virtual void registerBattleManager(BattleManager* battle) = 0;
    virtual void setPlayers(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second) = 0;
    virtual void setPlayerSoloMode(const std::shared_ptr<Player>& player) = 0;
    virtual void initTimer(const std::shared_ptr<engine::DisplayObject>& graphics, std::int32_t moves, std::int32_t time) = 0;
    virtual void initSettings(const std::vector<std::shared_ptr<engine::DisplayObject>>& buttons) = 0;
    virtual void initEmotePanel(const std::shared_ptr<Player>& player, const engine::Value& ownEmotes,
                                const engine::Value& opponentEmotes, bool singlePlayer) = 0;
    // The emote panel, which the end of battle lifts above every layer and whose "sendEmotion"
    // the PvP relay sends; nullptr without one.
    virtual std::shared_ptr<engine::DisplayObject> emotes() = 0;
    // The opponent's emote {"type", "variation"}, shown at once.
    virtual void remoteEmotion(const engine::Value& emote) = 0;
    // The settings button is disabled and an open settings popup closed.
    virtual void closeSettings() = 0;
    // The big "GAME-YOU-WON" or "GAME-YOU-LOST".
    virtual void showResultText(bool won) = 0;
    virtual void clean() = 0;
};

}  // namespace vortalis
