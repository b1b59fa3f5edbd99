/*
 * Keeps a list of shown popups, bottom first, in step with the children of one container. Adds run
 * through addPopUpOver, which records the entry before the popup joins the container; removals
 * erase the entry before the display tree changes. Listeners that run during either step therefore
 * find the list already up to date. Layout depends on the root's stage, so it is skipped while
 * there is none and redone when the root reaches a stage or that stage resizes.
 */
#include "engine/ui/popup/DefaultPopUpManager.h"

#include <algorithm>

#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"

namespace engine {

namespace {
constexpr std::uintptr_t ROOT_ON_STAGE = 1;
constexpr std::uintptr_t STAGE_RESIZE = 2;
constexpr std::uintptr_t POPUP_RESIZE = 3;

struct KitManagerSource {
    std::function<std::shared_ptr<DefaultPopUpManager>()> factory;
    std::shared_ptr<DefaultPopUpManager> manager;
};
KitManagerSource& kitSource() {
    static KitManagerSource source;
    return source;
}
}  // namespace

DefaultPopUpManager::DefaultPopUpManager(std::shared_ptr<DisplayObjectContainer> root) : _root(std::move(root)) {
    if (_root) {
        // The root may still be off stage here. If it is already on one, this event has passed,
        // and the first addPopUpOver starts the stage watch instead.
        _root->addEventListener(Event::ADDED_TO_STAGE, ListenerKey(this, ROOT_ON_STAGE), [this] {
            watchStage();
            onStageResizeHandler();
        });
    }
}

// The listeners capture a raw `this`, so they must go before the manager does. Shown popups and
// overlays are left in the container.
DefaultPopUpManager::~DefaultPopUpManager() {
    if (_root) _root->removeEventListenersOf(this);
    if (auto stage = _watchedStage.lock()) stage->removeEventListenersOf(this);
    for (auto& shown : _shown) shown.popup->removeEventListenersOf(this);
}

void DefaultPopUpManager::setOverlayFactory(OverlayFactory factory) { _overlayFactory = std::move(factory); }

std::shared_ptr<DisplayObject> DefaultPopUpManager::defaultOverlayFactory() {
    // The size is provisional: fitOverlay stretches the quad once the root has a stage.
    auto overlay = Quad::create(100, 100, 0x000000);
    overlay->setAlpha(0);
    return overlay;
}

DefaultPopUpManager::Shown* DefaultPopUpManager::find(const DisplayObject* popup) {
    for (auto& shown : _shown)
        if (shown.popup.get() == popup) return &shown;
    return nullptr;
}

const DefaultPopUpManager::Shown* DefaultPopUpManager::find(const DisplayObject* popup) const {
    return const_cast<DefaultPopUpManager*>(this)->find(popup);
}

std::shared_ptr<DisplayObject> DefaultPopUpManager::addPopUp(std::shared_ptr<DisplayObject> popup, bool isModal,
                                                             bool isCentered, OverlayFactory customOverlayFactory) {
    // A custom overlay factory is ignored for a popup that is not modal; subclasses wanting such
    // an overlay call addPopUpOver.
    if (!isModal) return addPopUpOver(std::move(popup), false, isCentered, {});
    const OverlayFactory& factory = customOverlayFactory ? customOverlayFactory : _overlayFactory;
    return addPopUpOver(std::move(popup), true, isCentered, factory ? factory : OverlayFactory(defaultOverlayFactory));
}

std::shared_ptr<DisplayObject> DefaultPopUpManager::addPopUpOver(std::shared_ptr<DisplayObject> popup, bool isModal,
                                                                 bool isCentered,
                                                                 const OverlayFactory& overlayFactory) {
    if (!popup || !_root) return popup;
    // Taking the old entry out first also drops its overlay and resize listener, so neither is
    // doubled. The call is virtual, so a subclass's override runs here.
    if (find(popup.get())) removePopUp(popup);
    Shown shown{popup, nullptr, isCentered, isModal};
    if (overlayFactory) shown.overlay = overlayFactory();
    if (shown.overlay) {
        if (!isModal) shown.overlay->setTouchable(false);
        // Added before the popup so that it lies beneath it, and before fitting because fitOverlay
        // measures it in the root's coordinates.
        _root->addChild(shown.overlay);
        fitOverlay(*shown.overlay);
    }
    _shown.push_back(shown);
    watchStage();
    // A control measures itself on its first validation, which may come after it is added:
    // centre again whenever it resizes, and once it reaches the stage.
    if (isCentered) {
        // The popup holds this listener, so it captures a raw pointer; a shared one would keep the
        // popup alive through itself.
        popup->addEventListener(Event::RESIZE, ListenerKey(this, POPUP_RESIZE), [this, target = popup.get()] {
            if (const Shown* entry = find(target); entry && entry->centered) centerPopUp(entry->popup);
        });
    }
    _root->addChild(popup);
    // Adding the popup can run listeners that remove it again, hence the second lookup.
    if (find(popup.get()) && isCentered) centerPopUp(popup);
    return popup;
}

std::shared_ptr<DisplayObject> DefaultPopUpManager::removePopUp(const std::shared_ptr<DisplayObject>& popup,
                                                                bool dispose) {
    const auto found = std::find_if(_shown.begin(), _shown.end(),
                                    [&](const Shown& shown) { return shown.popup == popup; });
    if (!popup || found == _shown.end()) return nullptr;
    // `popup` may refer into `_shown` itself, as it does when removeAllPopUps passes the last
    // entry. The erase invalidates that reference, so only this copy is used afterwards.
    Shown shown = *found;
    _shown.erase(found);
    release(shown);
    // Other code may already have detached the popup; it is then disposed directly.
    if (shown.popup->parent()) shown.popup->removeFromParent(dispose);
    else if (dispose) shown.popup->dispose();
    return shown.popup;
}

void DefaultPopUpManager::release(Shown& shown) {
    shown.popup->removeEventListenersOf(this);
    if (shown.overlay) shown.overlay->removeFromParent(true);
}

bool DefaultPopUpManager::isPopUp(const DisplayObject* popup) const { return find(popup) != nullptr; }

// Walks from the top down and tests for a match before testing for modal, so a modal popup does
// not block itself. With A, modal B and C from bottom to top, C and B give true and A gives false.
// An unknown popup gives false.
bool DefaultPopUpManager::isTopLevelPopUp(const DisplayObject* popup) const {
    for (auto it = _shown.rbegin(); it != _shown.rend(); ++it) {
        if (it->popup.get() == popup) return true;
        if (it->modal) return false;
    }
    return false;
}

bool DefaultPopUpManager::isModal(const DisplayObject* popup) const {
    const Shown* shown = find(popup);
    return shown && shown->modal;
}

std::shared_ptr<DisplayObject> DefaultPopUpManager::overlayOf(const DisplayObject* popup) const {
    const Shown* shown = find(popup);
    return shown ? shown->overlay : nullptr;
}

void DefaultPopUpManager::centerPopUp(const std::shared_ptr<DisplayObject>& popup) {
    if (!popup || !_root) return;
    Stage* stage = _root->stage();
    if (!stage || popup->parent() != _root.get()) return;
    // Shifts the popup by the gap between the two centres, so its pivot does not matter. On an 800
    // x 600 stage with an untransformed root, a 200 x 100 popup at (10, 20) has its centre at
    // (110, 70) and moves to (300, 250).
    const Point centre = _root->globalToLocal({stage->stageWidth() / 2, stage->stageHeight() / 2});
    const Rectangle bounds = popup->getBounds(_root.get());
    popup->setPosition(popup->x() + centre.x - (bounds.x + bounds.width / 2),
                       popup->y() + centre.y - (bounds.y + bounds.height / 2));
}

// The loop ends only if each removePopUp call shortens `_shown`, which an override must also
// ensure.
void DefaultPopUpManager::removeAllPopUps(bool dispose) {
    while (!_shown.empty()) removePopUp(_shown.back().popup, dispose);
}

std::vector<std::shared_ptr<DisplayObject>> DefaultPopUpManager::popUps() const {
    std::vector<std::shared_ptr<DisplayObject>> popups;
    for (const auto& shown : _shown) popups.push_back(shown.popup);
    return popups;
}

void DefaultPopUpManager::fitOverlay(DisplayObject& overlay) const {
    Stage* stage = _root ? _root->stage() : nullptr;
    if (!stage) return;
    // Stage corners are converted to root units, so a moved or scaled root is still covered. With
    // the root at x = 100 and scale 0.5, an 800-wide stage spans -200 to 1400, giving a width of
    // 1600. The abs and min calls handle a mirrored root.
    const Point topLeft = _root->globalToLocal({0, 0});
    const Point bottomRight = _root->globalToLocal({stage->stageWidth(), stage->stageHeight()});
    overlay.setPosition(0, 0);
    overlay.setPivot(0, 0);
    overlay.setWidth(std::abs(bottomRight.x - topLeft.x));
    overlay.setHeight(std::abs(bottomRight.y - topLeft.y));
    // Measured at position zero, the bounds show how far the content sits from its own origin;
    // subtracting that aligns its edge with the corner.
    const Rectangle bounds = overlay.getBounds(_root.get());
    overlay.setPosition(std::min(topLeft.x, bottomRight.x) - bounds.x, std::min(topLeft.y, bottomRight.y) - bounds.y);
}

// Moves the single resize listener to the root's current stage. Returning early for the same stage
// makes repeated calls harmless, and the weak pointer does not prolong the stage's life.
void DefaultPopUpManager::watchStage() {
    Stage* stage = _root ? _root->stage() : nullptr;
    auto watched = _watchedStage.lock();
    if (watched.get() == stage) return;
    if (watched) watched->removeEventListenersOf(this);
    _watchedStage.reset();
    if (!stage) return;
    auto shared = std::static_pointer_cast<Stage>(stage->shared_from_this());
    _watchedStage = shared;
    shared->addEventListener(Event::RESIZE, ListenerKey(this, STAGE_RESIZE), [this] { onStageResizeHandler(); });
}

void DefaultPopUpManager::onStageResizeHandler() {
    // Copied: a listener of a moved popup may add or remove popups.
    const std::vector<Shown> shown = _shown;
    for (const auto& entry : shown) {
        if (entry.overlay) fitOverlay(*entry.overlay);
        // An earlier listener in this loop may have removed the popup, so the live list is asked
        // again.
        if (entry.centered && find(entry.popup.get())) centerPopUp(entry.popup);
    }
}

void DefaultPopUpManager::setPopUpManagerFactory(std::function<std::shared_ptr<DefaultPopUpManager>()> factory) {
    kitSource().factory = std::move(factory);
}

std::shared_ptr<DefaultPopUpManager> DefaultPopUpManager::kitPopUpManager() {
    auto& source = kitSource();
    // The factory runs on every call and its result is not stored. A null from it is returned as
    // it is, without falling back to the installed manager.
    if (source.factory) return source.factory();
    return source.manager;
}

void DefaultPopUpManager::setKitPopUpManager(std::shared_ptr<DefaultPopUpManager> manager) {
    kitSource().manager = std::move(manager);
}

void DefaultPopUpManager::resetForTests() { kitSource() = {}; }

}  // namespace engine
