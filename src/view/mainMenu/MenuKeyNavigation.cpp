/*
 * Keeps an index into a list of weakly held buttons and marks the focused one with a frame of four
 * quads. A key press on the stage either steps the index past unusable buttons, which redraws the
 * frame, or triggers the focused button. An index of -1 means no focus. Attach before setting the
 * buttons, because attaching runs `clean`, which empties the list.
 */
#include "view/mainMenu/MenuKeyNavigation.h"

#include "engine/display/KeyboardEvent.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/ui/controls/Button.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/QueuePopupManager.h"

namespace vortalis {

namespace {

constexpr double FRAME_WIDTH = 3;
constexpr std::uint32_t FRAME_COLOR = 0xFFD54A;

// A popup over the screen owns the keys; the buttons beneath must not move or fire.
bool popupShown() {
    for (std::string_view layer : PopUpManager::LAYERS) {
        auto queue = PopUpManager::getLayerPopupManager(layer);
        if (queue && queue->shownPopUp()) return true;
    }
    return false;
}

}  // namespace

// The key listener captures a raw `this`, so it has to leave the stage before the object dies.
MenuKeyNavigation::~MenuKeyNavigation() { clean(); }

void MenuKeyNavigation::attach(engine::Stage& stage, std::shared_ptr<engine::DisplayObjectContainer> frameLayer) {
    clean();
    _stage = stage.weak_from_this();
    _frameLayer = frameLayer;
    _keyDown = stage.addEventListener(engine::KeyboardEvent::KEY_DOWN,
                                      [this](engine::KeyboardEvent& event) { onKeyDownHandler(event); });
}

void MenuKeyNavigation::setButtons(std::vector<std::shared_ptr<engine::Button>> buttons) {
    _buttons.clear();
    for (auto& button : buttons) {
        if (button) _buttons.push_back(button);
    }
    // The old index could point at a different button in the new list, so focus is dropped and
    // drawFrame hides the frame.
    _focus = -1;
    drawFrame();
}

void MenuKeyNavigation::clean() {
    if (auto stage = _stage.lock()) stage->removeEventListener(_keyDown);
    _stage.reset();
    _keyDown = 0;
    if (_frame) _frame->removeFromParent(true);
    _frame.reset();
    _buttons.clear();
    _focus = -1;
}

std::shared_ptr<engine::Button> MenuKeyNavigation::focused() const {
    if (_focus < 0 || static_cast<std::size_t>(_focus) >= _buttons.size()) return nullptr;
    return _buttons[static_cast<std::size_t>(_focus)].lock();
}

bool MenuKeyNavigation::usable(std::size_t index) const {
    auto button = _buttons[index].lock();
    return button && button->visible() && button->isEnabled() && button->stage();
}

void MenuKeyNavigation::move(int step) {
    const int count = static_cast<int>(_buttons.size());
    if (count == 0) return;
    // Without focus, a forward step starts from -1 and lands on 0; a backward one starts from 0
    // and wraps to the last.
    int index = _focus < 0 ? (step > 0 ? -1 : 0) : _focus;
    // One full round at most, ending on the current button itself; if none is usable, the focus
    // stays as it was.
    for (int tries = 0; tries < count; ++tries) {
        // A C++ remainder keeps its sign, so the count is added back: with 6 buttons, stepping
        // back from 0 gives -1, then 5.
        index = ((index + step) % count + count) % count;
        if (usable(static_cast<std::size_t>(index))) {
            _focus = index;
            drawFrame();
            return;
        }
    }
}

void MenuKeyNavigation::drawFrame() {
    auto button = focused();
    auto layer = _frameLayer.lock();
    if (!button || !layer) {
        if (_frame) _frame->setVisible(false);
        return;
    }
    if (!_frame) {
        _frame = engine::Sprite::create();
        _frame->setTouchable(false);
    }
    _frame->removeChildren(0, -1, true);
    // Measured in the layer's coordinates: a button at (10, 20) sized 300 x 60 gets a frame at (7,
    // 17) sized 306 x 66, whose bottom edge starts at y 80, right where the button ends.
    const auto bounds = button->getBounds(layer.get());
    const double x = bounds.x - FRAME_WIDTH, y = bounds.y - FRAME_WIDTH;
    const double w = bounds.width + 2 * FRAME_WIDTH, h = bounds.height + 2 * FRAME_WIDTH;
    auto edge = [this](double ex, double ey, double ew, double eh) {
        auto quad = engine::Quad::create(ew, eh, FRAME_COLOR);
        quad->setPosition(ex, ey);
        _frame->addChild(quad);
    };
    edge(x, y, w, FRAME_WIDTH);
    edge(x, y + h - FRAME_WIDTH, w, FRAME_WIDTH);
    edge(x, y, FRAME_WIDTH, h);
    edge(x + w - FRAME_WIDTH, y, FRAME_WIDTH, h);
    _frame->setVisible(true);
    layer->addChild(_frame);
}

void MenuKeyNavigation::onKeyDownHandler(engine::KeyboardEvent& event) {
    if (popupShown()) return;
    switch (event.keyCode()) {
        case engine::KeyCode::TAB:
            move(event.shiftKey() ? -1 : 1);
            break;
        case engine::KeyCode::DOWN:
        case engine::KeyCode::RIGHT:
            move(1);
            break;
        case engine::KeyCode::UP:
        case engine::KeyCode::LEFT:
            move(-1);
            break;
        case engine::KeyCode::HOME:
            // With the focus dropped, the step lands on the first usable button; End reaches the
            // last one the same way.
            _focus = -1;
            move(1);
            break;
        case engine::KeyCode::END:
            _focus = -1;
            move(-1);
            break;
        case engine::KeyCode::ENTER:
        case engine::KeyCode::NUMPAD_ENTER:
        case engine::KeyCode::SPACE: {
            auto button = focused();
            if (!button || !usable(static_cast<std::size_t>(_focus))) return;
            event.preventDefault();
            // The local pointer keeps the button alive even if its press tears the screen down,
            // and no member is touched afterwards.
            button->trigger();
            return;
        }
        default:
            return;
    }
    event.preventDefault();
}

void whenOnStage(engine::DisplayObject& view, engine::ListenerId& pending, std::function<void(engine::Stage&)> attach) {
    if (auto* onStage = view.stage()) {
        attach(*onStage);
        return;
    }
    if (pending) return;
    // The listener holds `view` and `pending` by reference, so both must outlive it.
    pending = view.addEventListener(engine::Event::ADDED_TO_STAGE, [&view, &pending, attach = std::move(attach)]() mutable {
        // Taken out first: removing the listener may destroy this closure.
        auto run = std::move(attach);
        view.removeEventListener(pending);
        pending = 0;
        if (auto* onStage = view.stage()) run(*onStage);
    });
}

}  // namespace vortalis
