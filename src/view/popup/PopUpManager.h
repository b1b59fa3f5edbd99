#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/popup/DefaultPopUpManager.h"

namespace vortalis {

class GameView;
class QueuePopupManager;

// The one entry point for showing popups: routes each call to the queue of a named popup layer,
// finds a popup in any layer when no layer is named, and pauses and resumes all layers together.
//
// A call that names no layer (or a name no queue is registered under) uses the layer the popup's
// description asks for ("layer": "default", "callout", "middle", "top", "reconnect" or a full
// layer name), else "defaultPopupLayer". "POPUP_QUEUE_EMPTY" of "defaultPopupLayer" is raised
// again on the bus, where the end of a PvP battle waits for it; the other layers' stay on their
// queues. The kit's own controls (callouts) get the queue of "calloutPopupLayer".
//
// While a layer shows a popup, the layers below it show nothing new: their popups wait until
// that layer shows nothing and has nothing waiting (a popup already shown below stays). So a
// popup that arrives later (an achievement at a battle's end) never shows under one the player
// still has to answer (the opponent-left popup) with the upper one's texts drawn across it. The
// callout layer's small callouts neither wait nor hold.

class PopUpManager {
public:
    PopUpManager() = delete;
    using OverlayFactory = engine::DefaultPopUpManager::OverlayFactory;

    static constexpr std::string_view DEFAULT_POPUP_LAYER = "defaultPopupLayer";
    static constexpr std::string_view CALLOUT_POPUP_LAYER = "calloutPopupLayer";
    static constexpr std::string_view MIDDLE_POPUP_LAYER = "middlePopupLayer";
    static constexpr std::string_view TOP_POPUP_LAYER = "topPopupLayer";
    static constexpr std::string_view RECONNECT_POPUP_LAYER = "reconnectPopupLayer";
    // Bottom to top.
    static constexpr std::array<std::string_view, 5> LAYERS = {
        DEFAULT_POPUP_LAYER, CALLOUT_POPUP_LAYER, MIDDLE_POPUP_LAYER, TOP_POPUP_LAYER, RECONNECT_POPUP_LAYER};

    // One queue per popup layer of the root view, in the order above, and the kit's factory.
    static void createLayerPopupManagers(const GameView& root);
    static void createLayerPopupManager(std::shared_ptr<QueuePopupManager> manager, std::string_view layerName);
    // Null for a name no queue is registered under.
    static std::shared_ptr<QueuePopupManager> getLayerPopupManager(std::string_view layerName);

    // Returns the popup at once, also when it only waits or is held back; null adds nothing.
    static std::shared_ptr<engine::DisplayObject> addPopUp(std::shared_ptr<engine::DisplayObject> popup,
                                                           std::string_view layerName = {}, bool isModal = true,
                                                           bool isCentered = true, OverlayFactory overlayFactory = {});
    // Without a layer name: the layer that shows the popup or has it waiting. A popup held back
    // for its scene is not found (null): it is offered again at the next "SCENE_INIT".
    static std::shared_ptr<engine::DisplayObject> removePopUp(const std::shared_ptr<engine::DisplayObject>& popup,
                                                              std::string_view layerName = {}, bool dispose = false);
    // Takes a closed popup off every held-back list; whether one held it.
    static bool dropHeldBack(const engine::DisplayObject* popup);
    static bool isPopUp(const engine::DisplayObject* popup);
    // The popup shown on the highest layer that shows one, or null.
    static std::shared_ptr<engine::DisplayObject> topPopUp();
    // The back key (Escape) and Enter answer the top popup as it says (BasePopup::answerBackKey,
    // answerEnterKey), and only the top one: one that keeps the key keeps it from the popups
    // beneath it. Whether it answered.
    static bool answerTopPopUpOnBack();
    static bool answerTopPopUpOnEnter();
    static void pause();
    static void resume();

    // Lays the display object over all the root view's layers (the end of a tutorial battle);
    // false without a root view.
    static bool addOverAllLayers(const std::shared_ptr<engine::DisplayObject>& overlay);

    // Black at opacity 0.7: the overlay of the login popup, and of the battle's settings and
    // questions, over screens too lit for a popup's own backdrop.
    static std::shared_ptr<engine::DisplayObject> darkOverlayFactory();
    // An empty container that shows nothing (the name editors' overlay).
    static std::shared_ptr<engine::DisplayObject> emptyOverlayFactory();

    // Every queue dropped, the kit's factory uninstalled (tests, and a restart of the root view).
    static void reset();

private:
    static std::string layerFor(const engine::DisplayObject& popup, std::string_view layerName);
};

}  // namespace vortalis
