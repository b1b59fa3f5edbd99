/*
 * Runs the screen after a battle: it builds the view, listens to its buttons and turns the presses
 * into scene changes on the global event bus. init reads the finished battle's configuration and
 * hooks the listeners, and setSceneAsset then draws the view. The presses end in nextHandler,
 * rematchHandler or startBattle, which share the configuration kept by init. startBattle takes the
 * listeners off before it does anything else. clean can run twice, from the owner and from the
 * destructor, so it leaves empty members behind.
 */
#include "controller/battleScene/BattleResultViewController.h"


#include "config/ControllerConfig.h"
#include "config/GameConfig.h"
#include "config/LayerNames.h"
#include "config/SceneConfig.h"
#include "controller/battleScene/HeadlessBattleResultView.h"
#include "controller/battleScene/IBattleResultView.h"
#include "controller/play/PlayConfigs.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/constants/BehaviorNames.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "view/base/BaseView.h"

namespace vortalis {

namespace {

constexpr std::string_view IN_MENU = "inMenu";
constexpr std::string_view IN_BATTLE = "inBattle";

std::int32_t intOf(const engine::Value& record, std::string_view key) { return DataUtils::intValue(record, key, -1); }

}  // namespace

BattleResultViewController::BattleResultViewController(Services services) : _services(std::move(services)) {
    if (!_services.makeView) _services.makeView = [] { return std::make_shared<HeadlessBattleResultView>(); };
}

BattleResultViewController::~BattleResultViewController() { clean(); }

void BattleResultViewController::init(const engine::Value& data) {
    _data = data;
    _view = _services.makeView();
    _gameConfig = GameConfig::fromSceneData(data);
    _purgeBackground = true;
    // The listeners hold the controller weakly. The controller owns the view and the view's base
    // keeps the listeners, so a strong capture would close a circle and neither would be freed.
    // Once the controller is gone, a late press does nothing.
    std::weak_ptr<BattleResultViewController> weak = weak_from_this();
    auto base = _view->baseView();
    _viewListeners.push_back(base->addEventListener(IBattleResultView::NEXT, [weak](engine::Event&) {
        if (auto self = weak.lock()) self->nextHandler();
    }));
    _viewListeners.push_back(base->addEventListener(IBattleResultView::REMATCH, [weak](engine::Event& event) {
        if (auto self = weak.lock()) self->rematchHandler(event.data());
    }));
    _viewListeners.push_back(base->addEventListener(IBattleResultView::PREPARE, [weak](engine::Event&) {
        if (auto self = weak.lock()) self->startBattle(false);
    }));
}

void BattleResultViewController::setSceneAsset(std::shared_ptr<engine::Image> image) {
    (void)image;
    if (_view) _view->createView(_data);
    CustomEventDispatcher::instance().executePushStateCommand(-1, -1, IN_MENU);
}

std::shared_ptr<BaseView> BattleResultViewController::currentView() const { return _view ? _view->baseView() : nullptr; }

// The button says "Main menu": it leads to the hub itself, which has no side bar over it.
void BattleResultViewController::nextHandler() {
    auto& bus = CustomEventDispatcher::instance();
    bus.executeChangeSceneCommand(SceneConfig::MAIN_MENU_SCENE, engine::Value::object({{"transition", false}}));
    bus.executeChangeOverlaySceneCommand(
        "", engine::Value::object({{"transition", false}, {"previousScene", ControllerConfig::MAIN_HUD_CONTROLLER}}));
}

void BattleResultViewController::rematchHandler(const engine::Value& data) {
    if (!_gameConfig) return;
    const engine::Value opponentId = DataUtils::safeValue(_gameConfig->remotePlayerGameData(), GameConfig::ID);
    const bool ranked = DataUtils::booleanValue(data, "ranked", false);
    // A challenge needs an unranked battle, a known opponent id and an isFriend service that says
    // yes. If one of these fails, the press falls through to startBattle(true). The challenge path
    // returns without removing the view listeners, so the buttons still answer afterwards.
    if (!ranked && !opponentId.isNullish() && _services.isFriend && _services.isFriend(opponentId)) {
        const engine::Value& gameData = _gameConfig->gameData();
        CustomEventDispatcher::instance().dispatchEventWith(
            CHALLENGE_REQUEST, true,
            engine::Value::object({{"mode", intOf(gameData, GameConfig::BATTLE_MODE)},
                                   {"type", intOf(gameData, GameConfig::BATTLE_TYPE)},
                                   {"uid", opponentId},
                                   {"username", DataUtils::safeValue(gameData, GameConfig::OPPONENT_NAME)}}));
        return;
    }
    startBattle(true);
}

// Practice battles reuse the same configuration: a rematch goes straight to the battle scene, the
// other press to the preparation scene. Other battles go to the preparation scene with a copy of
// the configuration, and a rematch enters it at PHASE_WAIT. For example, a practice press on
// PREPARE gives preparationScene without a phase.
void BattleResultViewController::startBattle(bool rematch) {
    Debug::log("End game startBattle.");
    removeViewListeners();
    if (!_gameConfig) return;
    auto& bus = CustomEventDispatcher::instance();
    // The reference is const, yet set writes into the record the configuration holds. That is how
    // the computer hero drawn below reaches the next battle, through the same _gameConfig.
    const engine::Value& gameData = _gameConfig->gameData();
    const std::int32_t battleType = intOf(gameData, GameConfig::BATTLE_TYPE);
    const std::int32_t battleMode = intOf(gameData, GameConfig::BATTLE_MODE);
    if (DataUtils::booleanValue(gameData, GameConfig::PRACTICE, false)) {
        const std::string aiHero = PlayConfigs::drawEasyComputerHero();
        gameData.set(std::string(GameConfig::AI_TYPE_ID), aiHero.empty() ? engine::Value(nullptr) : engine::Value(aiHero));
        // The last opponent's name must not stay on the new hero. With an empty name,
        // BattleSceneController::startAIMultiPlayer shows the title of the drawn hero instead.
        gameData.set(std::string(GameConfig::OPPONENT_NAME), "");
        auto description = ResourceManager::instance() && !aiHero.empty()
                               ? ResourceManager::instance()->getResourceDescriptionByTypeId(aiHero)
                               : nullptr;
        if (description && description->heroBehavior()) {
            const HeroBehavior& hero = *description->heroBehavior();
            const engine::Value& opponent = _gameConfig->remotePlayerGameData();
            const auto skin = hero.getRandomSkinTypeId();
            const auto aura = hero.getRandomAuraTypeId();
            opponent.set(std::string(GameConfig::SKIN), skin ? engine::Value(*skin) : engine::Value(nullptr));
            opponent.set(std::string(GameConfig::AURA), aura ? engine::Value(*aura) : engine::Value(nullptr));
        } else {
            Debug::error("Can't find BOT with typeId: " + aiHero);
        }
        // Keeps clean from purging the uncached pictures when this screen goes, because the
        // rematch below hands the view's background image on to the preloader.
        _purgeBackground = false;
        const engine::Value config = GameConfig::toValue(_gameConfig);
        if (rematch) {
            bus.executePushStateCommand(battleType, battleMode, IN_BATTLE);
            bus.executeShowViewCommand(
                ControllerConfig::PRELOADER_CONTROLLER, LayerNames::PRELOADER_LAYER,
                engine::Value::object({{"viewData", engine::Value::object({{"image", _view ? _view->backgroundImage() : engine::Value()},
                                                                           {"clearBg", true}})}}));
            bus.executeCleanControllerCommand(ControllerConfig::MAIN_HUD_CONTROLLER);
            bus.executeChangeSceneCommand("battleScene",
                                          engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), config},
                                                                 {"transition", false}}));
        } else {
            bus.executeChangeSceneCommand("preparationScene",
                                          engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), config}}));
        }
        return;
    }
    const engine::Value next = GameConfig::toValue(_gameConfig->copyForNextBattle());
    if (rematch) {
        bus.executePushStateCommand(battleType, battleMode, IN_BATTLE);
        bus.executeChangeSceneCommand("preparationScene",
                                      engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), next},
                                                             {"phase", "PHASE_WAIT"}}));
    } else {
        bus.executeChangeSceneCommand("preparationScene",
                                      engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), next}}));
    }
}

void BattleResultViewController::removeViewListeners() {
    if (_view && _view->baseView())
        for (const engine::ListenerId id : _viewListeners) _view->baseView()->removeEventListener(id);
    _viewListeners.clear();
}

void BattleResultViewController::clean() {
    // The test of _view also makes the purge happen once: the first clean drops the view, so a
    // second call from the destructor skips this line.
    if (_purgeBackground && _view && _services.purgeNotCached) _services.purgeNotCached();
    _data = engine::Value();
    removeViewListeners();
    if (_view) {
        _view->clean();
        if (auto base = _view->baseView()) base->removeFromParent(true);
    }
    _view.reset();
}

}  // namespace vortalis
