#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/ui/popup/DefaultPopUpManager.h"

namespace vortalis {

// The popup queue of one popup layer: at most one popup shows; the others wait first in, first
// out; a popup whose scene lists do not allow the current scene is held back until a
// "SCENE_INIT" names a scene it may show in; while paused, nothing waiting is shown (a shown
// popup stays).
//
// Deliberate departures from the plainest reading of the queue's rules, each keeping a caller
// from waiting for ever:
//  - when the popup next in line is held back as the shown one leaves, the queue goes on to
//    the popup after it, so the rest never stalls behind a popup that cannot show;
//  - "POPUP_QUEUE_EMPTY" is raised whenever a removal leaves the layer showing nothing with
//    nothing waiting, also when the last waiting popups were held back;
//  - a popup closed while held back leaves the held-back list (its close calls
//    `dropHeldBack`) and is never offered again; a cleaned popup is never shown;
//  - a popup taken out of the layer without its own close stops listening to the bus;
//  - while its hold is on (a higher layer shows a popup, see PopUpManager), nothing waiting is
//    shown either: a popup that came later must not show under one the player still has to
//    answer, with the upper one's texts drawn across it.
//
// A game popup (a `BasePopup`) covers the whole stage, and its layout's own see-through
// background leaves the screen beneath too plain to read the popup over it (the menu's buttons
// under its texts). So it shows over a dim: its description's mask ("maskColor" at
// "maskAlpha") when that gives one, else black at `BACKDROP_ALPHA`. Under a modal popup the dim
// is its overlay (an opener's own overlay, the login's dark or the name editors' empty one,
// replaces it); under one that is not modal it only shows and takes no touch. Other display
// objects (the kit's callouts and alerts) keep the kit's overlay.
class QueuePopupManager : public engine::DefaultPopUpManager {
public:
    static constexpr std::string_view POPUP_QUEUE_EMPTY = "POPUP_QUEUE_EMPTY";
    static constexpr std::string_view SCENE_INIT = "SCENE_INIT";
    // With the layout's background, the screen beneath shows only faintly.
    static constexpr double BACKDROP_ALPHA = 0.6;
    static constexpr std::uint32_t BACKDROP_COLOR = 0x000000;

    // The dim a popup shows over, or an empty factory for what is no game popup.
    static OverlayFactory backdropFactory(const engine::DisplayObject& popup);

    explicit QueuePopupManager(std::shared_ptr<engine::DisplayObjectContainer> layer);
    ~QueuePopupManager() override;

    std::shared_ptr<engine::DisplayObject> addPopUp(std::shared_ptr<engine::DisplayObject> popup, bool isModal = true,
                                                    bool isCentered = true,
                                                    OverlayFactory customOverlayFactory = {}) override;
    std::shared_ptr<engine::DisplayObject> removePopUp(const std::shared_ptr<engine::DisplayObject>& popup,
                                                       bool dispose = false) override;
    // Shown or waiting (held-back popups are not counted).
    bool isPopUp(const engine::DisplayObject* popup) const override;
    bool isHeldBack(const engine::DisplayObject* popup) const;
    // Takes a held-back popup off the list; whether it was there.
    bool dropHeldBack(const engine::DisplayObject* popup);

    void pause() { _isPaused = true; }
    void resume();
    // Whether new popups must wait although the layer shows none; asked at every offer.
    void setHold(std::function<bool()> held) { _held = std::move(held); }
    // Shows what waits, once nothing holds it (the hold was released).
    void offerWaiting() { offerNext(); }
    bool isPaused() const { return _isPaused; }
    // Nothing shown and nothing waiting.
    bool isEmpty() const;

    // The scene announced last; none before the first "SCENE_INIT".
    const std::optional<std::string>& currentScene() const { return _currentScene; }
    void onSceneInitHandler(std::string_view sceneName);

    std::size_t waitingCount() const { return _queue.size(); }
    std::size_t heldBackCount() const { return _blockedBySceneQueue.size(); }
    // The popup shown now, or null.
    std::shared_ptr<engine::DisplayObject> shownPopUp() const;

private:
    struct Entry {
        std::shared_ptr<engine::DisplayObject> popup;
        bool isModal = true;
        bool isCentered = true;
        OverlayFactory overlayFactory;
    };
    bool isSceneBlocked(const engine::DisplayObject& popup) const;
    bool held() const { return _held && _held(); }
    // Offers waiting popups until one shows, the queue empties or the layer cannot show now.
    void offerNext();

    std::optional<std::string> _currentScene;
    bool _isPaused = false;
    std::function<bool()> _held;
    std::deque<Entry> _queue;
    std::vector<std::shared_ptr<engine::DisplayObject>> _blockedBySceneQueue;
    engine::ListenerId _sceneListener = 0;
};

}  // namespace vortalis
