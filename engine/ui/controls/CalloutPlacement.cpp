/*
 * Picks the side of the origin for a box and computes its position there, from plain numbers and
 * without touching display objects. The side is chosen by room along the opening direction alone;
 * the other axis is then centred and pushed inside the padded stage, and the arrow offset makes up
 * for that push.
 */
#include "engine/ui/controls/CalloutPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

CalloutDirections CalloutDirections::fromName(std::string_view name) {
    if (name == "up") return {true, false, false, false};
    if (name == "down") return {false, true, false, false};
    if (name == "left") return {false, false, true, false};
    if (name == "right") return {false, false, false, true};
    if (name == "vertical") return {true, true, false, false};
    if (name == "horizontal") return {false, false, true, true};
    // Empty braces keep the member defaults, so all four sides are allowed.
    return {};
}

bool CalloutDirections::allows(CalloutDirection direction) const {
    switch (direction) {
        case CalloutDirection::Up: return up;
        case CalloutDirection::Down: return down;
        case CalloutDirection::Left: return left;
        case CalloutDirection::Right: return right;
    }
    return false;
}

CalloutPlacement::Result CalloutPlacement::place(const Rectangle& origin, double width, double height,
                                                 const Rectangle& stage, const CalloutDirections& directions,
                                                 double stagePadding, double gap) {
    const double left = stage.x + stagePadding;
    const double top = stage.y + stagePadding;
    const double right = stage.right() - stagePadding;
    const double bottom = stage.bottom() - stagePadding;

    // Room on each side of the origin, less what the box needs there.
    const auto room = [&](CalloutDirection d) {
        switch (d) {
            case CalloutDirection::Down: return bottom - origin.bottom() - gap - height;
            case CalloutDirection::Up: return origin.top() - top - gap - height;
            case CalloutDirection::Right: return right - origin.right() - gap - width;
            case CalloutDirection::Left: return origin.left() - left - gap - width;
        }
        return 0.0;
    };
    constexpr std::array order{CalloutDirection::Down, CalloutDirection::Up, CalloutDirection::Right,
                               CalloutDirection::Left};
    bool chosen = false;
    CalloutDirection direction = CalloutDirection::Down;
    for (auto d : order) {
        // Zero room is an exact fit and counts.
        if (directions.allows(d) && room(d) >= 0) {
            direction = d;
            chosen = true;
            break;
        }
    }
    if (!chosen) {
        double best = -1e300;
        bool any = false;
        for (auto d : order) {
            // The strict comparison lets the earlier side in the order win a tie.
            if (directions.allows(d) && room(d) > best) {
                best = room(d);
                direction = d;
                any = true;
            }
        }
        // Reached when the set allows no side at all.
        if (!any) direction = CalloutDirection::Down;
    }

    Result result;
    result.direction = direction;
    result.bounds.width = width;
    result.bounds.height = height;
    const double originCenterX = origin.x + origin.width / 2;
    const double originCenterY = origin.y + origin.height / 2;
    // The low edge is applied last, so a box larger than the range lines up with its left or top
    // and overhangs the far end.
    const auto pushInside = [](double position, double size, double low, double high) {
        if (position + size > high) position = high - size;
        return std::max(position, low);
    };
    if (direction == CalloutDirection::Down || direction == CalloutDirection::Up) {
        result.bounds.y = direction == CalloutDirection::Down ? origin.bottom() + gap : origin.top() - gap - height;
        result.bounds.x = pushInside(std::round(originCenterX - width / 2), width, left, right);
        // Taken from the final position. An origin centred at 20 and a box 100 wide start at -30,
        // are pushed to 0, and give 20 - 50 = -30: the arrow sits 30 left of the middle.
        result.arrowOffset = originCenterX - (result.bounds.x + width / 2);
    } else {
        result.bounds.x = direction == CalloutDirection::Right ? origin.right() + gap : origin.left() - gap - width;
        result.bounds.y = pushInside(std::round(originCenterY - height / 2), height, top, bottom);
        result.arrowOffset = originCenterY - (result.bounds.y + height / 2);
    }
    return result;
}

}  // namespace engine
