/*
 * Gives a text input the focus, at once or through a delayed call whose handle the caller keeps,
 * so that one handle carries at most one waiting focus change.
 */
#include "view/popup/InputFocus.h"

#include "engine/animation/Juggler.h"
#include "engine/ui/controls/TextInput.h"
#include "view/common/LoaderSpinner.h"
#include "view/popup/BasePopup.h"

namespace vortalis {

void InputFocus::focusSelectingAll(engine::TextInput& input) {
    input.setFocus();
    input.selectRange(0, input.text().size());
}

void InputFocus::focusLater(engine::DelayedCallHandle& pending, const std::shared_ptr<BasePopup>& popup,
                            const std::shared_ptr<engine::TextInput>& input, double delay) {
    if (!input) return;
    const auto& clock = LoaderSpinner::rootClock();
    if (!clock) return focusSelectingAll(*input);
    clock->remove(pending);
    // Weak references, so that the waiting call does not keep the popup or the input alive.
    std::weak_ptr<BasePopup> owner = popup;
    std::weak_ptr<engine::TextInput> target = input;
    pending = clock->delayCall(
        [owner, target] {
            auto popup = owner.lock();
            auto input = target.lock();
            if (popup && input && !popup->isCleaned()) focusSelectingAll(*input);
        },
        delay);
}

void InputFocus::cancel(engine::DelayedCallHandle& pending) {
    if (const auto& clock = LoaderSpinner::rootClock()) clock->remove(pending);
    // The handle is emptied even when there is no clock to remove it from.
    pending.reset();
}

}  // namespace vortalis
