/*
 * Shows a text as a separate sprite strip laid over a borrowed text field and scrolls it when it
 * is too wide for the box. setText rebuilds the strip from the field's current size, colour,
 * position and box, so a later change to the field shows only after another setText. advanceTime
 * then moves the strip's pivot and clip together.
 */
#include "utils/ui/MarqueeTextfield.h"

#include <cmath>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
constexpr std::string_view kFont = "OpenSans-Light";
}

void MarqueeTextfield::initMarquee(const std::shared_ptr<engine::TextField>& textField, std::string_view text) {
    _field = textField;
    if (textField) {
        // The field itself is emptied, or its own text would show beneath the strip.
        textField->setText({});
    }
    setText(text);
}

void MarqueeTextfield::setText(std::string_view text) {
    dropStrip();
    const std::shared_ptr<engine::TextField> field = _field.lock();
    if (!field) {
        return;
    }
    const std::shared_ptr<engine::BitmapFont> font = engine::FontRegistry::font(kFont);
    if (!font) {
        Debug::warning("MarqueeTextfield: the font \"OpenSans-Light\" is not registered");
        return;
    }
    engine::TextFormat format;
    format.font = std::string(kFont);
    format.size = field->format().size;
    format.color = field->format().color;
    format.horizontalAlign = engine::HorizontalAlign::Left;
    format.verticalAlign = engine::VerticalAlign::Center;
    engine::TextOptions options;
    options.autoScale = false;
    options.wordWrap = false;

    const double height = field->boxHeight();
    const std::string measured = std::string(text) + ".";
    // This is the length of one loop: the text plus a dot, rounded down to whole units.
    WIDTH = static_cast<int>(std::floor(font->arrange(INITIAL_WIDTH, height, measured, format, options).width()));
    _animate = WIDTH > field->boxWidth();

    std::string shown = std::string(text) + " ";
    if (_animate) {
        // The second copy fills the window while the first one scrolls out of it.
        shown += std::string(text) + " ";
    }
    _strip = font->createSprite(2.0 * WIDTH, height, shown, format, options);
    _strip->setClipRect(engine::Rectangle{0, 0, field->boxWidth() - 11, height});
    _strip->setPosition(field->x(), field->y());
    if (engine::DisplayObjectContainer* parent = field->parent()) {
        parent->addChildAt(_strip, parent->getChildIndex(field.get()) + 1);
    }
}

void MarqueeTextfield::advanceTime(double seconds) {
    if (!_strip || !_animate) {
        return;
    }
    double pivot = _strip->pivotX();
    // The wrap keeps the overshoot: with WIDTH 300, a pivot of 300.8 becomes 0.8 on the next call.
    if (pivot < WIDTH) {
        pivot += SPEED * seconds;
    } else {
        pivot -= WIDTH;
    }
    _strip->setPivotX(pivot);
    engine::Rectangle clip = *_strip->clipRect();
    // The clip is in the strip's own coordinates, so it must follow the pivot for the window to
    // stand still on screen.
    clip.x = pivot;
    _strip->setClipRect(clip);
}

void MarqueeTextfield::clean() {
    dropStrip();
    _field.reset();
    _animate = false;
}

void MarqueeTextfield::dropStrip() {
    if (_strip) {
        _strip->removeFromParent(true);
        _strip.reset();
    }
}

}  // namespace vortalis
