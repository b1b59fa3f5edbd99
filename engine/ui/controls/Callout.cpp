/*
 * Keeps a box attached to an origin on the stage, with layout and placement feeding each other.
 * Measuring and layout use the direction of the last placement, and layout ends by asking
 * CalloutPlacement for a spot. When that gives another direction or arrow offset, the layout is
 * invalidated again so the arrow can move to match. Being added to a stage starts the listeners
 * that close or reposition the callout. They point back at this object, so unwatchStage has to run
 * on removal, close, disposal and destruction.
 */
#include "engine/ui/controls/Callout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/display/Stage.h"

namespace engine {

namespace {
// styleKinds hands out a span over this array, so it needs static storage; the callout's own kind
// stands before the general one.
constexpr std::array<std::string_view, 2> KINDS{Callout::STYLE_KIND, Control::STYLE_KIND};

bool isVertical(CalloutDirection direction) {
    return direction == CalloutDirection::Up || direction == CalloutDirection::Down;
}
}  // namespace

Callout::Callout() {
    addEventListener(Event::ADDED_TO_STAGE, this, &Callout::onAddedToStageHandler);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &Callout::onRemovedFromStageHandler);
}

Callout::~Callout() { unwatchStage(); }

std::span<const std::string_view> Callout::styleKinds() const { return KINDS; }

std::shared_ptr<Callout> Callout::show(std::shared_ptr<DisplayObject> content, const std::shared_ptr<DisplayObject>& origin,
                                       std::string_view directions, bool isModal, const CalloutFactory& factory,
                                       DefaultPopUpManager::OverlayFactory overlayFactory) {
    // A factory that returns null is treated like no factory at all.
    std::shared_ptr<Callout> callout = factory ? factory() : nullptr;
    if (!callout) callout = create();
    callout->setContent(std::move(content));
    callout->setOrigin(origin);
    callout->setSupportedDirections(CalloutDirections::fromName(directions));
    if (auto manager = DefaultPopUpManager::kitPopUpManager()) {
        // Remembered so that close can go back through the same manager; held weakly, so the
        // callout does not keep it alive.
        callout->_manager = manager;
        manager->addPopUp(callout, isModal, false, std::move(overlayFactory));
    } else if (Stage* stage = origin ? origin->stage() : nullptr) {
        stage->addChild(callout);
    }
    // Placement reads actualWidth and actualHeight, so the size is settled first. With no manager
    // and an origin that is null or off stage, nothing was attached: placement then returns at
    // once and the caller gets an unplaced callout.
    callout->validate();
    callout->positionRelativeToOrigin();
    return callout;
}

// Works on the member itself through the reference, so the old part is taken off before the slot
// is overwritten. The new part only gets its parent in layoutChildren, which adds an arrow just
// for the current direction.
void Callout::replacePart(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> part) {
    if (slot == part) return;
    if (slot && slot->parent() == this) removeChild(slot.get());
    slot = std::move(part);
    if (slot) slot->setTouchable(slot == _content ? slot->touchable() : false);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void Callout::setContent(std::shared_ptr<DisplayObject> content) {
    if (_content == content) return;
    if (_content && _content->parent() == this) removeChild(_content.get());
    _content = std::move(content);
    invalidate(INVALIDATION_FLAG_DATA);
}

void Callout::setOrigin(const std::shared_ptr<DisplayObject>& origin) {
    _origin = origin;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void Callout::setSupportedDirections(CalloutDirections directions) {
    _directions = directions;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void Callout::setBackgroundSkin(std::shared_ptr<DisplayObject> skin) { replacePart(_background, std::move(skin)); }
void Callout::setTopArrowSkin(std::shared_ptr<DisplayObject> skin) { replacePart(_topArrow, std::move(skin)); }
void Callout::setRightArrowSkin(std::shared_ptr<DisplayObject> skin) { replacePart(_rightArrow, std::move(skin)); }
void Callout::setBottomArrowSkin(std::shared_ptr<DisplayObject> skin) { replacePart(_bottomArrow, std::move(skin)); }
void Callout::setLeftArrowSkin(std::shared_ptr<DisplayObject> skin) { replacePart(_leftArrow, std::move(skin)); }

void Callout::setPadding(double all) {
    _padding = all;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void Callout::setStagePadding(double padding) {
    _stagePadding = padding;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

std::shared_ptr<DisplayObject>& Callout::arrowFor(CalloutDirection direction) {
    // Opening downward puts the callout below the origin: its arrow is on its top side.
    switch (direction) {
        case CalloutDirection::Down: return _topArrow;
        case CalloutDirection::Up: return _bottomArrow;
        case CalloutDirection::Right: return _leftArrow;
        case CalloutDirection::Left: return _rightArrow;
    }
    return _topArrow;
}

// The depth the arrow takes from the box: its height on the top or bottom side, its width on the
// left or right, zero when that side has no skin.
double Callout::arrowThickness(CalloutDirection direction) {
    const auto& arrow = arrowFor(direction);
    if (!arrow) return 0;
    return isVertical(direction) ? arrow->height() : arrow->width();
}

void Callout::close(bool dispose) {
    if (_closing || isDisposed()) return;
    // A listener of the close event may call close again; the flag makes that inner call return at
    // once.
    _closing = true;
    // Removal can drop the last other reference, so this one holds the object until the method
    // ends.
    const auto keepAlive = weak_from_this().lock();
    unwatchStage();
    auto self = std::static_pointer_cast<DisplayObject>(keepAlive);
    if (auto manager = _manager.lock(); manager && manager->isPopUp(this)) {
        manager->removePopUp(self, false);
    } else {
        removeFromParent();
    }
    // Raised after the removal but before the disposal below, so listeners can still read the
    // content.
    dispatchEventWith(EVENT_CLOSE);
    if (dispose) this->dispose();
    _closing = false;
}

void Callout::dispose() {
    unwatchStage();
    // Content that was set but not yet laid out is no child of the callout, so it is disposed
    // here; content already added is left to Control::dispose.
    if (_content && _content->parent() != this) _content->dispose();
    Control::dispose();
}

void Callout::onAddedToStageHandler() {
    Stage* onStage = stage();
    if (!onStage) return;
    // Dropping earlier listeners first keeps them from being registered twice or left on a former
    // stage.
    unwatchStage();
    auto stageObject = onStage->shared_from_this();
    _watchedStage = stageObject;
    stageObject->addEventListener(TouchEvent::TOUCH, this, &Callout::onStageTouchHandler);
    stageObject->addEventListener(KeyboardEvent::KEY_DOWN, this, &Callout::onStageKeyHandler);
    stageObject->addEventListener(Event::RESIZE, ListenerKey(this, 3), [this] { positionRelativeToOrigin(); });
}

void Callout::onRemovedFromStageHandler() { unwatchStage(); }

void Callout::unwatchStage() {
    if (auto watched = _watchedStage.lock()) watched->removeEventListenersOf(this);
    _watchedStage.reset();
}

void Callout::onStageTouchHandler(TouchEvent& event) {
    if ((closeOnTouchBeganOutside && event.getTouchOutside(*this, TouchPhase::Began)) ||
        (closeOnTouchEndedOutside && event.getTouchOutside(*this, TouchPhase::Ended))) {
        close(disposeOnSelfClose);
    }
}

void Callout::onStageKeyHandler(KeyboardEvent& event) {
    if (!closeOnKeys || event.keyCode() != KeyCode::ESCAPE) return;
    event.preventDefault();
    close(disposeOnSelfClose);
}

bool Callout::autoSizeIfNeeded() {
    // The arrow counts as part of the callout's size. Content of 80 by 30 with padding 5 and a top
    // arrow 10 high gives 90 by 50. An explicit width or height replaces the measured one; NaN
    // means none was set.
    double width = 2 * _padding, height = 2 * _padding;
    if (_content) {
        if (auto* control = dynamic_cast<Control*>(_content.get())) control->validate();
        width += _content->width();
        height += _content->height();
    }
    if (isVertical(_direction)) {
        height += arrowThickness(_direction);
    } else {
        width += arrowThickness(_direction);
    }
    return saveMeasurements(std::isnan(explicitWidth()) ? width : explicitWidth(),
                            std::isnan(explicitHeight()) ? height : explicitHeight());
}

void Callout::layoutChildren() {
    const double arrow = arrowThickness(_direction);
    // These edges bound the background, which is the whole box less the strip for the arrow. In a
    // box 50 high opened downward with an arrow of 10, the background runs from 10 to 50 and the
    // content starts at 10 plus the padding.
    double left = 0, top = 0, right = actualWidth(), bottom = actualHeight();
    switch (_direction) {
        case CalloutDirection::Down: top += arrow; break;
        case CalloutDirection::Up: bottom -= arrow; break;
        case CalloutDirection::Right: left += arrow; break;
        case CalloutDirection::Left: right -= arrow; break;
    }
    if (_background) {
        if (_background->parent() != this) addChildAt(_background, 0);
        _background->setPosition(left, top);
        _background->setWidth(right - left);
        _background->setHeight(bottom - top);
    }
    // An arrow shown for an earlier direction is taken off but stays in its slot, ready for when
    // the callout turns back.
    for (auto* each : {&_topArrow, &_rightArrow, &_bottomArrow, &_leftArrow}) {
        if (*each && *each != arrowFor(_direction) && (*each)->parent() == this) removeChild(each->get());
    }
    if (auto& shown = arrowFor(_direction)) {
        if (shown->parent() != this) addChild(shown);
        if (isVertical(_direction)) {
            const double x = std::round((actualWidth() - shown->width()) / 2 + _arrowOffset);
            // The clamp keeps the arrow within the side even when the origin's centre lies beyond
            // it. The inner max matters for an arrow wider than the callout: std::clamp needs an
            // upper bound not below the lower one.
            shown->setPosition(std::clamp(x, 0.0, std::max(0.0, actualWidth() - shown->width())),
                               _direction == CalloutDirection::Down ? 0 : bottom);
        } else {
            const double y = std::round((actualHeight() - shown->height()) / 2 + _arrowOffset);
            shown->setPosition(_direction == CalloutDirection::Right ? 0 : right,
                               std::clamp(y, 0.0, std::max(0.0, actualHeight() - shown->height())));
        }
    }
    if (_content) {
        if (_content->parent() != this) addChild(_content);
        _content->setPosition(left + _padding, top + _padding);
    }
    positionRelativeToOrigin();
}

void Callout::positionRelativeToOrigin() {
    auto origin = _origin.lock();
    Stage* onStage = stage();
    // Without a live origin, or with either object off the stage, the callout stays where it is.
    if (!origin || !onStage || !origin->stage()) return;
    const Rectangle originBounds = origin->getBounds(onStage);
    const Rectangle stageBounds{0, 0, onStage->stageWidth(), onStage->stageHeight()};
    // No gap is passed, because the actual size already includes the arrow.
    const auto placed =
        CalloutPlacement::place(originBounds, actualWidth(), actualHeight(), stageBounds, _directions, _stagePadding);
    // Layout calls this method at its end, so it is invalidated only on a real change; an
    // unchanged result does not ask for another pass.
    const bool turned = placed.direction != _direction || placed.arrowOffset != _arrowOffset;
    _direction = placed.direction;
    _arrowOffset = placed.arrowOffset;
    // Placement works in stage units, while a position is relative to the parent.
    const Point local = parent() ? parent()->globalToLocal({placed.bounds.x, placed.bounds.y})
                                 : Point{placed.bounds.x, placed.bounds.y};
    setPosition(local.x, local.y);
    if (turned) invalidate(INVALIDATION_FLAG_LAYOUT);
}

}  // namespace engine
