/*
 * Derives direction and parameter from the end points' current coordinates on each call.
 */
#include "utils/LineSegment.h"

#include <cmath>
#include <limits>

namespace vortalis {

double LineSegment::angle() const {
    const engine::Point run = *end - *start;
    // Also catches runs of -0, for which atan2 could give pi.
    if (run.x == 0 && run.y == 0) return 0;
    return std::atan2(run.y, run.x);
}

double LineSegment::parameterAtLength(double length) const {
    const double pieceLength = this->length();
    if (pieceLength <= MIN_LENGTH) return std::numeric_limits<double>::quiet_NaN();
    return length / pieceLength;
}

}  // namespace vortalis
