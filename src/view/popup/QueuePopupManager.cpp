/*
 * Routes each popup offered to the layer to one of three places: the screen, the waiting `_queue`,
 * or `_blockedBySceneQueue` when its scene rules forbid the current scene. `addPopUp` makes that
 * choice, and waiting or held-back popups go through it again when they are offered later, so the
 * rules live in one place. Removals, `resume` and a released hold lead to `offerNext`, while a
 * scene change offers the held-back list again.
 */
#include "view/popup/QueuePopupManager.h"

#include <algorithm>

#include "engine/display/Mesh.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "view/popup/BasePopup.h"

namespace vortalis {

QueuePopupManager::QueuePopupManager(std::shared_ptr<engine::DisplayObjectContainer> layer)
    : engine::DefaultPopUpManager(std::move(layer)) {
    // The lambda keeps a raw `this`, so the listener id is stored for the destructor to
    // unregister. Otherwise a later scene event would call into a destroyed manager.
    _sceneListener = CustomEventDispatcher::instance().addEventListener(SCENE_INIT, [this](engine::Event& event) {
        const engine::Value& data = event.data();
        // The event may carry an object or the bare name: {"sceneName": "menu"} and "menu" both
        // give "menu".
        onSceneInitHandler(data.isObject() ? data.get("sceneName").toText() : data.toText());
    });
}

QueuePopupManager::~QueuePopupManager() { CustomEventDispatcher::instance().removeEventListener(_sceneListener); }

engine::DefaultPopUpManager::OverlayFactory QueuePopupManager::backdropFactory(const engine::DisplayObject& popup) {
    const auto* base = dynamic_cast<const BasePopup*>(&popup);
    // An empty factory tells `addPopUp` that this is no game popup, and it then leaves the overlay
    // to the base class.
    if (!base) return {};
    std::uint32_t color = BACKDROP_COLOR;
    double alpha = BACKDROP_ALPHA;
    // A description's alpha of 0 is its default: it gives no mask.
    if (const auto& description = base->description(); description && description->maskAlpha() > 0) {
        // Keeps the low 24 bits, the RGB part: 0xFF102030 becomes 0x102030. The opacity comes from
        // `maskAlpha` alone, capped at 1 below.
        color = static_cast<std::uint32_t>(description->maskColor()) & 0xFFFFFFu;
        alpha = std::min(description->maskAlpha(), 1.0);
    }
    // Colour and alpha are captured by value, so the factory does not depend on the popup or its
    // description when it runs.
    return [color, alpha]() -> std::shared_ptr<engine::DisplayObject> {
        auto quad = engine::Quad::create(100, 100, color);
        quad->setAlpha(alpha);
        return quad;
    };
}

bool QueuePopupManager::isSceneBlocked(const engine::DisplayObject& popup) const {
    const auto* base = dynamic_cast<const BasePopup*>(&popup);
    if (!base || !base->description()) return false;
    const auto& description = *base->description();
    // Before the first scene no white list can name the current scene, and no black list does.
    if (!_currentScene) return description.sceneWhiteList().size() > 0;
    return !description.mayShowInScene(*_currentScene);
}

// The checks run in this order: null, cleaned, blocked by scene, already shown, free to show, else
// queued. The popup comes back in each case, so the return value does not say whether it shows.
std::shared_ptr<engine::DisplayObject> QueuePopupManager::addPopUp(std::shared_ptr<engine::DisplayObject> popup,
                                                                   bool isModal, bool isCentered,
                                                                   OverlayFactory customOverlayFactory) {
    if (!popup) return popup;
    if (const auto* base = dynamic_cast<const BasePopup*>(popup.get()); base && base->isCleaned()) {
        // A closed popup has dropped its controls; showing it would show an empty panel.
        return popup;
    }
    if (isSceneBlocked(*popup)) {
        if (!isHeldBack(popup.get())) _blockedBySceneQueue.push_back(popup);
        return popup;
    }
    // Asks the base class on purpose: the override here also counts waiting popups, and this check
    // is about the shown one only.
    if (DefaultPopUpManager::isPopUp(popup.get())) return popup;
    if (popUps().empty() && !_isPaused && !held()) {
        OverlayFactory backdrop = backdropFactory(*popup);
        if (!backdrop)
            return DefaultPopUpManager::addPopUp(std::move(popup), isModal, isCentered, std::move(customOverlayFactory));
        // An opener's overlay replaces the dim only for a modal popup; for one that is not modal
        // the dim stays.
        if (isModal && customOverlayFactory) backdrop = std::move(customOverlayFactory);
        return addPopUpOver(std::move(popup), isModal, isCentered, backdrop);
    }
    _queue.push_back({popup, isModal, isCentered, std::move(customOverlayFactory)});
    return popup;
}

void QueuePopupManager::offerNext() {
    // Held-back popups leave the queue for the held-back list; the next one in line is offered
    // in their place, so the queue goes on.
    if (held()) return;
    while (!_queue.empty() && popUps().empty()) {
        Entry entry = std::move(_queue.front());
        _queue.pop_front();
        // Counted after the pop, so growth means that `addPopUp` queued the entry again. With
        // three waiting, `before` is 2: a requeued popup makes it 3 and the loop stops, where it
        // would otherwise spin for ever. A held-back or cleaned popup leaves it at 2 and the next
        // one gets its turn.
        const std::size_t before = _queue.size();
        addPopUp(entry.popup, entry.isModal, entry.isCentered, std::move(entry.overlayFactory));
        if (_queue.size() > before) break;  // paused: it went to the end of the queue
    }
}

// A waiting popup is simply taken out of the queue, as the shown one is not affected. A shown one
// is taken down and the next in line offered. For a popup that is neither, a held-back one
// included, the result is null.
std::shared_ptr<engine::DisplayObject> QueuePopupManager::removePopUp(
    const std::shared_ptr<engine::DisplayObject>& popup, bool dispose) {
    if (!popup) return nullptr;
    auto waiting = std::find_if(_queue.begin(), _queue.end(), [&](const Entry& e) { return e.popup == popup; });
    if (waiting != _queue.end()) {
        _queue.erase(waiting);
        if (auto overlay = overlayOf(popup.get())) overlay->removeFromParent();
        if (auto* base = dynamic_cast<BasePopup*>(popup.get()); base && !base->isClosing()) base->stopListening();
        if (dispose) popup->dispose();
        return popup;
    }
    if (!DefaultPopUpManager::isPopUp(popup.get())) return nullptr;
    // Held: the base may drop the last reference while taking the popup down.
    auto keep = popup;
    DefaultPopUpManager::removePopUp(popup, dispose);
    if (auto* base = dynamic_cast<BasePopup*>(popup.get()); base && !base->isClosing()) base->stopListening();
    // Offered before the emptiness test, so that the event is not raised when a waiting popup
    // takes the free place.
    offerNext();
    if (popUps().empty() && _queue.empty()) dispatchEventWith(POPUP_QUEUE_EMPTY);
    return keep;
}

bool QueuePopupManager::isPopUp(const engine::DisplayObject* popup) const {
    if (DefaultPopUpManager::isPopUp(popup)) return true;
    return std::any_of(_queue.begin(), _queue.end(), [popup](const Entry& e) { return e.popup.get() == popup; });
}

bool QueuePopupManager::isHeldBack(const engine::DisplayObject* popup) const {
    return std::any_of(_blockedBySceneQueue.begin(), _blockedBySceneQueue.end(),
                       [popup](const auto& held) { return held.get() == popup; });
}

bool QueuePopupManager::dropHeldBack(const engine::DisplayObject* popup) {
    return std::erase_if(_blockedBySceneQueue, [popup](const auto& held) { return held.get() == popup; }) > 0;
}

void QueuePopupManager::resume() {
    // Cleared first, because `addPopUp` would put the offered popup back into the queue while the
    // flag is set.
    _isPaused = false;
    offerNext();
}

bool QueuePopupManager::isEmpty() const { return _queue.empty() && popUps().empty(); }

std::shared_ptr<engine::DisplayObject> QueuePopupManager::shownPopUp() const {
    auto shown = popUps();
    return shown.empty() ? nullptr : shown.back();
}

void QueuePopupManager::onSceneInitHandler(std::string_view sceneName) {
    // Set before the popups are offered again, since `addPopUp` judges them by the current scene.
    _currentScene = std::string(sceneName);
    // Moved out before the loop because `addPopUp` puts popups that are still blocked back into
    // the member list, which must not change while it is being walked. `clear` gives the
    // moved-from vector a known empty state.
    auto held = std::move(_blockedBySceneQueue);
    _blockedBySceneQueue.clear();
    for (auto& popup : held) addPopUp(popup);
}

}  // namespace vortalis
