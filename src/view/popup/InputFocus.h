#pragma once

#include <memory>

#include "engine/animation/DelayedCall.h"

namespace engine {
class TextInput;
}

namespace vortalis {

class BasePopup;

// How the popups that ask for text move the focus: the input takes it with its whole text
// selected, so that typing replaces what was there; Tab does so a moment later on the root
// clock, after the key has been handled by the input it leaves.
class InputFocus {
public:
    InputFocus() = delete;

    static void focusSelectingAll(engine::TextInput& input);
    // Focuses the input `delay` seconds later on the root clock (at once without one), unless
    // the popup or the input is gone or the popup cleaned by then. The call replaces the one
    // `pending` holds; `cancel` drops it.
    static void focusLater(engine::DelayedCallHandle& pending, const std::shared_ptr<BasePopup>& popup,
                           const std::shared_ptr<engine::TextInput>& input, double delay);
    static void cancel(engine::DelayedCallHandle& pending);
};

}  // namespace vortalis
