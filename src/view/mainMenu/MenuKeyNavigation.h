#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/events/EventDispatcher.h"

namespace engine {
class Button;
class Stage;
class DisplayObject;
class DisplayObjectContainer;
class KeyboardEvent;
class Quad;
class Sprite;
}  // namespace engine

namespace vortalis {

// Keyboard reach for a menu screen's buttons: Tab, the arrow keys, Home and End move a focus
// frame along the buttons in the order given (Shift+Tab, Up and Left go back; both ends wrap),
// Enter and Space press the focused one as a tap does. Nothing is focused until the first key,
// so a mouse player never sees the frame. Hidden or disabled buttons are skipped.
//
// The buttons are held weakly and the stage listeners go in `clean` (or on destruction), so a
// screen that is rebuilt or left leaves nothing listening.
// Runs `attach` with the stage at once when `view` is on one, else once, when it is added to
// one. `pending` holds the listener that waits (0 when none), for the view's clean to remove;
// a second call while one waits adds nothing.
void whenOnStage(engine::DisplayObject& view, engine::ListenerId& pending, std::function<void(engine::Stage&)> attach);

class MenuKeyNavigation {
public:
    MenuKeyNavigation() = default;
    ~MenuKeyNavigation();
    MenuKeyNavigation(const MenuKeyNavigation&) = delete;
    MenuKeyNavigation& operator=(const MenuKeyNavigation&) = delete;

    // Listens on the stage for keys; the focus frame is drawn on `frameLayer` (above the buttons).
    // The stage is held weakly: a view may be let go after the stage it listened on.
    void attach(engine::Stage& stage, std::shared_ptr<engine::DisplayObjectContainer> frameLayer);
    void setButtons(std::vector<std::shared_ptr<engine::Button>> buttons);
    void clean();

    // The focused button, or null.
    std::shared_ptr<engine::Button> focused() const;
    const std::shared_ptr<engine::Sprite>& frame() const { return _frame; }

private:
    void onKeyDownHandler(engine::KeyboardEvent& event);
    void move(int step);
    bool usable(std::size_t index) const;
    void drawFrame();

    std::weak_ptr<engine::DisplayObject> _stage;
    engine::ListenerId _keyDown = 0;
    std::weak_ptr<engine::DisplayObjectContainer> _frameLayer;
    std::vector<std::weak_ptr<engine::Button>> _buttons;
    std::shared_ptr<engine::Sprite> _frame;
    int _focus = -1;
};

}  // namespace vortalis
