/*
 * Keeps one popup queue per named layer in a registry ordered bottom to top, and sends each call
 * to the right queue. That order carries the rule between layers: a queue's hold callback looks at
 * the entries after its own, and when a queue empties, the entries before it are offered their
 * turn. The registry is static, so it lasts until `reset`, which also detaches the queues from it.
 * `createLayerPopupManagers` has to run before popups can show; until then `addPopUp` logs an
 * error and hands the popup back.
 */
#include "view/popup/PopUpManager.h"

#include <map>
#include <vector>

#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "utils/Debug.h"
#include "view/GameView.h"
#include "view/base/BaseView.h"
#include "view/popup/BasePopup.h"
#include "view/popup/QueuePopupManager.h"

namespace vortalis {

namespace {

// One layer's queue with the listeners put on it. An id of 0 means no listener: `emptyListener` is
// set for the default layer alone, `releaseListener` for layers other than the callout layer.
struct Registered {
    std::shared_ptr<QueuePopupManager> manager;
    engine::ListenerId emptyListener = 0;
    engine::ListenerId releaseListener = 0;
};

// Registration order is kept: a popup found in no named layer is looked for bottom first.
std::vector<std::pair<std::string, Registered>>& registry() {
    static std::vector<std::pair<std::string, Registered>> managers;
    return managers;
}

// Where overlays over every layer go: the root view's main layer.
std::weak_ptr<engine::DisplayObjectContainer>& overlayParent() {
    // Weak, so the registry does not keep a discarded root view's layer alive.
    static std::weak_ptr<engine::DisplayObjectContainer> parent;
    return parent;
}

// The pointer reaches into the vector, so it is good only until an entry is added or the registry
// is cleared.
Registered* find(std::string_view layerName) {
    for (auto& [name, entry] : registry())
        if (name == layerName) return &entry;
    return nullptr;
}

// Whether a layer registered above `layerName` (the callout layer aside) shows a popup.
bool higherLayerShows(std::string_view layerName) {
    // For the middle layer, the default and callout entries are passed over and the top and
    // reconnect queues are asked. A name not in the registry gives false.
    bool above = false;
    for (const auto& [name, entry] : registry()) {
        if (name == layerName) {
            above = true;
        } else if (above && name != PopUpManager::CALLOUT_POPUP_LAYER && entry.manager->shownPopUp()) {
            return true;
        }
    }
    return false;
}

// The layers below `layerName` may show what waits: it has emptied. The nearest offers first,
// so that what it shows holds the ones further down.
void releaseLayersBelow(std::string_view layerName) {
    std::vector<std::shared_ptr<QueuePopupManager>> below;  // offering may change the registry
    for (const auto& [name, entry] : registry()) {
        if (name == layerName) break;
        if (name != PopUpManager::CALLOUT_POPUP_LAYER) below.push_back(entry.manager);
    }
    // When the top layer empties, the middle one offers first; if it then shows a popup, the
    // default layer's hold answers true and its popups go on waiting.
    for (auto it = below.rbegin(); it != below.rend(); ++it) (*it)->offerWaiting();
}

}  // namespace

void PopUpManager::createLayerPopupManagers(const GameView& root) {
    overlayParent() = root.mainLayer();
    // Registered in the order of `LAYERS`, which the hold and release rules rely on. A layer the
    // root view lacks is skipped and the others still get their queues.
    for (std::string_view name : LAYERS) {
        auto layer = root.getLayerByName(name);
        if (!layer) {
            Debug::error("The root view has no layer \"" + std::string(name) + "\"; its popups cannot show.",
                         Debug::LOG_LEVEL_CRITICAL, false);
            continue;
        }
        createLayerPopupManager(std::make_shared<QueuePopupManager>(layer), name);
    }
    // The queue is looked up when the factory is called, so a queue registered later in its place
    // is the one found.
    engine::DefaultPopUpManager::setPopUpManagerFactory(
        []() -> std::shared_ptr<engine::DefaultPopUpManager> { return getLayerPopupManager(CALLOUT_POPUP_LAYER); });
}

void PopUpManager::createLayerPopupManager(std::shared_ptr<QueuePopupManager> manager, std::string_view layerName) {
    if (!manager) return;
    // A replaced queue keeps its place in the order. The old one loses its listeners and hold, or
    // it would go on releasing the layers below from outside the registry.
    if (auto* old = find(layerName)) {
        old->manager->removeEventListener(old->emptyListener);
        old->manager->removeEventListener(old->releaseListener);
        old->manager->setHold(nullptr);
        // Nothing of the old manager's registration may stay: every id below belongs to the new one.
        *old = Registered{manager, 0, 0};
    } else {
        registry().push_back({std::string(layerName), Registered{manager, 0, 0}});
    }
    // Looked up afresh, because `push_back` may have moved the entries.
    auto* entry = find(layerName);
    if (layerName != CALLOUT_POPUP_LAYER) {
        // An owned copy for the callbacks: the view's characters may be gone by the time they run.
        const std::string name(layerName);
        manager->setHold([name] { return higherLayerShows(name); });
        entry->releaseListener =
            manager->addEventListener(QueuePopupManager::POPUP_QUEUE_EMPTY, [name] { releaseLayersBelow(name); });
    }
    if (layerName == DEFAULT_POPUP_LAYER) {
        entry->emptyListener = manager->addEventListener(QueuePopupManager::POPUP_QUEUE_EMPTY, [] {
            CustomEventDispatcher::instance().dispatchEventWith(QueuePopupManager::POPUP_QUEUE_EMPTY);
        });
    }
}

std::shared_ptr<QueuePopupManager> PopUpManager::getLayerPopupManager(std::string_view layerName) {
    auto* entry = find(layerName);
    return entry ? entry->manager : nullptr;
}

std::string PopUpManager::layerFor(const engine::DisplayObject& popup, std::string_view layerName) {
    // A registered name wins over the popup's description. An unknown one goes straight to the
    // default layer; the description is asked only when no name is given.
    if (!layerName.empty()) {
        if (find(layerName)) return std::string(layerName);
        Debug::warning("No popup layer \"" + std::string(layerName) + "\"; the popup goes to \"defaultPopupLayer\".");
        return std::string(DEFAULT_POPUP_LAYER);
    }
    if (const auto* base = dynamic_cast<const BasePopup*>(&popup); base && base->description()) {
        const std::string& wanted = base->description()->layer();
        if (find(wanted)) return wanted;
        // A short name such as "top" becomes "topPopupLayer"; a full layer name has already
        // matched above.
        const std::string full = wanted + "PopupLayer";
        if (find(full)) return full;
    }
    return std::string(DEFAULT_POPUP_LAYER);
}

std::shared_ptr<engine::DisplayObject> PopUpManager::addPopUp(std::shared_ptr<engine::DisplayObject> popup,
                                                              std::string_view layerName, bool isModal, bool isCentered,
                                                              OverlayFactory overlayFactory) {
    if (!popup) return nullptr;
    // The layer is chosen while `popup` is still valid; it is moved into the queue below.
    auto manager = getLayerPopupManager(layerFor(*popup, layerName));
    if (!manager) {
        Debug::error("No popup layers are made yet; a popup cannot show.", Debug::LOG_LEVEL_CRITICAL, false);
        return popup;
    }
    return manager->addPopUp(std::move(popup), isModal, isCentered, std::move(overlayFactory));
}

std::shared_ptr<engine::DisplayObject> PopUpManager::removePopUp(const std::shared_ptr<engine::DisplayObject>& popup,
                                                                 std::string_view layerName, bool dispose) {
    if (!popup) return nullptr;
    // With a name given, that queue alone is asked, even if the popup is in another.
    if (!layerName.empty()) {
        auto manager = getLayerPopupManager(layerName);
        return manager ? manager->removePopUp(popup, dispose) : nullptr;
    }
    for (auto& [name, entry] : registry()) {
        if (entry.manager->isPopUp(popup.get())) return entry.manager->removePopUp(popup, dispose);
    }
    return nullptr;
}

bool PopUpManager::dropHeldBack(const engine::DisplayObject* popup) {
    bool dropped = false;
    // The call stands left of the `||` so that it runs for every queue, also after one has dropped
    // the popup.
    for (auto& [name, entry] : registry()) dropped = entry.manager->dropHeldBack(popup) || dropped;
    return dropped;
}

bool PopUpManager::isPopUp(const engine::DisplayObject* popup) {
    for (auto& [name, entry] : registry())
        if (entry.manager->isPopUp(popup)) return true;
    return false;
}

std::shared_ptr<engine::DisplayObject> PopUpManager::topPopUp() {
    // Registered bottom to top.
    for (auto it = registry().rbegin(); it != registry().rend(); ++it)
        if (auto shown = it->second.manager->shownPopUp()) return shown;
    return nullptr;
}

bool PopUpManager::answerTopPopUpOnBack() {
    // A top popup that is not a `BasePopup` gives null here, so the key goes unanswered and no
    // lower popup is tried.
    auto top = std::dynamic_pointer_cast<BasePopup>(topPopUp());
    return top && top->answerBackKey();
}

bool PopUpManager::answerTopPopUpOnEnter() {
    auto top = std::dynamic_pointer_cast<BasePopup>(topPopUp());
    return top && top->answerEnterKey();
}

void PopUpManager::pause() {
    for (auto& [name, entry] : registry()) entry.manager->pause();
}

void PopUpManager::resume() {
    // Copied: a popup shown on resume may add or remove popups of other layers.
    auto managers = registry();
    for (auto& [name, entry] : managers) entry.manager->resume();
}

std::shared_ptr<engine::DisplayObject> PopUpManager::darkOverlayFactory() {
    auto quad = engine::Quad::create(100, 100, 0x000000);
    quad->setAlpha(0.7);
    return quad;
}

std::shared_ptr<engine::DisplayObject> PopUpManager::emptyOverlayFactory() { return engine::Sprite::create(); }

bool PopUpManager::addOverAllLayers(const std::shared_ptr<engine::DisplayObject>& overlay) {
    // Fails once the root view's main layer has been destroyed, as well as before setup and after
    // `reset`.
    auto parent = overlayParent().lock();
    if (!parent || !overlay) return false;
    parent->addChild(overlay);
    return true;
}

void PopUpManager::reset() {
    overlayParent().reset();
    for (auto& [name, entry] : registry()) {
        // A queue may outlive the registry if someone else still holds it, so its callbacks are
        // taken off before the entries go; otherwise it could act on layers registered afterwards.
        entry.manager->removeEventListener(entry.emptyListener);
        entry.manager->removeEventListener(entry.releaseListener);
        entry.manager->setHold(nullptr);
    }
    registry().clear();
    engine::DefaultPopUpManager::setPopUpManagerFactory(nullptr);
}

}  // namespace vortalis
