/*
 * Moves a short text along a line or a curve, holds it for a moment and removes it. createView has
 * to come before start, and position and clock must be set by then, because start reads the view's
 * place as its origin. The tween's completion leads to finishMovement and from there, after a
 * delay, to clean. InfoTextColumn stacks several such texts by choosing how far each one rises.
 */
#include "minigames/ui/FloatingText.h"

#include "controller/JugglerController.h"
#include "engine/animation/ITweenTarget.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/text/TextField.h"
#include "minigames/LayoutHelper.h"
#include "minigames/StageAnchors.h"
#include "engine/text/TextFormat.h"

#include <algorithm>

namespace vortalis {

std::shared_ptr<FloatingText> FloatingText::showInfoText(engine::DisplayObjectContainer& container, std::string_view text,
                                                         std::uint32_t color, std::optional<double> rise,
                                                         std::shared_ptr<engine::Juggler> clock) {
    // Used when the caller gives no rise: up to 10 units above the lowest one, so that texts do
    // not all stop at one height.
    const double drawnRise = INFO_TEXT_LOWEST_RISE + 10 * engine::UnseededRandom::next();
    // Between 2.4 and 3.4 s.
    const double time = 2.4 + engine::UnseededRandom::next();
    auto floating = create({0, -rise.value_or(drawnRise)}, time);
    floating->createView(text, color, INFO_TEXT_SIZE, GAMEPLAY_FONT, INFO_TEXT_WIDTH, INFO_TEXT_HEIGHT);
    floating->view()->setPosition(LayoutHelper::getCenterX(), LayoutHelper::getHeight() + INFO_TEXT_START_BELOW);
    floating->setClock(clock);
    container.addChild(floating->view());
    floating->start();
    return floating;
}

// Counting also prunes: entries whose view is destroyed or off the display list are erased. show
// relies on this before it walks through the list.
int InfoTextColumn::shown() {
    std::erase_if(_shown, [](const Shown& text) {
        const auto view = text.view.lock();
        return !view || !view->parent();
    });
    return static_cast<int>(_shown.size());
}

void InfoTextColumn::show(std::string_view text, std::uint32_t color) {
    const auto layer = _layer.lock();
    if (!layer) return;
    const double bottom = LayoutHelper::getHeight();
    const double start = bottom + FloatingText::INFO_TEXT_START_BELOW;
    std::optional<double> rise;
    if (shown() > 0) {
        double highest = start;
        // y grows downward, so the smallest value is the highest line.
        for (const Shown& up : _shown) highest = std::min(highest, bottom - up.endAboveBottom);
        const double top = start - FloatingText::INFO_TEXT_LOWEST_RISE - (MAX_LINES - 1) * LINE_HEIGHT;
        // The new line ends one LINE_HEIGHT above the highest line, but not above the top of a
        // column of MAX_LINES; further lines end at that top. Subtracting from start turns the end
        // position into a distance to travel.
        rise = start - std::max(top, highest - LINE_HEIGHT);
    }
    const auto floating = FloatingText::showInfoText(*layer, text, color, rise, _clock ? _clock() : nullptr);
    if (const auto& view = floating->view()) {
        // On a straight path target() is still an offset, so adding it to the view's present y
        // gives the end. It is stored relative to the bottom, which keeps it usable when the stage
        // height changes. The view is null here if start found no clock.
        _shown.push_back({view, bottom - (view->y() + floating->target().y)});
        if (const auto anchors = _anchors.lock()) anchors->keep(view, StageAnchors::bottom);
    }
}

FloatingText::FloatingText(engine::Point direction, double time, std::optional<engine::Point> controlPoint)
    : _target(direction), _time(time), _controlPoint(controlPoint) {}

FloatingText::~FloatingText() = default;

void FloatingText::createView(std::string_view text, std::uint32_t color, double size, std::string_view fontName,
                              double width, double height) {
    engine::TextFormat format;
    format.font = std::string(fontName);
    format.size = size;
    format.color = color;
    format.horizontalAlign = engine::HorizontalAlign::Center;
    format.verticalAlign = engine::VerticalAlign::Center;
    _view = engine::TextField::create(width, height, std::string(text), format);
    _view->setAutoScale(true);
    _view->setPivot(width / 2, height / 2);
    _view->setTouchable(false);
}

void FloatingText::start() {
    if (_started || !_view) return;
    _started = true;
    // Without a clock the text could neither move nor expire, so it is removed at once.
    auto clock = this->clock();
    if (!clock) {
        clean();
        return;
    }
    const engine::Point from{_view->x(), _view->y()};
    std::weak_ptr<FloatingText> weak = weak_from_this();
    std::shared_ptr<engine::Tween> tween;
    if (_controlPoint) {
        auto start = std::make_shared<engine::Point>(from);
        auto control = std::make_shared<engine::Point>(engine::Point{from.x + _controlPoint->x, from.y + _controlPoint->y});
        auto end = std::make_shared<engine::Point>(engine::Point{from.x + _target.x, from.y + _target.y});
        // On a curve both members change from offsets to absolute positions here; on a straight
        // path _target stays an offset.
        _target = *end;
        _controlPoint = *control;
        _bezier.emplace(start, control, end);
        _bezierLength = _bezier->length();
        tween = engine::Tween::create(_time, engine::Transitions::EASE_OUT);
        tween->animate(
            [weak] {
                auto self = weak.lock();
                return self ? self->_bezierPosition : 0.0;
            },
            [weak](double distance) {
                if (auto self = weak.lock()) self->setBezierPosition(distance);
            },
            _bezierLength);
    } else {
        tween = engine::Tween::create(_view, _time, engine::Transitions::EASE_OUT);
        tween->moveTo(from.x + _target.x, from.y + _target.y);
    }
    // The strong reference keeps this object alive until the flight ends, even if the caller drops
    // its pointer.
    tween->onComplete([self = shared_from_this()] { self->finishMovement(); });
    _tween = tween;
    clock->add(tween);
}

void FloatingText::setBezierPosition(double distance) {
    _bezierPosition = distance;
    if (!_bezier || !_view) return;
    // Looked up by length travelled, so the easing governs the speed along the curve whatever its
    // shape.
    const engine::Point at = _bezier->pointAt(_bezier->parameterAtLength(distance));
    _view->setPosition(at.x, at.y);
    // Alpha is 1 at FADE_FROM of the length and falls evenly to 0 at the end.
    if (_bezierLength > 0 && distance > FADE_FROM * _bezierLength)
        _view->setAlpha(1 - (distance - FADE_FROM * _bezierLength) / ((1 - FADE_FROM) * _bezierLength));
}

std::shared_ptr<engine::Juggler> FloatingText::clock() const {
    // An own clock that has expired gives null, not the gameplay clock, and the text is then
    // cleaned up.
    return _ownClock ? _clock.lock() : JugglerController::instance().gameplay();
}

void FloatingText::finishMovement() {
    auto clock = this->clock();
    if (!clock) {
        clean();
        return;
    }
    // Held where it stopped a moment longer, then gone.
    clock->delayCall([self = shared_from_this()] { self->clean(); }, LINGER_SECONDS);
}

// Can be called at any stage and more than once; a repeated call finds neither tween nor view.
void FloatingText::clean() {
    if (auto tween = _tween.lock())
        if (auto clock = this->clock()) clock->remove(tween);
    _tween.reset();
    if (_view) {
        _view->removeEventListeners();
        _view->removeFromParent(true);
        _view.reset();
    }
}

}  // namespace vortalis
