#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/display/MouseWheelEvent.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "engine/ui/controls/ScrollAxis.h"
#include "engine/ui/controls/ScrollBar.h"
#include "engine/ui/controls/ControlPaddings.h"
#include "engine/ui/controls/SkinSizes.h"
#include "engine/ui/core/Control.h"
#include "engine/ui/layout/ILayout.h"

namespace engine {

enum class ScrollPolicy { Auto, On, Off };
// Overlay: each axis that can scroll shows its bar over the far edge of the view port (the
// right edge, the bottom edge), hidden while everything fits; None: no bars at all.
enum class ScrollBarDisplayMode { Overlay, None };

// The base of everything that scrolls content inside its box (scroll containers, panels,
// lists): the content lies in a view port, a container that the scroller moves by the scroll
// position and clips to the visible area (the box less the paddings).
//
// Dragging: a touch that begins on the scroller (or on anything in it) and then travels more
// than MINIMUM_DRAG_DISTANCE along an axis that can scroll takes the touch for itself
// (ExclusiveTouch, so the button under the finger does not trigger) and drags the content; on
// release the content is thrown on and comes to rest, on a page when snapping to pages. A
// touch on content that is still moving stops it and is taken at once. Motion runs on the UI
// clock.
//
// An axis can scroll with the policy "on", or "auto" when the content is larger than the view
// port. Events: "scroll" whenever a position changes, "scrollStart" and "scrollComplete"
// around a drag, an animated scroll or a scroll bar's interaction.
//
// Scroll bars (ScrollBar, styled by the theme as the kind "ScrollBar"): one per axis, shown as
// the display mode says, the thumb as long as the view's share of the content; moving a bar
// moves the content. The mouse wheel over the scroller moves the content by `wheelStep` units
// a notch (a plain wheel scrolls sideways what scrolls only sideways) and stops the wheel event
// there, unless the content is already at that edge, so an outer scroller takes it on.
class Scroller : public Control, public ControlPaddings<Scroller> {
public:
    static constexpr std::string_view STYLE_KIND = "Scroller";
    static constexpr std::string_view EVENT_SCROLL = "scroll";
    static constexpr std::string_view EVENT_SCROLL_START = "scrollStart";
    static constexpr std::string_view EVENT_SCROLL_COMPLETE = "scrollComplete";
    static constexpr double MINIMUM_DRAG_DISTANCE = 8;
    // Seconds of a scroll to an index or page when the caller names none.
    static constexpr double DEFAULT_SCROLL_DURATION = 0.5;

    Scroller();
    ~Scroller() override;

    std::span<const std::string_view> styleKinds() const override;

    double horizontalScrollPosition() const { return _horizontal.position(); }
    double verticalScrollPosition() const { return _vertical.position(); }
    void setHorizontalScrollPosition(double position);
    void setVerticalScrollPosition(double position);
    double maxHorizontalScrollPosition() const { return _horizontal.maxPosition(); }
    double maxVerticalScrollPosition() const { return _vertical.maxPosition(); }
    // Animated when `duration` > 0; NaN keeps that axis where it is.
    void scrollToPosition(double horizontal, double vertical, double duration = DEFAULT_SCROLL_DURATION);
    void scrollToPageIndex(int horizontalPage, int verticalPage, double duration = DEFAULT_SCROLL_DURATION);
    void stopScrolling();
    bool isScrolling() const;

    ScrollPolicy horizontalScrollPolicy() const { return _horizontalPolicy; }
    ScrollPolicy verticalScrollPolicy() const { return _verticalPolicy; }
    void setHorizontalScrollPolicy(ScrollPolicy policy);
    void setVerticalScrollPolicy(ScrollPolicy policy);
    bool snapToPages() const { return _snapToPages; }
    void setSnapToPages(bool snap);
    // Page size (0: the view port's size).
    void setPageWidth(double width);
    void setPageHeight(double height);
    int horizontalPageIndex() const { return _horizontal.pageIndex(); }
    int verticalPageIndex() const { return _vertical.pageIndex(); }
    int horizontalPageCount() const { return _horizontal.pageCount(); }
    int verticalPageCount() const { return _vertical.pageCount(); }
    bool hasElasticEdges() const { return _horizontal.hasElasticEdges(); }
    void setHasElasticEdges(bool elastic);
    bool clipContent() const { return _clipContent; }
    void setClipContent(bool clip);

    void setBackgroundSkin(std::shared_ptr<DisplayObject> skin);
    void setBackgroundDisabledSkin(std::shared_ptr<DisplayObject> skin);
    const std::shared_ptr<DisplayObject>& backgroundSkin() const { return _backgroundSkin; }

    ScrollBarDisplayMode scrollBarDisplayMode() const { return _scrollBarDisplayMode; }
    void setScrollBarDisplayMode(ScrollBarDisplayMode mode);
    const std::shared_ptr<ScrollBar>& horizontalScrollBar() const { return _horizontalScrollBar; }
    const std::shared_ptr<ScrollBar>& verticalScrollBar() const { return _verticalScrollBar; }
    static constexpr double DEFAULT_WHEEL_STEP = 40;
    double wheelStep() const { return _wheelStep; }
    void setWheelStep(double units) { _wheelStep = units > 0 ? units : DEFAULT_WHEEL_STEP; }

    // Moves the content for a key (KeyboardScrolling says which keys do what): false, and
    // nothing moves, for another key, while dragging, or when the content is already at that
    // edge or cannot scroll that way, so that an outer scroller may take the key.
    bool scrollByKey(std::uint32_t keyCode);

    // The size content is shown in, after the last validation.
    double visibleWidth() const { return _visibleWidth; }
    double visibleHeight() const { return _visibleHeight; }
    // The content's size, after the last validation.
    double contentWidth() const { return _contentWidth; }
    double contentHeight() const { return _contentHeight; }

    // Touches anywhere in the box reach the scroller, also where no content lies.
    DisplayObject* hitTest(const Point& localPoint) override;
    void dispose() override;

protected:
    // Lays the content out inside the view port: the bounds give the visible size (NaN while
    // the scroller measures itself) and the scroll position; the result gives the content
    // size and the visible size chosen.
    virtual void layoutViewPort(const ViewPortBounds& bounds, LayoutBoundsResult& result) = 0;
    // Whether content must be laid out again when the position changes (virtual lists).
    virtual bool requiresLayoutOnScroll() const { return false; }
    // Space the scroller's own parts take above the view port (a panel's header).
    virtual double chromeTop() const { return 0; }
    virtual double chromeBottom() const { return 0; }
    // A hook for subclasses after the view port is placed (a panel's header).
    virtual void layoutChrome() {}
    // From inside layoutViewPort: scroll there once the range of this pass is set.
    void scrollAfterLayout(double horizontal, double vertical, double duration);

    const std::shared_ptr<Sprite>& viewPort() const { return _viewPort; }
    // The background shown now (the disabled one while disabled, when there is one).
    const std::shared_ptr<DisplayObject>& currentBackground() const { return _currentBackground; }
    void draw() override;
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;

private:
    class Motion;
    void onTouchHandler(TouchEvent& event);
    void onWheelHandler(MouseWheelEvent& event);
    void onScrollBarChangeHandler(const ScrollBar& bar);
    void layoutScrollBars();
    void syncScrollBars();
    void applyScrollPosition();
    void startMotion();
    void advanceMotion(double seconds);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void endDrag(double time);
    void refreshBackground();

    std::shared_ptr<Sprite> _viewPort;
    ScrollAxis _horizontal;
    ScrollAxis _vertical;
    ScrollPolicy _horizontalPolicy = ScrollPolicy::Auto;
    ScrollPolicy _verticalPolicy = ScrollPolicy::Auto;
    bool _snapToPages = false;
    double _pageWidth = 0;
    double _pageHeight = 0;
    bool _clipContent = true;
    std::shared_ptr<DisplayObject> _backgroundSkin;
    std::shared_ptr<DisplayObject> _backgroundDisabledSkin;
    std::shared_ptr<DisplayObject> _currentBackground;
    SkinSizes _skinSizes;
    std::shared_ptr<ScrollBar> _horizontalScrollBar;
    std::shared_ptr<ScrollBar> _verticalScrollBar;
    std::vector<std::pair<ScrollBar*, ListenerId>> _scrollBarListeners;
    ScrollBarDisplayMode _scrollBarDisplayMode = ScrollBarDisplayMode::Overlay;
    double _wheelStep = DEFAULT_WHEEL_STEP;
    double _visibleWidth = 0, _visibleHeight = 0;
    double _contentWidth = 0, _contentHeight = 0;

    std::int64_t _touchId = -1;
    Point _touchStart;
    bool _dragging = false;
    bool _dragHorizontal = false;
    bool _dragVertical = false;
    bool _wasMoving = false;
    std::shared_ptr<Motion> _motion;
    bool _laidOutScroll = false;
    bool _hasLaidOut = false;
    // Positions asked for before the content's size was known, applied at the first layout.
    double _pendingX = std::numeric_limits<double>::quiet_NaN();
    double _pendingY = std::numeric_limits<double>::quiet_NaN();
    bool _hasAfterLayout = false;
    Point _afterLayoutTarget;
    double _afterLayoutDuration = 0;
};

}  // namespace engine
