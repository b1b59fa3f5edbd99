#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "utils/QuadraticBezier.h"

namespace engine {
class DisplayObjectContainer;
class Juggler;
class TextField;
class Tween;
}  // namespace engine

namespace vortalis {

class StageAnchors;

// A line of bitmap-font text shown at a point that floats by an offset over a time, lingers a
// tenth of a second and is gone: the spell names and notices over the board, the added time or
// moves of a turn.
//
// Use: construct, createView, place view() (its position is the start point) and add it to a
// layer, start once. The text cleans itself at its end; everything runs on the gameplay clock
// (or the clock given before start), so a paused battle freezes it where it is. The clock's
// tween or wait holds the text, so a user need not keep it, and a battle that empties its clock
// lets it go.
//
// With a control point the text runs along a quadratic curve from the start through start +
// control to start + offset, measured by distance along the curve, and fades out linearly over
// the last fifth of the way.
class FloatingText : public std::enable_shared_from_this<FloatingText> {
public:
    static constexpr double LINGER_SECONDS = 0.1;
    static constexpr double FADE_FROM = 0.8;

    // The board's info texts: size 36 in the gameplay font in a 460 x 120 box, rising 75 to 85
    // units over 2.4 to 3.4 s from 40 units below the stage into view, at the stage's centre.
    static constexpr double INFO_TEXT_SIZE = 36;
    static constexpr double INFO_TEXT_WIDTH = 460;
    static constexpr double INFO_TEXT_HEIGHT = 120;
    static constexpr std::string_view GAMEPLAY_FONT = "vozEzEvoGameplay";
    static constexpr double INFO_TEXT_START_BELOW = 40;
    static constexpr double INFO_TEXT_LOWEST_RISE = 75;
    // Shows one info text in the container (whose origin is the stage's, as the board
    // container's is) and starts it; the variety comes from the unseeded generator. It rises by
    // `rise` when given, else by 75 to 85.
    static std::shared_ptr<FloatingText> showInfoText(engine::DisplayObjectContainer& container, std::string_view text,
                                                      std::uint32_t color, std::optional<double> rise = std::nullopt,
                                                      std::shared_ptr<engine::Juggler> clock = nullptr);

    static std::shared_ptr<FloatingText> create(engine::Point direction, double time,
                                                std::optional<engine::Point> controlPoint = std::nullopt) {
        return std::make_shared<FloatingText>(direction, time, controlPoint);
    }
    FloatingText(engine::Point direction, double time, std::optional<engine::Point> controlPoint = std::nullopt);
    ~FloatingText();
    FloatingText(const FloatingText&) = delete;
    FloatingText& operator=(const FloatingText&) = delete;

    // The text in a box, centred both ways and shrunk to fit, its pivot at the box's centre.
    void createView(std::string_view text, std::uint32_t color, double size, std::string_view fontName,
                    double width = 140, double height = 40);
    // nullptr before createView and after the end.
    const std::shared_ptr<engine::TextField>& view() const { return _view; }
    // The offset to travel; in curve mode, once started, the end position.
    const engine::Point& target() const { return _target; }
    // The clock it runs on, in place of the gameplay clock; before start. Held weakly: the
    // clock holds the text's tween, which holds the text.
    void setClock(const std::shared_ptr<engine::Juggler>& clock) {
        _clock = clock;
        _ownClock = clock != nullptr;
    }
    // Once; a second call, or a call without a view, does nothing.
    void start();
    // Stops the movement, takes the text off its layer and disposes of it.
    void clean();

    double bezierPosition() const { return _bezierPosition; }
    void setBezierPosition(double distance);

private:
    void finishMovement();
    std::shared_ptr<engine::Juggler> clock() const;

    engine::Point _target;
    double _time;
    std::optional<engine::Point> _controlPoint;
    std::shared_ptr<engine::TextField> _view;
    // The clock holds the tween and the tween holds the text; a purged clock lets both go.
    std::weak_ptr<engine::Tween> _tween;
    std::optional<QuadraticBezier> _bezier;
    double _bezierLength = 0;
    double _bezierPosition = 0;
    bool _started = false;
    std::weak_ptr<engine::Juggler> _clock;
    bool _ownClock = false;
};

// The board's info texts of one battle, laid out so that several up at once stay legible: each
// rises from below the stage into view at its centre, and one that starts while earlier ones
// are still up rises a line higher than the highest of them, so texts asked for together (a
// player drinking three potions) stand one above the other instead of piling up at the bottom
// edge. Once all are gone the next one rises as the first did. At most MAX_LINES stand apart;
// later ones share the top line.
//
// The texts run on the clock the column is given (by default the gameplay clock).
//
// Lifetime: one per battle screen, beside the layer it shows on; it holds the texts weakly.
class InfoTextColumn {
public:
    static constexpr double LINE_HEIGHT = 40;
    static constexpr int MAX_LINES = 4;
    using ClockSource = std::shared_ptr<engine::Juggler> (*)();

    // With anchors, each text is kept on them against the stage's bottom edge, which it rises
    // from, so that a change of the window's shape carries it along.
    explicit InfoTextColumn(std::weak_ptr<engine::DisplayObjectContainer> layer, ClockSource clock = nullptr,
                            std::weak_ptr<StageAnchors> anchors = {})
        : _layer(std::move(layer)), _clock(clock), _anchors(std::move(anchors)) {}
    void show(std::string_view text, std::uint32_t color);
    // The texts up now.
    int shown();

private:
    struct Shown {
        std::weak_ptr<engine::TextField> view;
        // Where it stops, measured up from the bottom edge, which it moves with.
        double endAboveBottom;
    };
    std::weak_ptr<engine::DisplayObjectContainer> _layer;
    ClockSource _clock;
    std::weak_ptr<StageAnchors> _anchors;
    std::vector<Shown> _shown;
};

}  // namespace vortalis
