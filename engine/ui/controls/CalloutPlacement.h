#pragma once

#include <string_view>

#include "engine/display/Rectangle.h"

namespace engine {

// The side of its origin a callout opens on; its arrow then sits on the opposite side of the
// callout, pointing back at the origin.
enum class CalloutDirection { Up, Down, Left, Right };

// Which sides a callout may open on: a set of directions ("any" is all four).
struct CalloutDirections {
    bool up = true;
    bool down = true;
    bool left = true;
    bool right = true;
    // "up", "down", "left", "right", "vertical" (up or down), "horizontal", "any"; anything
    // else is "any".
    static CalloutDirections fromName(std::string_view name);
    bool allows(CalloutDirection direction) const;
};

// Where a callout of a given size goes next to an origin rectangle, all in stage units.
class CalloutPlacement {
public:
    struct Result {
        CalloutDirection direction = CalloutDirection::Down;
        Rectangle bounds;  // the callout's box
        // The arrow's offset along its side from the side's centre, so it points at the
        // origin's centre even when the box was pushed to stay on the stage.
        double arrowOffset = 0;
    };

    // The first allowed side, in the order down, up, right, left, on which the box fits
    // within the stage less `stagePadding`; when none fits, the allowed side with the most
    // room. The box is centred on the origin along that side and then pushed inside the padded
    // stage. `gap` keeps the box off the origin (the arrow's length).
    static Result place(const Rectangle& origin, double width, double height, const Rectangle& stage,
                        const CalloutDirections& directions, double stagePadding = 0, double gap = 0);
};

}  // namespace engine
