/*
 * Stands in for the battle HUD by writing each setup call as a line of text into steps, in call
 * order, while the rules talk to a real HeadlessHud. Layers, timer graphics and emote data are
 * ignored, and a missing player is written as "none".
 */
#include "controller/battleScene/HeadlessBattleHud.h"

#include "engine/display/Sprite.h"
#include "minigames/players/Player.h"

namespace vortalis {

// The rules' HUD exists from construction and clean does not release it, so rulesHud() is valid
// before initView and after clean.
HeadlessBattleHud::HeadlessBattleHud() : _hud(std::make_shared<HeadlessHud>()) {}

void HeadlessBattleHud::initView(engine::DisplayObjectContainer* top, engine::DisplayObjectContainer* bottom,
                                 bool movesBased, const std::string& gameType) {
    (void)top;
    (void)bottom;
    // With movesBased true and gameType "duel" the step reads "initView moves duel".
    steps.push_back(std::string("initView ") + (movesBased ? "moves " : "time ") + gameType);
    // emotes() returns null until this point; the sprite is left for the caller to place.
    _emotes = std::make_shared<engine::Sprite>();
}

void HeadlessBattleHud::setPlayers(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second) {
    // A first player with id "a" and no second one gives "setPlayers a none".
    steps.push_back("setPlayers " + (first ? first->id() : std::string("none")) + " " +
                    (second ? second->id() : std::string("none")));
}

void HeadlessBattleHud::setPlayerSoloMode(const std::shared_ptr<Player>& player) {
    steps.push_back("setPlayerSoloMode " + (player ? player->id() : std::string("none")));
}

void HeadlessBattleHud::initTimer(const std::shared_ptr<engine::DisplayObject>& graphics, std::int32_t moves,
                                  std::int32_t time) {
    (void)graphics;
    steps.push_back("initTimer " + std::to_string(moves) + " " + std::to_string(time));
}

void HeadlessBattleHud::initSettings(const std::vector<std::shared_ptr<engine::DisplayObject>>& buttons) {
    // Only the number of buttons is kept, so an empty list reads "initSettings 0".
    steps.push_back("initSettings " + std::to_string(buttons.size()));
}

void HeadlessBattleHud::initEmotePanel(const std::shared_ptr<Player>& player, const engine::Value& ownEmotes,
                                       const engine::Value& opponentEmotes, bool singlePlayer) {
    (void)ownEmotes;
    (void)opponentEmotes;
    steps.push_back("initEmotePanel " + (player ? player->id() : std::string("none")) +
                    (singlePlayer ? " single" : " multi"));
}

void HeadlessBattleHud::clean() {
    cleaned = true;
    _hud->clean();
    // The caller may have put the sprite on a layer, so it is detached before release. The test
    // allows clean before initView or twice.
    if (_emotes) _emotes->removeFromParent();
    _emotes.reset();
    _battle = nullptr;
}

}  // namespace vortalis
