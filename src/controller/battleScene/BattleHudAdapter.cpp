/*
 * Passes the battle host's HUD calls on to the drawn Hud, converting arguments where the interface
 * is more general than what the Hud takes. Containers become sprites and display objects become
 * buttons, while the player and timer calls are completed with the scene view or pieces from the
 * paired view adapter. It keeps no battle state, only shared references to the two objects.
 */
#include "controller/battleScene/BattleHudAdapter.h"

#include "controller/battleScene/BattleSceneViewAdapter.h"
#include "engine/display/Sprite.h"
#include "engine/ui/controls/Button.h"
#include "minigames/ui/BaseTimer.h"
#include "minigames/ui/Hud.h"
#include "view/battleScene/BattleSceneView.h"

namespace vortalis {

namespace {

std::shared_ptr<engine::Sprite> spriteOf(engine::DisplayObjectContainer* container) {
    if (!container) return nullptr;
    // Shares ownership with the existing owners, so the container must already be held by a
    // shared_ptr. One that is not a Sprite yields nullptr.
    return std::dynamic_pointer_cast<engine::Sprite>(container->shared_from_this());
}

}  // namespace

// Both pointers must be set, since the methods use them without a test.
BattleHudAdapter::BattleHudAdapter(std::shared_ptr<Hud> hud, std::shared_ptr<BattleSceneViewAdapter> view)
    : _hud(std::move(hud)), _view(std::move(view)) {}

// The adapter keeps ownership; callers must not delete the result or hold it beyond the HUD's
// life.
IHud* BattleHudAdapter::rulesHud() { return _hud.get(); }

void BattleHudAdapter::initView(engine::DisplayObjectContainer* top, engine::DisplayObjectContainer* bottom,
                                bool movesBased, const std::string& gameType) {
    _hud->initView(spriteOf(top), spriteOf(bottom), movesBased, gameType);
}

void BattleHudAdapter::registerBattleManager(BattleManager* battle) { _hud->registerBattleManager(battle); }

void BattleHudAdapter::setPlayers(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second) {
    // The view is dereferenced at once, so it must exist before the players are set.
    _hud->setPlayers(first, second, *_view->view());
}

void BattleHudAdapter::setPlayerSoloMode(const std::shared_ptr<Player>& player) {
    _hud->setPlayerSoloMode(player, *_view->view());
}

void BattleHudAdapter::initTimer(const std::shared_ptr<engine::DisplayObject>& graphics, std::int32_t moves,
                                 std::int32_t time) {
    (void)graphics;
    // The graphics argument is ignored in favour of the view's pieces, and a HUD without a turn
    // timer skips the call.
    if (const auto& timer = _hud->turnTimer()) timer->init(_view->timerPieces(), moves, time);
}

void BattleHudAdapter::initSettings(const std::vector<std::shared_ptr<engine::DisplayObject>>& buttons) {
    for (const auto& button : buttons)
        if (auto settings = std::dynamic_pointer_cast<engine::Button>(button)) _hud->initSettings(settings);
}

void BattleHudAdapter::initEmotePanel(const std::shared_ptr<Player>& player, const engine::Value& ownEmotes,
                                      const engine::Value& opponentEmotes, bool singlePlayer) {
    _hud->initEmotePanel(player, ownEmotes, opponentEmotes, singlePlayer);
}

void BattleHudAdapter::closeSettings() { _hud->closeSettings(); }

void BattleHudAdapter::showResultText(bool won) { _hud->showResultText(won); }

// The HUD stays referenced after cleaning, so rulesHud still returns it.
void BattleHudAdapter::clean() { _hud->clean(); }

}  // namespace vortalis
