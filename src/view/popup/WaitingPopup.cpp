/*
 * Runs a spinner in the popup's centre: it is created and put on the menu clock at start, centred
 * at each layout pass, and taken off the clock again in clean().
 */
#include "view/popup/WaitingPopup.h"

#include <cmath>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "view/common/LoaderSpinner.h"

namespace vortalis {

void WaitingPopup::initializeHandler() {
    updateToScreenRatio();
    _spinner = LoaderSpinner::makeImage("loader_0001");
    if (!_spinner) return;
    _spinner->setTint(SPINNER_TINT);
    _spinner->setTouchable(false);
    engine::DisplayObjectContainer::addChild(_spinner);
    _tween = LoaderSpinner::spin(_spinner, SPIN_DEGREES, SPIN_TIME, SPIN_REPEATS, JugglerController::instance().menu());
    // Requests a layout pass, as the position is set only in layoutChildren().
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void WaitingPopup::layoutChildren() {
    BasePopup::layoutChildren();
    if (_spinner) _spinner->setPosition(std::round(actualWidth() / 2), std::round(actualHeight() / 2));
}

void WaitingPopup::clean() {
    // The clock is told to drop the tween before the image goes, otherwise it could go on turning
    // a spinner that is no longer shown.
    if (_tween) {
        if (const auto& menu = JugglerController::instance().menu()) menu->remove(_tween);
    }
    _tween.reset();
    if (_spinner) _spinner->removeFromParent();
    _spinner.reset();
    BasePopup::clean();
}

}  // namespace vortalis
