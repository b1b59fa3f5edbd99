/*
 * Draws a message box that builds itself from its parent's size when it is first added to one. The
 * constructor only stores the texts and listens for ADDED; `build` then makes the children and
 * sets `_scale`, which doubles as the mark that the box is built. A box taken off and shown again
 * therefore keeps its first children and scale. A touch that ends on OK goes through `clickOk`,
 * which detaches the box before it raises the close event.
 */
#include "view/popup/NativePopup.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Mesh.h"
#include "engine/display/TouchEvent.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "engine/ui/console/ConsoleFont.h"
#include "engine/ui/overlay/NativeOverlay.h"

namespace vortalis {

namespace {
constexpr double BUTTON_WIDTH = 120;
constexpr double BUTTON_HEIGHT = 48;
constexpr std::uint32_t BUTTON_COLOR = 0x2C7E36;

std::string fontName() {
    if (engine::FontRegistry::hasFont(NativePopup::FONT)) return std::string(NativePopup::FONT);
    engine::ConsoleFont::registerIfMissing();
    return std::string(engine::ConsoleFont::NAME);
}

std::shared_ptr<engine::TextField> field(double width, double height, const std::string& text, double size) {
    engine::TextFormat format;
    format.font = fontName();
    format.size = size;
    format.color = 0xFFFFFF;
    format.horizontalAlign = engine::HorizontalAlign::Left;
    format.verticalAlign = engine::VerticalAlign::Top;
    auto result = engine::TextField::create(width, height, text, format);
    result->setWordWrap(true);
    result->setTouchable(false);
    return result;
}
}  // namespace

NativePopup::NativePopup(std::string title, std::string message, bool okButton)
    : _title(std::move(title)), _message(std::move(message)), _hasOkButton(okButton) {
    // The target test drops ADDED events that concern another object, and a non-zero `_scale`
    // means the box is already built. A parent that is not a native stage gives its own width and
    // height instead.
    _addedListener = addEventListener(engine::Event::ADDED, [this](engine::Event& event) {
        if (event.target() != this || _scale != 0) return;
        if (auto* native = dynamic_cast<engine::NativeStage*>(parent()))
            build(native->stageWidth(), native->stageHeight());
        else if (parent())
            build(parent()->width(), parent()->height());
    });
}

NativePopup::~NativePopup() { clean(); }

// Rounds down, so 2560 pixels give 2 (2.5 floored), and 800 pixels give 0, which is raised to 1.
int NativePopup::scaleFor(double nativeStageWidth) {
    return std::max(1, static_cast<int>(std::floor(nativeStageWidth / 1024)));
}

void NativePopup::showOnNativeStage() {
    const auto& stage = engine::NativeOverlay::instance().nativeStage();
    if (parent() == stage.get()) return;
    // `shared_from_this` needs a box already owned by a shared_ptr, as `create` returns it.
    stage->addChild(shared_from_this());
}

void NativePopup::build(double widthPixels, double heightPixels) {
    const int s = scaleFor(widthPixels);
    // Set before the first `addChild`, so the ADDED listener already sees the box as built.
    _scale = s;
    setAlpha(OPACITY);
    addChild(engine::Quad::create(std::max(1.0, widthPixels), std::max(1.0, heightPixels), 0x000000));
    _titleField = field(800 * s, 80 * s, _title, TITLE_SIZE * s);
    _titleField->setPosition(90 * s, 30 * s);
    addChild(_titleField);
    _messageField = field(800 * s, 600 * s, _message, MESSAGE_SIZE * s);
    _messageField->setPosition(90 * s, 180 * s);
    addChild(_messageField);
    if (!_hasOkButton) return;
    _okButton = engine::Sprite::create();
    _okButton->addChild(engine::Quad::create(BUTTON_WIDTH, BUTTON_HEIGHT, BUTTON_COLOR));
    auto label = field(BUTTON_WIDTH, BUTTON_HEIGHT, "OK", 24);
    label->setHorizontalAlign(engine::HorizontalAlign::Center);
    label->setVerticalAlign(engine::VerticalAlign::Center);
    _okButton->addChild(label);
    // Button size and margins are plain pixels, not multiplied by s: on a 2048 x 1536 stage the
    // button's corner is at 1915, 1474.
    _okButton->setPosition(widthPixels - 13 - BUTTON_WIDTH, heightPixels - 14 - BUTTON_HEIGHT);
    _okListener = _okButton->addEventListener(engine::TouchEvent::TOUCH, [this](engine::TouchEvent& event) {
        if (event.getTouch(*_okButton, engine::TouchPhase::Ended)) clickOk();
    });
    addChild(_okButton);
}

void NativePopup::clickOk() {
    // Held: a "close" listener may drop the last reference.
    auto self = shared_from_this();
    // Off the parent first, so a close listener finds `isShown()` false and can show the box
    // again.
    removeFromParent();
    dispatchEventWith(CLOSE);
}

// Zeroing the id makes a second call harmless, such as the destructor's after an explicit one.
void NativePopup::clean() {
    if (_okButton && _okListener) _okButton->removeEventListener(_okListener);
    _okListener = 0;
}

}  // namespace vortalis
