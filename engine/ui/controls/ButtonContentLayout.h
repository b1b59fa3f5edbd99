#pragma once

#include <string_view>

namespace engine {

// Where a button's label and icon stand relative to each other. "manual" leaves the icon at
// the top-left padding corner, moved only by its offsets.
enum class IconPosition { Top, Right, RightBaseline, Bottom, Left, LeftBaseline, Manual };
IconPosition iconPositionFromName(std::string_view name, IconPosition fallback = IconPosition::Left);
std::string_view iconPositionName(IconPosition position);

enum class ContentHorizontalAlign { Left, Center, Right };
enum class ContentVerticalAlign { Top, Middle, Bottom };

// The arithmetic of a button's content: one label (or two that move together) and an icon
// inside the button's box, by alignment, paddings, icon position and gap. The gap may be
// infinite: label and icon then sit at opposite paddings. "round" is to the nearest whole
// number, halves upward, so content lands on whole units.
class ButtonContentLayout {
public:
    // A piece of content: its place (written) and its measured size and baseline (read).
    struct Box {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        double baseline = 0;  // from its top
    };

    double width = 0;  // the button's box
    double height = 0;
    double paddingTop = 0;
    double paddingRight = 0;
    double paddingBottom = 0;
    double paddingLeft = 0;
    double gap = 0;
    ContentHorizontalAlign horizontalAlign = ContentHorizontalAlign::Center;
    ContentVerticalAlign verticalAlign = ContentVerticalAlign::Middle;
    IconPosition iconPosition = IconPosition::Left;

    // Aligns one piece alone inside the padded area.
    void alignSingle(Box& box) const;
    // Places the icon against a label already aligned by alignSingle; every shift of the
    // label is applied to `second` too (when given), and the icon follows the first label only.
    // The icon position must not be manual.
    void placeLabelAndIcon(Box& label, Box* second, Box& icon) const;

    static double roundHalfUp(double value);
};

}  // namespace engine
