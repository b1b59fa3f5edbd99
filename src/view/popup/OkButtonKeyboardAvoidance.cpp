/*
 * Keeps a popup's OK button in the corner or lifts it while a text input has the focus. Focus
 * events do not move the button themselves: they schedule one delayed check, and `validateFocus`
 * then reads the focus as it stands and anchors the button anew. Button and inputs are held
 * weakly, so the popup's tree alone decides how long they live. Callbacks capture a weak copy of
 * the `_alive` token and do nothing once it has expired.
 */
#include "view/popup/OkButtonKeyboardAvoidance.h"

#include "config/AppConstants.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/layout/AnchorLayoutData.h"

namespace vortalis {

OkButtonKeyboardAvoidance::~OkButtonKeyboardAvoidance() { clean(); }

void OkButtonKeyboardAvoidance::placeInCorner(const std::shared_ptr<engine::Button>& button,
                                              engine::DisplayObjectContainer& container) {
    if (!button) return;
    _button = button;
    if (button->parent()) button->parent()->removeChild(button.get());
    container.addChild(button);
    validateFocus();
}

void OkButtonKeyboardAvoidance::follow(const std::vector<std::shared_ptr<engine::TextInput>>& inputs) {
    std::weak_ptr<int> alive = _alive;
    for (const auto& input : inputs) {
        if (!input) continue;
        for (auto type : {engine::TextInput::EVENT_FOCUS_IN, engine::TextInput::EVENT_FOCUS_OUT}) {
            const auto id = input->addEventListener(type, [this, alive] {
                if (!alive.expired()) scheduleCheck();
            });
            _listeners.emplace_back(input, id);
        }
    }
    validateFocus();
}

void OkButtonKeyboardAvoidance::validateFocus() {
    auto button = _button.lock();
    if (!button) return;
    bool focused = false;
    // An input is listed twice, once per event type, which does not change the answer.
    for (const auto& [weak, id] : _listeners)
        if (auto input = weak.lock(); input && input->hasFocus()) focused = true;
    _raised = focused && AppConstants::isMobile();
    // Fresh anchors each time, so a bottom anchor from an earlier check cannot remain beside the
    // vertical centre.
    auto anchors = engine::AnchorLayoutData::create();
    anchors->setRight(RIGHT);
    if (_raised)
        anchors->setVerticalCenter(-ABOVE_CENTRE);
    else
        anchors->setBottom(BOTTOM);
    button->setLayoutData(anchors);
}

bool OkButtonKeyboardAvoidance::isCheckPending() const {
    const auto& clock = JugglerController::instance().menu();
    return clock && clock->contains(_pending);
}

void OkButtonKeyboardAvoidance::scheduleCheck() {
    const auto& clock = JugglerController::instance().menu();
    // Without a menu clock there is nothing to wait on, so the check runs at once.
    if (!clock) return validateFocus();
    // With a focus-out at 0 s and the next input's focus-in at 0.05 s, the one check at 0.25 s
    // finds the second input focused.
    if (clock->contains(_pending)) return;
    std::weak_ptr<int> alive = _alive;
    _pending = clock->delayCall(
        [this, alive] {
            if (!alive.expired()) validateFocus();
        },
        CHECK_DELAY);
}

void OkButtonKeyboardAvoidance::clean() {
    if (const auto& clock = JugglerController::instance().menu(); clock) clock->remove(_pending);
    _pending.reset();
    for (const auto& [weak, id] : _listeners)
        if (auto input = weak.lock()) input->removeEventListener(id);
    _listeners.clear();
    _button.reset();
    // Replacing the token expires the copies held by earlier callbacks, while the object can
    // follow new inputs again.
    _alive = std::make_shared<int>(0);
}

}  // namespace vortalis
