/*
 * Shows the outcome of a battle in two strands: createView builds the layout and places the
 * buttons, while loadBackground picks what stands behind them. A named picture with a raw file is
 * requested and arrives through onPictureLoaded; otherwise showHero draws the hero over a dimmed
 * backdrop at once. The view must be held by a shared_ptr before createView, because the listeners
 * take weak references from it. The friend query must be set before createView too, since it is
 * asked there. A non-zero _loadListener means a picture is still awaited, and stopListening ends
 * that wait.
 */
#include "view/battleScene/BattleResultView.h"

#include <algorithm>

#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Mesh.h"
#include "engine/events/Event.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"
#include "view/battleScene/animations/HeroPortrait.h"

namespace vortalis {

namespace {

// Gives an empty name for an empty id, without a resource manager or without a description, so
// loadBackground has a single test for having no picture.
std::string genericViewOf(std::string_view typeId) {
    if (typeId.empty()) return {};
    auto* resources = ResourceManager::instance();
    const auto description = resources ? resources->getResourceDescriptionByTypeId(typeId) : nullptr;
    return description ? description->genericView() : std::string();
}

}  // namespace

BattleResultView::~BattleResultView() { stopListening(); }

std::shared_ptr<engine::Button> BattleResultView::makeButton(std::string_view labelKey) const {
    auto button = engine::Button::create();
    button->setStyleName(ThemeNames::MENU_NEXT_BUTTON);
    button->setLabel(Text::byKey(labelKey));
    return button;
}

// Looks up a named slot of the end-game container. A missing slot, or a missing container, is
// logged and gives null; the callers test for that, so one absent slot costs its button and not
// the screen.
std::shared_ptr<engine::DisplayObject> BattleResultView::place(std::string_view name) const {
    auto found = _endGameContainer ? _endGameContainer->getChildByName(name) : nullptr;
    if (!found) Debug::warning("Layout \"" + std::string(LAYOUT_ID) + "\" lacks the place " + std::string(name));
    return found;
}

void BattleResultView::createView(const engine::Value& sceneData) {
    const engine::Value config = sceneData.get("gameConfig");
    _ranked = sceneData.get("ranked").toBoolean();
    _fromTutorial = sceneData.get("fromTutorial").toBoolean();

    _layout = buildLayoutTree(LAYOUT_ID, {}, "the result screen");
    if (!_layout) return;
    addChild(_layout);
    updateToScreenRatio();
    // The bg container has to be found before loadBackground runs, as the picture, backdrop and
    // hero are added to it.
    if (auto bg = _layout->getChildByName("bg")) _bg = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(bg);
    loadBackground(sceneData);
    if (auto options = _layout->getChildByName("endGameContainer"))
        _endGameContainer = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(options);

    // Without the battle's configuration there is no opponent to ask about: no rematch of a
    // friend, a new match instead.
    const std::string opponent = config.get("remotePlayerGameData").get("id").toText();
    // A rematch needs an unranked battle, a known opponent id and a query that says yes; with no
    // query set, the button offers a new match.
    const bool friendly = !_ranked && !opponent.empty() && _isFriend && _isFriend(opponent);

    _changeHeroButton = makeButton(_fromTutorial ? "BUTTON-PLAY-TUTORIAL-AGAIN" : "INFO-CHANGE-CHARACTER");
    _rematchButton = makeButton(friendly ? "INFO-REMATCH" : "INFO-NEW-MATCH");
    _mainMenuButton = makeButton("INFO-MAIN-MENU");
    // The view holds the buttons and the buttons hold these handlers, so a shared pointer here
    // would form a cycle that keeps the view alive.
    std::weak_ptr<BattleResultView> weak = std::static_pointer_cast<BattleResultView>(shared_from_this());
    _mainMenuButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto view = weak.lock()) view->dispatchEventWith(NEXT);
    });
    _rematchButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        auto view = weak.lock();
        // Hiding the button first makes a second trigger return here, so one rematch is requested
        // each time the button is shown.
        if (!view || !view->_rematchButton->visible()) return;
        view->_rematchButton->setVisible(false);
        view->dispatchEventWith(REMATCH, false, engine::Value::object({{"ranked", view->_ranked}}));
    });
    _changeHeroButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto view = weak.lock()) view->dispatchEventWith(view->_fromTutorial ? PLAY_TUTORIAL_AGAIN : PREPARE);
    });

    // Against a friend the rematch takes slot 2 and slot 3 is hidden; the change-hero button is
    // built but not placed.
    if (friendly) {
        if (auto slot = place("exitOption2")) UiBuilder::replaceUiElement(slot, _rematchButton);
        if (auto third = place("exitOption3")) third->setVisible(false);
    } else {
        if (auto slot = place("exitOption3")) UiBuilder::replaceUiElement(slot, _rematchButton);
        if (auto slot = place("exitOption2")) UiBuilder::replaceUiElement(slot, _changeHeroButton);
    }
    if (auto slot = place("exitOption1")) UiBuilder::replaceUiElement(slot, _mainMenuButton);
    if (_fromTutorial) _rematchButton->setVisible(false);
}

void BattleResultView::updateToScreenRatio(bool) {
    if (!_layout) return;
    _layout->setWidth(LayoutHelper::getStageWidth());
    _layout->setHeight(LayoutHelper::getStageHeight());
    placeBackdrop();
    // The picture stays centred and the drawn hero on its feet near the bottom.
    if (_backgroundImage) _backgroundImage->setY((LayoutHelper::getStageHeight() - _backgroundImage->height()) / 2);
    if (_hero) _hero->setY(LayoutHelper::getStageHeight() - HERO_BOTTOM_MARGIN);
}

// The first id that is given decides the name: a skin id without a view leaves it empty and the
// avatar is not tried, which leads to the drawn hero.
void BattleResultView::loadBackground(const engine::Value& sceneData) {
    if (_hero) _hero->clean();
    _hero.reset();
    _backdrop.reset();
    if (_bg) _bg->removeChildren(0, -1, true);
    const std::string skin = sceneData.get("playerSkinId").toText();
    const std::string avatar = sceneData.get("avatar").toText();
    _pictureName = !skin.empty() ? genericViewOf(skin) : !avatar.empty() ? avatar : genericViewOf(sceneData.get("playerTypeId").toText());
    auto& assets = GameAssetManager::instance();
    const auto common = assets.assetManager(GameAssetManager::COMMON);
    const auto path = common && !_pictureName.empty() ? common->findRawAssetPath(_pictureName) : std::nullopt;
    if (!path) {
        showHero(sceneData);
        return;
    }
    // The pictures of earlier screens go before this one comes.
    if (auto single = assets.assetManager(GameAssetManager::NOT_CACHED)) single->purge();
    std::weak_ptr<BattleResultView> weak = std::static_pointer_cast<BattleResultView>(shared_from_this());
    _assetsAlive = assets.lifetime();
    // The listener is in place before the load is requested, so a load that completes at once is
    // still heard.
    _loadListener = assets.addEventListener(GameAssetManager::LOAD_RAW_ASSET_COMPLETE, [weak] {
        if (auto view = weak.lock()) view->onPictureLoaded();
    });
    assets.loadRawAsset(_pictureName, *path);
}

void BattleResultView::onPictureLoaded() {
    auto& assets = GameAssetManager::instance();
    // Another single picture may have finished first: wait for this one.
    if (!assets.hasTexture(_pictureName, GameAssetManager::NOT_CACHED)) return;
    // One picture is enough: dropping the listener keeps a later load from adding a second image.
    stopListening();
    _backgroundImage = engine::Image::create(assets.getTexture(_pictureName, GameAssetManager::NOT_CACHED));
    // The offset goes negative for a tall picture: a stage 600 high and a picture 800 high give
    // -100, cutting 100 from the top and the bottom alike.
    _backgroundImage->setPosition(0, (LayoutHelper::getStageHeight() - _backgroundImage->height()) / 2);
    _backgroundImage->setAlpha(0);
    if (_bg) _bg->addChild(_backgroundImage);
    // Without the menu clock nothing would raise the alpha from 0, so it is set outright.
    if (const auto& clock = JugglerController::instance().menu()) clock->tween(_backgroundImage, BACKGROUND_FADE_TIME, {{"alpha", 1}});
    else _backgroundImage->setAlpha(1);
}

void BattleResultView::showBackdrop() {
    auto picture = GameAssetManager::instance().getTexture(BACKDROP_PICTURE);
    if (!picture || !_bg) return;
    auto backdrop = engine::Image::create(picture);
    backdrop->setTouchable(false);
    backdrop->setAlpha(0);
    _bg->addChild(backdrop);
    _backdrop = backdrop;
    placeBackdrop();
    if (const auto& clock = JugglerController::instance().menu()) clock->tween(backdrop, BACKGROUND_FADE_TIME, {{"alpha", BACKDROP_ALPHA}});
    else backdrop->setAlpha(BACKDROP_ALPHA);
}

void BattleResultView::placeBackdrop() {
    if (!_backdrop) return;
    // Covers the stage whatever its aspect, centred as a background picture is.
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getStageHeight();
    // The larger ratio wins so that no edge is left bare: a 1000 by 600 stage and an 800 by 400
    // texture give 1.25 and 1.5, so scale 1.5, size 1200 by 600 and x -100.
    const double cover = std::max(width / _backdrop->texture()->width(), height / _backdrop->texture()->height());
    _backdrop->setScale(cover);
    _backdrop->setPosition((width - _backdrop->width()) / 2, (height - _backdrop->height()) / 2);
}

void BattleResultView::showHero(const engine::Value& sceneData) {
    auto hero = HeroPortrait::create(sceneData.get("playerTypeId").toText(), sceneData.get("playerSkinId").toText(), HERO_SCALE);
    if (!hero->drawsHero()) return;
    // Added before the hero, so the hero is drawn in front.
    showBackdrop();
    // Left of the buttons, standing near the bottom whatever the stage's height.
    hero->setPosition(HERO_X, LayoutHelper::getStageHeight() - HERO_BOTTOM_MARGIN);
    hero->setAlpha(0);
    if (_bg) _bg->addChild(hero);
    if (const auto& clock = JugglerController::instance().menu()) clock->tween(hero, BACKGROUND_FADE_TIME, {{"alpha", 1}});
    else hero->setAlpha(1);
    _hero = hero;
}

// The id returns to 0 afterwards, so clean and the destructor can both call this.
void BattleResultView::stopListening() {
    if (!_loadListener) return;
    // The asset manager may have gone first (at exit, or across a reset in tests).
    if (!_assetsAlive.expired()) GameAssetManager::instance().removeEventListener(_loadListener);
    _loadListener = 0;
}

void BattleResultView::clean() {
    // Stopped first, so a picture that arrives late is not added to a screen being taken down.
    stopListening();
    if (_hero) _hero->clean();
    _hero.reset();
    BaseView::clean();
    for (const auto& button : {_mainMenuButton, _rematchButton, _changeHeroButton})
        if (button) button->removeEventListeners();
    _mainMenuButton.reset();
    _rematchButton.reset();
    _changeHeroButton.reset();
    _layout.reset();
    _bg.reset();
    _endGameContainer.reset();
    _backgroundImage.reset();
    _backdrop.reset();
}

}  // namespace vortalis
