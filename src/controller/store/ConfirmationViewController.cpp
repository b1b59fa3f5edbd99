/*
 * Runs a purchase screen from opening to leaving. init keeps the scene data and listens to the
 * view's two events; setSceneAsset then builds the view from the ids in that data, so init has to
 * come first. A confirm event looks up the item and either shows a popup about the missing cost or
 * starts PurchaseFlow, whose callbacks end the purchase. The scene data links the steps: purchased
 * writes to it, and goBack reads it to choose the next screen.
 */
#include "controller/store/ConfirmationViewController.h"

#include "config/AppConstants.h"
#include "config/CommandConfig.h"
#include "config/SceneConfig.h"
#include "events/CustomEventDispatcher.h"
#include "manager/AuraUpgradeManager.h"
#include "socialTemplate/resources/IPopupService.h"
#include "socialTemplate/resources/PurchaseFlow.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "view/popup/GenericPopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"
#include "view/store/ConfirmationView.h"

namespace vortalis {

namespace {

// Serves twice: as the "backTo" value goBack compares with, and as the scene name it then
// requests.
constexpr std::string_view AURA_CARD = "auraSceneView";

CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }

// An empty id counts as absent, so callers have only nullopt to test for.
std::optional<std::string> idOf(const engine::Value& data, std::string_view key) {
    const auto text = DataUtils::safeValue(data, key).toTextOrNull();
    return text && !text->empty() ? text : std::nullopt;
}

// The purchase flow's popups, shown through the game's popup layers.
class LayerPopups : public IPopupService {
public:
    void showGenericPopup(const engine::Value& data, std::string_view layerName, bool modal, bool centred) override {
        // Through create: a popup made without its construction steps would show as nothing.
        PopUpManager::addPopUp(BasePopup::create<GenericPopup>(data), layerName, modal, centred);
    }
    bool showPopupByTypeId(std::string_view popupTypeId, const engine::Value& data) override {
        auto popup = PopupFactory::createPopupByTypeId(popupTypeId, data);
        // When the factory gives no popup, nothing is shown and the caller learns it from the
        // false result.
        if (popup) PopUpManager::addPopUp(popup);
        return popup != nullptr;
    }
};

}  // namespace

// LayerPopups has no state and no pointer to this controller, so it stays usable after the
// controller is gone.
ConfirmationViewController::ConfirmationViewController() { PurchaseFlow::popups(std::make_shared<LayerPopups>()); }

ConfirmationViewController::~ConfirmationViewController() { *_alive = false; }

void ConfirmationViewController::init(const engine::Value& data) {
    // Anything but an object becomes an empty object, so purchased can set a key on it later.
    _sceneData = data.isObject() ? data : engine::Value::object();
    _view = std::make_shared<ConfirmationView>();
    // The weak pointer expires with the controller, so a view that outlives it cannot call through
    // a dangling this.
    std::weak_ptr<bool> alive = _alive;
    _view->addEventListener(ConfirmationView::GO_BACK, [this, alive] {
        if (alive.lock() && !_purchasing) goBack();
    });
    _view->addEventListener(ConfirmationView::CONFIRM_PURCHASE, [this, alive] {
        if (alive.lock() && !_purchasing) confirmPurchase();
    });
}

void ConfirmationViewController::setSceneAsset(std::shared_ptr<engine::Image>) {
    if (_view)
        _view->createView(idOf(_sceneData, "heroTypeId"), idOf(_sceneData, "skinTypeId"), idOf(_sceneData, "auraTypeId"));
}

std::shared_ptr<BaseView> ConfirmationViewController::currentView() const { return _view; }

void ConfirmationViewController::confirmPurchase() {
    ResourceManager* store = ResourceManager::instance();
    // A missing store, view or description all end in the same null, which is logged and leaves
    // the screen usable.
    auto description = store && _view ? store->getResourceDescriptionByTypeId(_view->itemId()) : nullptr;
    if (!description) {
        Debug::error("confirmation: nothing to buy under '" + (_view ? _view->itemId() : std::string()) + "'");
        return;
    }
    const auto& purchase = description->purchasableBehavior();
    const bool storeOpens = AppConstants::storeAvailable() && AppConstants::platform != AppConstants::PLATFORM_STEAM;
    // All four conditions must hold to stop here. A real-money cost, an affordable one, or an item
    // without purchase behaviour goes on to PurchaseFlow even where the store cannot open. The
    // return comes before _purchasing is set, so both buttons keep working.
    if (purchase && !storeOpens && !PurchaseFlow::isRealMoneyCost(purchase->buyCost().get()) &&
        !store->checkCostWithDescription(*description)) {
        // There is no shards store to send the player to: say what is missing, and stay.
        auto missing = std::make_shared<TypeValueList>(store->getMissingCostWithDescription(*description));
        if (auto popup = PopupFactory::createPopupByTypeId(PurchaseFlow::POPUP_NOT_ENOUGH,
                                                           engine::Value::object({{"missing", engine::Value::native(missing)},
                                                                                  {"noStore", true}})))
            PopUpManager::addPopUp(popup);
        return;
    }
    // Set before the call: if a callback ran inside purchaseItem, setting it afterwards would
    // leave the flag true and both buttons dead.
    _purchasing = true;
    std::weak_ptr<bool> alive = _alive;
    PurchaseFlow::purchaseItem(
        description, 1,
        [this, alive] {
            if (!alive.lock()) return;
            _purchasing = false;
            purchased();
        },
        [this, alive](const engine::Value&) {
            if (alive.lock()) _purchasing = false;
        },
        engine::Value::object({{"sceneName", SceneConfig::CONFIRMATION_SCENE}, {"sceneData", _sceneData}}));
}

void ConfirmationViewController::purchased() {
    // clean may have dropped the view while the purchase was running, and then there is no item id
    // to work with.
    if (!_view) return;
    if (_view->isAura()) {
        const std::string& aura = _view->itemId();
        AuraUpgradeManager::updateCurrent(engine::Value::object({{aura, 0}}),
                                          engine::Value::object({{aura, engine::Value::object({{"amt", -1}})}}));
        // goBack looks this id up, so with "backTo" set to "auraSceneView" the card opens on the
        // aura just bought, not on the one the player came from.
        _sceneData.set("previousItem", aura);
    }
    _view->purchaseSuccesful();
}

void ConfirmationViewController::goBack() {
    if (DataUtils::safeValue(_sceneData, "backTo").toTextOrNull() == std::string(AURA_CARD)) {
        ResourceManager* store = ResourceManager::instance();
        const auto previous = idOf(_sceneData, "previousItem");
        // No store or no "previousItem" gives a null item; the card is still requested, with an
        // explicit null under "aura".
        auto item = store && previous ? store->getResourceItemByTypeId(*previous) : nullptr;
        bus().executeChangeSceneCommand(AURA_CARD, engine::Value::object({{"transition", false},
                                                                          {"aura", item ? engine::Value::native(item) : engine::Value(nullptr)}}));
        return;
    }
    bus().executeCommand(CommandConfig::GO_BACK_COMMAND, engine::Value::object({{"byQueue", true}}));
}

void ConfirmationViewController::clean() {
    *_alive = false;
    // A repeated clean stops here. Dropping the view below also makes later setSceneAsset and
    // purchased calls do nothing.
    if (!_view) return;
    _view->clean();
    _view->removeFromParent(true);
    _view.reset();
}

}  // namespace vortalis
