/*
 * Passes the battle host's calls on to the drawn BattleSceneView and converts between the two
 * sides: shared layers become raw pointers, coordinates become a point, and a board becomes its
 * effects controller. Besides the view it keeps the pieces of the latest timer, for the HUD to
 * animate, and the column that shows the board's info texts. The board gets at that column through
 * the callbacks from boardServices.
 */
#include "controller/battleScene/BattleSceneViewAdapter.h"

#include "controller/JugglerController.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/ui/controls/Button.h"
#include "minigames/common/effects/EffectsController.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/players/Player.h"
#include "minigames/ui/FloatingText.h"
#include "view/battleScene/BattleSceneView.h"

namespace vortalis {

// The view must not be null, as the forwarding methods use it without a test.
BattleSceneViewAdapter::BattleSceneViewAdapter(std::shared_ptr<BattleSceneView> view) : _view(std::move(view)) {}

std::shared_ptr<BattleSceneViewAdapter> BattleSceneViewAdapter::create(const std::string& backgroundTexture) {
    return std::make_shared<BattleSceneViewAdapter>(BattleSceneView::create(backgroundTexture));
}

std::shared_ptr<BaseView> BattleSceneViewAdapter::baseView() { return _view; }

// The text column is made on the first call and reused afterwards, so services handed out by
// repeated calls write into the same column instead of overlapping ones.
MinigameManager::Services BattleSceneViewAdapter::boardServices() {
    MinigameManager::Services services;
    // A factory rather than an object: every call of it gives a new effects controller.
    services.effectsController = [] { return EffectsController::create(); };
    // The effect layers' origin is the stage's, as the board instance's container has it.
    // Spell names and notices run on the menu clock: a battle held by the tutorial's coach (or
    // the settings) would otherwise freeze them halfway up from below the screen.
    if (!_infoTexts)
        _infoTexts = std::make_shared<InfoTextColumn>(
            _view->effectTopContainer(), [] { return JugglerController::instance().menu(); }, _view->anchorsShared());
    // The callback may outlive this adapter, so it holds the column weakly; once the column is
    // gone, a text is silently dropped.
    services.showInfoText = [texts = std::weak_ptr<InfoTextColumn>(_infoTexts)](std::string_view text, std::uint32_t color) {
        if (auto column = texts.lock()) column->show(text, color);
    };
    return services;
}

void BattleSceneViewAdapter::createView() { _view->createView(); }

// This and the other layer getters lend a raw pointer while ownership stays with the view, so the
// caller must neither delete it nor keep it longer than the view's layer lives.
engine::DisplayObjectContainer* BattleSceneViewAdapter::boardContainer() { return _view->boardContainer().get(); }

engine::DisplayObjectContainer* BattleSceneViewAdapter::dynamicTopContainer() { return _view->dynamicTopContainer().get(); }

engine::DisplayObjectContainer* BattleSceneViewAdapter::tutorialContainer() { return _view->tutorialContainer().get(); }

engine::DisplayObjectContainer* BattleSceneViewAdapter::dynamicBottomContainer() {
    return _view->dynamicBottomContainer().get();
}

void BattleSceneViewAdapter::createBoard(double x, double y, double width, double height) {
    _view->createBoard(engine::Point{x, y}, width, height);
}

void BattleSceneViewAdapter::createAvatar(const std::shared_ptr<Player>& player, bool leftSide, bool solo,
                                          const std::string& avatarId) {
    // Without a player no avatar is drawn; the test has to come first because the view takes a
    // reference.
    if (player) _view->createAvatar(*player, leftSide, solo, avatarId);
}

// Returns a single piece to stand for the whole timer, while timerPieces() gives the full set. A
// second call replaces the stored set.
std::shared_ptr<engine::DisplayObject> BattleSceneViewAdapter::createTimer(std::int32_t moves, std::int32_t time, bool solo) {
    // The pieces hang on the view's layers; the HUD's timer animates them through the view.
    _timerPieces = _view->createTimer(moves, time, solo);
    // With three slices the first one is returned; with none the drip stands in, and it may itself
    // be null.
    if (!_timerPieces.slices.empty()) return _timerPieces.slices.front();
    return _timerPieces.drip;
}

std::vector<std::shared_ptr<engine::DisplayObject>> BattleSceneViewAdapter::createSettings() {
    // The list holds one button or is empty, so the caller never meets a null entry.
    if (auto button = _view->createSettings()) return {std::static_pointer_cast<engine::DisplayObject>(button)};
    return {};
}

void BattleSceneViewAdapter::addEffectLayers(MinigameManager* board) {
    // Does nothing for a null board or one without an effects controller, so the call only has
    // effect once the board has its controller.
    if (board && board->effectsController()) _view->addEffectLayers(*board->effectsController());
}

void BattleSceneViewAdapter::flattenOnStart() { _view->flattenOnStart(); }

void BattleSceneViewAdapter::fadeOut() { _view->fadeOut(); }

void BattleSceneViewAdapter::switchToEndGameView() { _view->switchToEndGameView(); }

void BattleSceneViewAdapter::hideAvatar(bool isPlayer) { _view->hideAvatar(isPlayer); }

// Cleans the view alone; the text column and the timer pieces remain held by the adapter.
void BattleSceneViewAdapter::clean() { _view->clean(); }

}  // namespace vortalis
