/*
 * Converts icon positions to and from their names and works out where a button's label and icon
 * stand inside the padded box, using plain arithmetic on rectangles. Placement runs in two steps:
 * the label is first aligned as if it were alone, then the pair step moves it to make room and
 * sets the icon against it. That order matters, because with a finite gap the pair step shifts the
 * label from where it already stands. Sizes are only read here; positions are the result.
 */
#include "engine/ui/controls/ButtonContentLayout.h"

#include <cmath>
#include <limits>

namespace engine {

// Matching is exact and case-sensitive, so an empty or unknown name gives the fallback.
IconPosition iconPositionFromName(std::string_view name, IconPosition fallback) {
    if (name == "top") return IconPosition::Top;
    if (name == "right") return IconPosition::Right;
    if (name == "rightBaseline") return IconPosition::RightBaseline;
    if (name == "bottom") return IconPosition::Bottom;
    if (name == "left") return IconPosition::Left;
    if (name == "leftBaseline") return IconPosition::LeftBaseline;
    if (name == "manual") return IconPosition::Manual;
    return fallback;
}

std::string_view iconPositionName(IconPosition position) {
    switch (position) {
        case IconPosition::Top: return "top";
        case IconPosition::Right: return "right";
        case IconPosition::RightBaseline: return "rightBaseline";
        case IconPosition::Bottom: return "bottom";
        case IconPosition::Left: return "left";
        case IconPosition::LeftBaseline: return "leftBaseline";
        case IconPosition::Manual: return "manual";
    }
    // Reached only by a value outside the enumerators.
    return "left";
}

// Halves go towards positive infinity for negative values too: 2.5 gives 3, but -2.5 gives -2,
// where std::round would give -3.
double ButtonContentLayout::roundHalfUp(double value) { return std::floor(value + 0.5); }

// The box needs its size beforehand. With width 100, paddings 10 and 20 and a box 25 wide, 45 is
// left over, half of it rounds to 23, and x becomes 33. A centred box larger than the room gets a
// negative share and overhangs on both sides.
void ButtonContentLayout::alignSingle(Box& box) const {
    switch (horizontalAlign) {
        case ContentHorizontalAlign::Left: box.x = paddingLeft; break;
        case ContentHorizontalAlign::Right: box.x = width - paddingRight - box.width; break;
        case ContentHorizontalAlign::Center:
            box.x = paddingLeft + roundHalfUp((width - paddingLeft - paddingRight - box.width) / 2);
            break;
    }
    switch (verticalAlign) {
        case ContentVerticalAlign::Top: box.y = paddingTop; break;
        case ContentVerticalAlign::Bottom: box.y = height - paddingBottom - box.height; break;
        case ContentVerticalAlign::Middle:
            box.y = paddingTop + roundHalfUp((height - paddingTop - paddingBottom - box.height) / 2);
            break;
    }
}

// The label, and `second` when not null, must already be aligned. The icon is set from the label's
// box alone; the size of `second` counts only when an infinite gap pushes it to the far padding.
void ButtonContentLayout::placeLabelAndIcon(Box& label, Box* second, Box& icon) const {
    // An infinite gap must stay out of the sums below, or the coordinates would become infinite.
    const bool infinite = gap == std::numeric_limits<double>::infinity();
    const auto shiftX = [&](double dx) {
        label.x += dx;
        if (second) second->x += dx;
    };
    const auto shiftY = [&](double dy) {
        label.y += dy;
        if (second) second->y += dy;
    };
    switch (iconPosition) {
        case IconPosition::Top:
            if (infinite) {
                icon.y = paddingTop;
                label.y = height - paddingBottom - label.height;
                if (second) second->y = height - paddingBottom - second->height;
            } else {
                if (verticalAlign == ContentVerticalAlign::Top) {
                    shiftY(icon.height + gap);
                } else if (verticalAlign == ContentVerticalAlign::Middle) {
                    // Half the added extent keeps the pair centred: an icon 16 high with gap 5
                    // moves the label down 11, and the icon then starts 21 above it.
                    shiftY(roundHalfUp((icon.height + gap) / 2));
                }
                icon.y = label.y - icon.height - gap;
            }
            break;
        case IconPosition::Right:
        case IconPosition::RightBaseline:
            if (infinite) {
                label.x = paddingLeft;
                if (second) second->x = paddingLeft;
                icon.x = width - paddingRight - icon.width;
            } else {
                if (horizontalAlign == ContentHorizontalAlign::Right) {
                    shiftX(-(icon.width + gap));
                } else if (horizontalAlign == ContentHorizontalAlign::Center) {
                    // Negated after rounding, so 10.5 moves the label by -11, not -10.
                    shiftX(-roundHalfUp((icon.width + gap) / 2));
                }
                icon.x = label.x + label.width + gap;
            }
            break;
        case IconPosition::Bottom:
            if (infinite) {
                label.y = paddingTop;
                if (second) second->y = paddingTop;
                icon.y = height - paddingBottom - icon.height;
            } else {
                if (verticalAlign == ContentVerticalAlign::Bottom) {
                    shiftY(-(icon.height + gap));
                } else if (verticalAlign == ContentVerticalAlign::Middle) {
                    shiftY(-roundHalfUp((icon.height + gap) / 2));
                }
                icon.y = label.y + label.height + gap;
            }
            break;
        case IconPosition::Left:
        case IconPosition::LeftBaseline:
            if (infinite) {
                icon.x = paddingLeft;
                label.x = width - paddingRight - label.width;
                if (second) second->x = width - paddingRight - second->width;
            } else {
                if (horizontalAlign == ContentHorizontalAlign::Left) {
                    shiftX(gap + icon.width);
                } else if (horizontalAlign == ContentHorizontalAlign::Center) {
                    shiftX(roundHalfUp((gap + icon.width) / 2));
                }
                icon.x = label.x - gap - icon.width;
            }
            break;
        // Leaves before the second switch as well, so both axes stay untouched.
        case IconPosition::Manual: return;
    }

    // The first switch set the axis the pair runs along; this one sets the icon's other axis.
    switch (iconPosition) {
        case IconPosition::Left:
        case IconPosition::Right:
            if (verticalAlign == ContentVerticalAlign::Top) {
                icon.y = paddingTop;
            } else if (verticalAlign == ContentVerticalAlign::Bottom) {
                icon.y = height - paddingBottom - icon.height;
            } else {
                icon.y = paddingTop + roundHalfUp((height - paddingTop - paddingBottom - icon.height) / 2);
            }
            break;
        case IconPosition::LeftBaseline:
        // Rests the icon's bottom edge on the label's baseline: label y 30, baseline 14 and icon
        // height 16 give y 28.
        case IconPosition::RightBaseline: icon.y = label.y + label.baseline - icon.height; break;
        // Only Top and Bottom get here; the icon aligns to the padded box, not to the label.
        default:
            if (horizontalAlign == ContentHorizontalAlign::Left) {
                icon.x = paddingLeft;
            } else if (horizontalAlign == ContentHorizontalAlign::Right) {
                icon.x = width - paddingRight - icon.width;
            } else {
                icon.x = paddingLeft + roundHalfUp((width - paddingLeft - paddingRight - icon.width) / 2);
            }
            break;
    }
}

}  // namespace engine
