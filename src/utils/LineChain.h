#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Point.h"
#include "utils/LineSegment.h"

namespace vortalis {

// A polyline from start through the pushed points, in push order, to end. Board animations
// move a gem along it; an easing that overshoots asks for distances below 0 or beyond the
// length, which continue straight along the first or last piece unless clipped.
//
// Points are held, not copied: moving one moves the chain. There is always at least one piece,
// and consecutive pieces share their junction point.
class LineChain {
public:
    using PointRef = std::shared_ptr<engine::Point>;

    // A missing point becomes a new point at (0, 0). The chain starts as one piece, with room
    // for `controls` more before it has to move its pieces.
    explicit LineChain(PointRef start = nullptr, PointRef end = nullptr, std::size_t controls = 0);

    const PointRef& start() const noexcept { return _start; }
    const PointRef& end() const noexcept { return _end; }

    // The chain now runs through control before reaching the end; a null control is ignored.
    void pushControl(PointRef control);
    // The sum of the pieces' straight lengths.
    double length() const;
    // A new point at distance along the chain. A junction belongs to the earlier piece. Throws
    // std::logic_error for a distance that falls in no piece (NaN).
    engine::Point getPointByDistance(double distance, bool clip = false) const;

    std::size_t pieceCount() const noexcept { return _count; }
    const LineSegment& piece(std::size_t index) const { return pieceOf(index); }

private:
    // A piece's length and direction, kept with the coordinates they were worked out from: an
    // animation asks for a point every frame, while the points, which anyone holding them may
    // move, nearly never change.
    struct Measure {
        const engine::Point* startPoint = nullptr;
        const engine::Point* endPoint = nullptr;
        engine::Point start;
        engine::Point end;
        double length = 0;
        bool valid = false;
        bool hasDirection = false;
        double cos = 0;
        double sin = 0;
    };
    // Chains of a few pieces, nearly all of them, keep their pieces and measures inside: a
    // board makes a chain for every gem that falls along a bend.
    static constexpr std::size_t INLINE_PIECES = 4;

    Measure& measureOf(std::size_t piece) const {
        return piece < INLINE_PIECES ? _inlineMeasures[piece] : _moreMeasures[piece - INLINE_PIECES];
    }
    LineSegment& pieceOf(std::size_t piece) {
        return piece < INLINE_PIECES ? _inlinePieces[piece] : _morePieces[piece - INLINE_PIECES];
    }
    const LineSegment& pieceOf(std::size_t piece) const {
        return piece < INLINE_PIECES ? _inlinePieces[piece] : _morePieces[piece - INLINE_PIECES];
    }
    LineSegment& addPiece(PointRef start, PointRef end);
    void addMeasure(const LineSegment& piece);
    // The piece's measure, first brought up to date with its points.
    const Measure& measured(std::size_t piece) const;
    // The offset that runs `length` along the piece's direction (backwards when negative).
    engine::Point along(std::size_t piece, double length) const;
    // Whether the chain's end plus the piece's direction times 0 is the end itself, bit for bit.
    bool endsAsItIs(std::size_t piece) const;

    PointRef _start;
    PointRef _end;
    std::size_t _count = 0;
    std::array<LineSegment, INLINE_PIECES> _inlinePieces;
    std::vector<LineSegment> _morePieces;
    mutable std::array<Measure, INLINE_PIECES> _inlineMeasures;
    mutable std::vector<Measure> _moreMeasures;
};

}  // namespace vortalis
