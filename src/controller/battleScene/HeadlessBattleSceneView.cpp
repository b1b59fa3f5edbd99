/*
 * Keeps the battle scene's layers as empty sprites and writes the host's requests into steps as
 * text. createView must run before the layer getters are of use, since they return null until then
 * and again after clean.
 */
#include "controller/battleScene/HeadlessBattleSceneView.h"

#include "engine/core/NumberText.h"
#include "minigames/players/Player.h"

namespace vortalis {

HeadlessBattleSceneView::HeadlessBattleSceneView(std::string backgroundTexture)
    : _backgroundTexture(std::move(backgroundTexture)) {}

// Works only when this object is owned by a shared_ptr, otherwise shared_from_this throws.
std::shared_ptr<BaseView> HeadlessBattleSceneView::baseView() {
    return std::static_pointer_cast<BaseView>(shared_from_this());
}

void HeadlessBattleSceneView::createView() {
    _board = std::make_shared<engine::Sprite>();
    _top = std::make_shared<engine::Sprite>();
    _bottom = std::make_shared<engine::Sprite>();
    // Child order is layer order: bottom first, the board between, top last.
    addChild(_bottom);
    addChild(_board);
    addChild(_top);
    steps.push_back("createView");
}

void HeadlessBattleSceneView::createBoard(double x, double y, double width, double height) {
    // std::to_string would write 12.0 as "12.000000", so the recorded text depends on NumberText
    // here.
    steps.push_back("createBoard " + engine::NumberText::format(x) + "," + engine::NumberText::format(y) + " " +
                    engine::NumberText::format(width) + "x" + engine::NumberText::format(height));
}

void HeadlessBattleSceneView::createAvatar(const std::shared_ptr<Player>& player, bool leftSide, bool solo,
                                           const std::string& avatarId) {
    // Player "p1" on the left, solo, with avatar "knight" gives "createAvatar p1 left solo
    // knight"; without solo that word is left out.
    steps.push_back(std::string("createAvatar ") + (player ? player->id() : "none") + (leftSide ? " left" : " right") +
                    (solo ? " solo " : " ") + avatarId);
}

std::shared_ptr<engine::DisplayObject> HeadlessBattleSceneView::createTimer(std::int32_t moves, std::int32_t time, bool solo) {
    steps.push_back("createTimer " + std::to_string(moves) + " " + std::to_string(time) + (solo ? " solo" : ""));
    // A fresh sprite that is neither stored nor attached, so the caller gets a non-null object to
    // work with.
    return std::make_shared<engine::Sprite>();
}

std::vector<std::shared_ptr<engine::DisplayObject>> HeadlessBattleSceneView::createSettings() {
    steps.push_back("createSettings");
    // One placeholder button, so a HeadlessBattleHud given this list records "initSettings 1".
    return {std::make_shared<engine::Sprite>()};
}

void HeadlessBattleSceneView::addEffectLayers(MinigameManager* board) {
    (void)board;
    steps.push_back("addEffectLayers");
}

void HeadlessBattleSceneView::clean() {
    // steps is not cleared, so the whole record, this last entry included, can be read after the
    // layers are gone.
    steps.push_back("clean");
    BaseView::clean();
    _board.reset();
    _top.reset();
    _bottom.reset();
}

}  // namespace vortalis
