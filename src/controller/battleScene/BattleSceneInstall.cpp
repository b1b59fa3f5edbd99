/*
 * Plugs the battle into the program by registering two controller makers, one for the battle scene
 * and one for its result screen. Each maker fills a Services struct with callbacks from this file,
 * and the controller gets its drawn view, HUD, layouts or result screen through them. The view and
 * the HUD belong together: makeHud expects the very view that makeView built. Lookups that find
 * nothing answer with an empty value, a null or an empty function, so the receiver has to test for
 * that.
 */
#include "controller/battleScene/BattleSceneInstall.h"

#include <sstream>

#include <pugixml.hpp>

#include "engine/display/Mesh.h"

#include "config/ControllerConfig.h"
#include "config/GameConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/battleScene/BattleHudAdapter.h"
#include "controller/battleScene/BattleResultViewController.h"
#include "controller/battleScene/IBattleResultView.h"
#include "controller/battleScene/BattleSceneController.h"
#include "controller/battleScene/BattleSceneViewAdapter.h"
#include "minigames/common/actions/SkillActionFactory.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/players/Player.h"
#include "minigames/ui/Hud.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/BlockBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "view/battleScene/BattleResultView.h"
#include "view/battleScene/BattleSceneView.h"
#include "view/battleScene/animations/CharacterAnimation.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

namespace {

// Returned as the interface, yet the object is a BattleSceneViewAdapter, and makeHud relies on
// that when it casts the view back.
std::shared_ptr<IBattleSceneView> makeView(const std::string& background) {
    // The gems, effects and emotes take their pictures from the battle's group, loaded by now.
    BlockAssets::instance().setAssetManager(GameAssetManager::instance().assetManager(GameAssetManager::BATTLE_SCENE));
    auto adapter = BattleSceneViewAdapter::create(background);
    // The view calls this for a hero it has to draw; a null answer means there is no hero to show.
    adapter->view()->setAvatarBuilder([](const Player& player, const std::string& avatarId) -> std::shared_ptr<ICharacterAnimation> {
        // shared_from_this on a const Player gives a pointer to const, so the cast restores the
        // mutable type that create is handed. The player must already be owned by a shared_ptr,
        // otherwise shared_from_this throws.
        auto hero = CharacterAnimation::create(std::const_pointer_cast<Player>(player.shared_from_this()), avatarId);
        if (hero->skeletonView()) return hero;
        Debug::warning("No skeleton for the hero avatar \"" + avatarId + "\": the hero is not drawn");
        // The half-made hero is cleaned before it is dropped, because null is returned and nobody
        // else could do it later.
        hero->clean();
        return nullptr;
    });
    return adapter;
}

// The battle's settings button opens the game's settings popup (its concede or tutorial exit);
// the battle's end closes one still open. The battle goes dark under it: its own backdrop alone
// leaves a lit board showing through the sliders.
std::function<void()> openSettingsPopup(const engine::Value& data) {
    auto popup = PopupFactory::createPopupByTypeId(Hud::SETTINGS_POPUP, data);
    // An empty function tells the caller that nothing opened. It must be tested before use, since
    // calling an empty std::function throws.
    if (!popup) return {};
    Debug::log("Battle settings shown from: " + data.get("from").toText());
    PopUpManager::addPopUp(popup, {}, true, true, PopUpManager::darkOverlayFactory);
    // The closer holds the popup weakly, so keeping the closer around does not keep a dismissed
    // popup alive.
    std::weak_ptr<BasePopup> weak = popup;
    return [weak] {
        // Two checks are needed: lock fails once the popup is destroyed, and isPopUp is false for
        // one that still exists but is no longer up.
        if (auto shown = weak.lock(); shown && PopUpManager::isPopUp(shown.get())) shown->closePopup();
    };
}

// The view has to come from makeView: for any other type the cast yields null, and the adapter
// would be built without a view. The config is read at once and must not be null.
std::shared_ptr<IBattleHud> makeHud(const std::shared_ptr<GameConfig>& config, const std::shared_ptr<IBattleSceneView>& view) {
    auto hud = std::make_shared<Hud>(config->gameData());
    hud->setSettingsPopupOpener(openSettingsPopup);
    return std::make_shared<BattleHudAdapter>(hud, std::dynamic_pointer_cast<BattleSceneViewAdapter>(view));
}

// A board layout is an XML asset of the battle's group, loaded with the scene. The board reads
// its text through the level parser, which checks what it accepts.
std::optional<std::string> levelLayout(const std::string& name) {
    const auto document = GameAssetManager::instance().getXML(name, GameAssetManager::BATTLE_SCENE);
    // Empty optional means there is no such asset, which stays distinct from a layout whose text
    // is short or blank.
    if (!document) return std::nullopt;
    std::ostringstream text;
    // Raw format adds no indentation or line breaks, so the text carries the layout without extra
    // whitespace between its nodes.
    document->save(text, "", pugi::format_raw);
    return text.str();
}

// Walks from store to description to behaviour, and a gap at any step ends in a default Value
// instead of a null dereference. A type that is not a gem therefore gives an empty record.
engine::Value gemRecord(std::string_view typeId) {
    const ResourceManager* store = ResourceManager::instance();
    auto description = store ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
    const BlockBehavior* behavior = description ? description->blockBehavior().get() : nullptr;
    return behavior ? behavior->gemRecord() : engine::Value();
}

// The game's drawn result screen as its controller drives it.
class BattleResultViewAdapter : public IBattleResultView {
public:
    std::shared_ptr<BaseView> baseView() override { return _view; }
    void createView(const engine::Value& resultData) override { _view->createView(resultData); }
    engine::Value backgroundImage() const override {
        // A missing picture becomes a default Value, so the receiver never gets a native wrapper
        // around null.
        return _view->backgroundImage() ? engine::Value::native(_view->backgroundImage()) : engine::Value();
    }
    void clean() override { _view->clean(); }

private:
    // Made together with the adapter, so baseView can be asked for before createView has filled
    // the screen.
    std::shared_ptr<BattleResultView> _view = BattleResultView::create();
};

}  // namespace

// Has to run before a battle or result controller is requested from the factory. The makers
// registered here run later, and each run builds its own Services.
void BattleSceneInstall::install(ControllerFactory& controllers, std::shared_ptr<engine::Juggler> rootClock) {
    SkillActionFactory::install();
    BlockDataFactory::setBehaviorSource(gemRecord);
    // The clock is captured by value, so the registered maker shares ownership of it and it
    // outlives this call.
    controllers.registerController(ControllerConfig::BATTLE_SCENE_CONTROLLER, [rootClock] {
        BattleSceneController::Services services;
        services.rootClock = rootClock;
        services.makeView = makeView;
        services.makeHud = makeHud;
        services.levelLayout = levelLayout;
        return std::make_shared<BattleSceneController>(services);
    });
    controllers.registerController(ControllerConfig::BATTLE_RESULT_SCENE_CONTROLLER, [] {
        BattleResultViewController::Services services;
        // Each call makes a new adapter with its own result view, so no screen inherits the data
        // of an earlier battle.
        services.makeView = [] { return std::make_shared<BattleResultViewAdapter>(); };
        return std::make_shared<BattleResultViewController>(services);
    });
}

}  // namespace vortalis
