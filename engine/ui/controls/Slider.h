#pragma once

#include <functional>
#include <limits>
#include <memory>

#include "engine/animation/DelayedCall.h"
#include "engine/display/TouchEvent.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/Control.h"

namespace engine {

enum class SliderDirection { Horizontal, Vertical };
// What a touch on the track does: jump the value to the touched place (and drag the thumb
// from there), or move it one page toward the touch, repeating while the touch is held.
enum class TrackInteractionMode { ToValue, ByPage };
// One track under the whole slider, or a minimum track up to the thumb and a maximum track
// after it.
enum class TrackLayoutMode { Single, Split };

// A value between a minimum and a maximum, chosen by dragging a thumb along a track.
//
// Values are kept within the range and, with a step, on a multiple of the step from the
// minimum. "change" follows every change of the value while dragging (live dragging, on by
// default) or only when the drag ends; a value set by code raises it at once. A drag or a held
// track press raises "beginInteraction" and "endInteraction" around it. The page (NaN: the
// step) is how far one page move goes; the repeat runs on the UI clock every `repeatDelay`.
//
// Thumb and tracks are buttons made by their factories (plain buttons without), so a theme
// gives them their looks; the slider sizes the tracks and moves the thumb. Subclasses that
// handle touches their own way override `onTrackTouch` and use the protected helpers.
class Slider : public Control {
public:
    static constexpr std::string_view STYLE_KIND = "Slider";
    static constexpr std::string_view EVENT_BEGIN_INTERACTION = "beginInteraction";
    static constexpr std::string_view EVENT_END_INTERACTION = "endInteraction";
    static constexpr double DEFAULT_REPEAT_DELAY = 0.05;
    using ButtonFactory = std::function<std::shared_ptr<Button>()>;

    Slider();
    ~Slider() override;
    static std::shared_ptr<Slider> create() { return std::make_shared<Slider>(); }

    std::span<const std::string_view> styleKinds() const override;

    double value() const { return _value; }
    void setValue(double value);
    double minimum() const { return _minimum; }
    double maximum() const { return _maximum; }
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    double step() const { return _step; }
    void setStep(double step);
    double page() const { return _page; }
    void setPage(double page) { _page = page; }
    bool liveDragging() const { return _liveDragging; }
    void setLiveDragging(bool live) { _liveDragging = live; }
    SliderDirection direction() const { return _direction; }
    void setDirection(SliderDirection direction);
    TrackInteractionMode trackInteractionMode() const { return _trackInteractionMode; }
    void setTrackInteractionMode(TrackInteractionMode mode) { _trackInteractionMode = mode; }
    TrackLayoutMode trackLayoutMode() const { return _trackLayoutMode; }
    void setTrackLayoutMode(TrackLayoutMode mode);
    bool showThumb() const { return _showThumb; }
    void setShowThumb(bool show);
    double repeatDelay() const { return _repeatDelay; }
    void setRepeatDelay(double seconds) { _repeatDelay = seconds; }
    // Room kept free before the thumb's first and after its last place.
    void setMinimumPadding(double padding);
    void setMaximumPadding(double padding);

    void setThumbFactory(ButtonFactory factory);
    void setMinimumTrackFactory(ButtonFactory factory);
    void setMaximumTrackFactory(ButtonFactory factory);
    // None before the first validation; the maximum track only in split mode.
    const std::shared_ptr<Button>& thumb() const { return _thumb; }
    const std::shared_ptr<Button>& minimumTrack() const { return _minimumTrack; }
    const std::shared_ptr<Button>& maximumTrack() const { return _maximumTrack; }

    bool isDragging() const { return _isDragging; }
    void setEnabled(bool enabled) override;
    void dispose() override;

protected:
    static constexpr InvalidationFlags INVALIDATION_FLAG_PARTS = INVALIDATION_FLAG_FIRST_CUSTOM;

    void draw() override;
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;

    // A touch on the track (the thumb's own touches drag it). The default follows the track
    // interaction mode.
    virtual void onTrackTouch(const Touch& touch);
    // The value at a point of the slider's space where the thumb's top-left corner would be.
    double locationToValue(const Point& thumbLocation) const;
    // Moves one page toward the value under the held track touch.
    void adjustPage();
    void startRepeatTimer(std::function<void()> action);
    void stopRepeatTimer();
    // Starts and ends a drag with its events.
    void beginDrag();
    void endDrag();
    // The tracked touch (-1: none) and where it began, for touch handlers.
    std::int64_t _touchId = -1;
    Point _touchStart;
    Point _thumbStart;
    double _touchValue = 0;
    bool _trackTouch = false;

private:
    void onTouchHandler(TouchEvent& event);
    void createParts();
    double snap(double value) const;
    double trackScrollableLength() const;

    double _value = 0;
    double _minimum = 0;
    double _maximum = 1;
    double _step = 0;
    double _page = std::numeric_limits<double>::quiet_NaN();
    bool _liveDragging = true;
    bool _isDragging = false;
    bool _changedWhileDragging = false;
    SliderDirection _direction = SliderDirection::Horizontal;
    TrackInteractionMode _trackInteractionMode = TrackInteractionMode::ToValue;
    TrackLayoutMode _trackLayoutMode = TrackLayoutMode::Single;
    bool _showThumb = true;
    double _repeatDelay = DEFAULT_REPEAT_DELAY;
    double _minimumPadding = 0;
    double _maximumPadding = 0;
    ButtonFactory _thumbFactory;
    ButtonFactory _minimumTrackFactory;
    ButtonFactory _maximumTrackFactory;
    std::shared_ptr<Button> _thumb;
    std::shared_ptr<Button> _minimumTrack;
    std::shared_ptr<Button> _maximumTrack;
    DelayedCallHandle _repeat;
};

}  // namespace engine
