#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/DelayedCall.h"
#include "engine/display/TouchEvent.h"
#include "engine/ui/core/Control.h"

namespace engine {

// Where a scroller's view lies in its content, and a handle to move it. The range runs from
// `minimum` to `maximum` (the scroll positions), `page` is the share of the content in view
// (the view's length): the thumb is as long as the page is of the whole content (page +
// maximum - minimum), never shorter than MINIMUM_THUMB_SIZE, and stands where the value lies.
// Positions grow to the right and downwards, as a scroller's do.
//
// Touches: dragging the thumb moves the value by the content the thumb's travel stands for; a
// press on the track beside the thumb moves one page toward the press at once and again every
// PAGE_REPEAT_DELAY seconds of the UI clock while held, stopping under the press. The bar
// claims the touch (ExclusiveTouch), so the scroller under it does not drag the content too.
// Every change a touch makes raises "change"; a value set by code (the scroller following its
// own motion) raises nothing, so the two never echo each other.
//
// Skins: a track under the whole length and a thumb, stretched across the bar's thickness;
// plain translucent rectangles until a theme or the owner gives others. The bar's thickness,
// when not set, is the thumb skin's.
class ScrollBar : public Control {
public:
    enum class Direction { Horizontal, Vertical };

    static constexpr std::string_view STYLE_KIND = "ScrollBar";
    static constexpr std::string_view EVENT_BEGIN_INTERACTION = "beginInteraction";
    static constexpr std::string_view EVENT_END_INTERACTION = "endInteraction";
    static constexpr double MINIMUM_THUMB_SIZE = 16;
    static constexpr double DEFAULT_THICKNESS = 8;
    // The first repeat waits longer, so a single press moves a single page.
    static constexpr double PAGE_REPEAT_FIRST_DELAY = 0.4;
    static constexpr double PAGE_REPEAT_DELAY = 0.08;

    explicit ScrollBar(Direction direction = Direction::Vertical);
    ~ScrollBar() override;
    static std::shared_ptr<ScrollBar> create(Direction direction) { return std::make_shared<ScrollBar>(direction); }

    std::span<const std::string_view> styleKinds() const override;

    Direction direction() const { return _direction; }
    double minimum() const { return _minimum; }
    double maximum() const { return _maximum; }
    double page() const { return _page; }
    double value() const { return _value; }
    // A range with maximum below minimum is taken as empty (maximum = minimum).
    void setRange(double minimum, double maximum, double page);
    // Kept within the range; raises nothing.
    void setValue(double value);

    void setTrackSkin(std::shared_ptr<DisplayObject> skin);
    void setThumbSkin(std::shared_ptr<DisplayObject> skin);
    // Shown instead of the thumb skin while the thumb is dragged (none: the thumb skin).
    void setThumbDownSkin(std::shared_ptr<DisplayObject> skin);
    const std::shared_ptr<DisplayObject>& trackSkin() const { return _trackSkin; }
    const std::shared_ptr<DisplayObject>& thumbSkin() const { return _thumbSkin; }

    // The thumb's place and length along the bar after the last validation (bar units).
    double thumbPosition() const { return _thumbPosition; }
    double thumbLength() const { return _thumbLength; }
    bool isDraggingThumb() const { return _draggingThumb; }

    void setEnabled(bool enabled) override;
    void dispose() override;

protected:
    void initialize() override;
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;

private:
    void onTouchHandler(TouchEvent& event);
    void pageTowardPress();
    void changeByTouch(double value);
    void stopRepeat();
    void endInteraction();
    void showThumbSkin();
    void replaceThumbSkin(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> skin);
    double alongBar(const Point& point) const;
    double length() const;
    void computeThumb();

    Direction _direction;
    double _minimum = 0;
    double _maximum = 0;
    double _page = 0;
    double _value = 0;
    std::shared_ptr<DisplayObject> _trackSkin;
    std::shared_ptr<DisplayObject> _thumbSkin;
    std::shared_ptr<DisplayObject> _thumbDownSkin;
    std::shared_ptr<DisplayObject> _shownThumb;
    double _thumbPosition = 0;
    double _thumbLength = 0;

    std::int64_t _touchId = -1;
    bool _draggingThumb = false;
    double _dragStart = 0;
    double _dragStartValue = 0;
    double _pressAt = 0;
    DelayedCallHandle _repeat;
};

}  // namespace engine
