/*
 * Adds a store button to the merchant's speech group, and on a press opens the side bar scene and
 * the shop before closing the popup.
 */
#include "view/popup/TutorialCompletePopup.h"

#include "engine/ui/controls/Button.h"
#include "events/CustomEventDispatcher.h"

namespace vortalis {

void TutorialCompletePopup::initializeHandler() {
    MerchantMessagePopup::initializeHandler();
    auto group = addSpeachButton();
    if (!group) return;
    _storeButton = buildButton({}, "STORE");
    _storeButton->setStyleName("MENU_STORE_BUTTON");
    const auto bounds = balloonBox();
    // Placed relative to the balloon: with x 100, width 400 and bottom 500 the button lands at
    // 200, 410.
    _storeButton->setPosition(bounds.x + bounds.width / 2 - 100, bounds.bottom() - 90);
    group->addChild(_storeButton);
    // The popup holds the button and the button holds this listener, so a strong pointer here
    // would form a cycle and keep the popup alive.
    std::weak_ptr<TutorialCompletePopup> weak = std::static_pointer_cast<TutorialCompletePopup>(shared_from_this());
    _storeButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto popup = weak.lock(); popup && popup->isLive()) popup->onStoreTriggeredHandler();
    });
}

void TutorialCompletePopup::onStoreTriggeredHandler() {
    auto& bus = CustomEventDispatcher::instance();
    bus.executeChangeOverlaySceneCommand(
        "mainHudScene", engine::Value::object({{"overlayScene", true}, {"transition", false}}));
    bus.executeChangeSceneCommand("shopView", engine::Value::object({{"transition", false}}));
    closePopup();
}

}  // namespace vortalis
