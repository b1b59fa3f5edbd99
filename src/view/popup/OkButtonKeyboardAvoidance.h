#pragma once

#include <memory>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class Button;
class DisplayObjectContainer;
class TextInput;
}  // namespace engine

namespace vortalis {

// The OK button of a popup that asks for text: out of the footer, in the popup's own bottom
// right corner (RIGHT from the right edge, BOTTOM from the bottom). On the mobile edition the
// on-screen keyboard covers the lower part of the screen while an input has the focus, so there
// the button stands ABOVE_CENTRE above the vertical centre until no input has it; elsewhere it
// never moves.
//
// The place is checked once when the inputs are followed and CHECK_DELAY seconds of the menu
// clock after each focus-in or focus-out of an input: the focus passing from one input to the
// other is an out and an in, and the check must see where it ended. At most one check is
// pending; a focus change meanwhile starts no other. `clean` drops the pending check and the
// focus listeners; nothing it added runs after it. The owner (a popup) holds this as a member
// and cleans it in its own clean.
class OkButtonKeyboardAvoidance {
public:
    static constexpr double RIGHT = 14;
    static constexpr double BOTTOM = 13;
    static constexpr double ABOVE_CENTRE = 60;
    static constexpr double CHECK_DELAY = 0.25;

    OkButtonKeyboardAvoidance() = default;
    ~OkButtonKeyboardAvoidance();
    OkButtonKeyboardAvoidance(const OkButtonKeyboardAvoidance&) = delete;
    OkButtonKeyboardAvoidance& operator=(const OkButtonKeyboardAvoidance&) = delete;

    // Moves the button from wherever it is into the container (an anchor layout), in the corner.
    void placeInCorner(const std::shared_ptr<engine::Button>& button, engine::DisplayObjectContainer& container);
    // Follows the focus of these inputs and checks the place at once.
    void follow(const std::vector<std::shared_ptr<engine::TextInput>>& inputs);
    // Anchors the button by the rule above, now.
    void validateFocus();
    // Whether the button stands above the keyboard now.
    bool isRaised() const { return _raised; }
    bool isCheckPending() const;
    void clean();

private:
    void scheduleCheck();

    std::weak_ptr<engine::Button> _button;
    std::vector<std::pair<std::weak_ptr<engine::TextInput>, engine::ListenerId>> _listeners;
    engine::DelayedCallHandle _pending;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool _raised = false;
};

}  // namespace vortalis
