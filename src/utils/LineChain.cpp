#include "utils/LineChain.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/NumberText.h"

namespace vortalis {

namespace {

LineChain::PointRef orOrigin(LineChain::PointRef point) {
    return point ? std::move(point) : std::make_shared<engine::Point>();
}

// Bit for bit, so a coordinate that turned from 0 to -0 (which flips a direction's angle) or a
// NaN counts as the value it is.
bool same(const engine::Point& a, const engine::Point& b) {
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    return ((bits(a.x) ^ bits(b.x)) | (bits(a.y) ^ bits(b.y))) == 0;
}

}  // namespace

LineChain::LineChain(PointRef start, PointRef end, std::size_t controls)
    : _start(orOrigin(std::move(start))), _end(orOrigin(std::move(end))) {
    if (controls + 1 > INLINE_PIECES) {
        _morePieces.reserve(controls + 1 - INLINE_PIECES);
        _moreMeasures.reserve(controls + 1 - INLINE_PIECES);
    }
    addMeasure(addPiece(_start, _end));
}

LineSegment& LineChain::addPiece(PointRef start, PointRef end) {
    if (_count < INLINE_PIECES) {
        LineSegment& piece = _inlinePieces[_count++];
        piece.start = std::move(start);
        piece.end = std::move(end);
        return piece;
    }
    ++_count;
    return _morePieces.emplace_back(std::move(start), std::move(end));
}

void LineChain::addMeasure(const LineSegment& piece) {
    const std::size_t index = _count - 1;
    if (index >= INLINE_PIECES) _moreMeasures.emplace_back();
    Measure& kept = measureOf(index);
    kept = Measure{};
    kept.startPoint = piece.start.get();
    kept.endPoint = piece.end.get();
}

void LineChain::pushControl(PointRef control) {
    if (!control) return;
    Measure& last = measureOf(_count - 1);
    last.endPoint = control.get();
    last.valid = false;
    pieceOf(_count - 1).end = control;
    addMeasure(addPiece(std::move(control), _end));
}

const LineChain::Measure& LineChain::measured(std::size_t piece) const {
    Measure& kept = measureOf(piece);
    if (kept.valid && same(kept.start, *kept.startPoint) && same(kept.end, *kept.endPoint)) return kept;
    kept.start = *kept.startPoint;
    kept.end = *kept.endPoint;
    kept.length = pieceOf(piece).length();
    kept.valid = true;
    kept.hasDirection = false;
    return kept;
}

bool LineChain::endsAsItIs(std::size_t piece) const {
    const LineSegment& last = pieceOf(piece);
    const auto usable = [](double value) { return std::isfinite(value) && value != 0; };
    return usable(_end->x) && usable(_end->y) && std::isfinite(last.start->x) && std::isfinite(last.start->y) &&
           std::isfinite(last.end->x) && std::isfinite(last.end->y);
}

engine::Point LineChain::along(std::size_t piece, double length) const {
    Measure& kept = measureOf(piece);  // measured by the caller
    if (!kept.hasDirection) {
        const double angle = pieceOf(piece).angle();
        kept.cos = std::cos(angle);
        kept.sin = std::sin(angle);
        kept.hasDirection = true;
    }
    return {kept.cos * length, kept.sin * length};
}

double LineChain::length() const {
    double total = 0;
    for (std::size_t index = 0; index < _count; ++index) total += measured(index).length;
    return total;
}

engine::Point LineChain::getPointByDistance(double distance, bool clip) const {
    if (distance <= 0) {
        if (clip) return *_start;
        measured(0);
        return *_start + along(0, distance);
    }
    // The pieces are walked, and measured, only as far as the distance reaches: the length so
    // far never shrinks, so a distance that ends inside a piece is short of the total too. Only
    // a distance exactly at a piece's end needs the rest, to tell whether it is the chain's end.
    const std::size_t count = _count;
    double before = 0;
    std::size_t index = 0;
    for (; index < count; ++index) {
        const double pieceLength = measured(index).length;
        const double reached = before + pieceLength;
        if (reached >= distance) {
            if (reached == distance) {
                double total = reached;
                for (std::size_t rest = index + 1; rest < count; ++rest) total += measured(rest).length;
                if (distance >= total) break;
            }
            const LineSegment& piece = pieceOf(index);
            // A piece too short to have a parameter ends within a micron of where it starts;
            // its end stands in for the point rather than a NaN position.
            if (pieceLength <= LineSegment::MIN_LENGTH) return *piece.end;
            return piece.pointAt((distance - before) / pieceLength);
        }
        before = reached;
    }
    if (index < count || distance >= before) {
        // At or beyond the end (before now holds the total when the walk ran out).
        if (clip) return *_end;
        const double total = index < count ? distance : before;
        // Exactly at the end (where every drop's tween finishes): a finite direction times 0
        // adds a zero that leaves a finite, non-zero coordinate as it is, so the end needs no
        // direction worked out. A zero coordinate could turn -0 into +0, and a piece with a
        // coordinate that is not finite may have no finite direction: those go the long way.
        if (distance == total && endsAsItIs(count - 1)) return *_end;
        return *_end + along(count - 1, distance - total);
    }
    throw std::logic_error("**ERROR** usage.LineChain.getPointByDistance(" + engine::NumberText::format(distance) + ")");
}

}  // namespace vortalis
