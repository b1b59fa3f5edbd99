/*
 * Checks the arithmetic that places a button's label, optional second label and icon, using plain
 * boxes and no display objects. Each table row sets up a layout, aligns the labels on their own
 * and then lets the icon shift them, which is the order the placement needs. Two smaller tests
 * cover rounding and the names of the icon positions.
 */
#include "engine/ui/controls/ButtonContentLayout.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// As a gap it means "as far apart as possible": label and icon go to opposite paddings.
constexpr double INF = std::numeric_limits<double>::infinity();
using H = ContentHorizontalAlign;
using V = ContentVerticalAlign;

// Wide rows: a 200 x 60 button, paddings 5 (top, bottom) and 10 (sides), an 80 x 20 label
// with its baseline at 15, a 120-wide second label and a 20 x 20 icon. Tall rows: 100 x 100,
// paddings 5, a 60 x 20 label and the same icon.
struct PlacementCase {
    const char* name;
    bool tall;
    IconPosition position;
    double gap;
    H horizontal;
    V vertical;
    double labelX, labelY, iconX, iconY;
    double secondX;  // the wide second label (wide rows only; NaN: not checked)
};

// NaN works as a marker because no real position equals it, but it also never equals itself, so it
// has to be tested with isnan.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// The first row in numbers: the label centres at 10 + (180 - 80) / 2 = 60, moves left by (20 + 10)
// / 2 = 15 to 45, and the icon follows at 45 + 80 + 10 = 135. The second label goes from 40 to 25
// by the same shift. For "top, gap 4, middle" the label centres at 40, moves down by 12 to 52, and
// the icon sits at 52 - 4 - 20 = 28.
const PlacementCase kPlacementCases[] = {
    {"right, gap 10, centred: labels move left by half icon and gap", false, IconPosition::Right, 10, H::Center,
     V::Middle, 45, 20, 135, 20, 25},
    {"right, infinite gap: label at left padding, icon at right padding", false, IconPosition::Right, INF, H::Center,
     V::Middle, 10, 20, 170, 20, 10},
    {"right, gap 10, right-aligned: labels move by icon and gap", false, IconPosition::Right, 10, H::Right, V::Middle,
     80, 20, 170, 20, 40},
    {"right, gap 10, left-aligned: labels stay", false, IconPosition::Right, 10, H::Left, V::Top, 10, 5, 100, 5, 10},
    {"left, gap 10, centred", false, IconPosition::Left, 10, H::Center, V::Middle, 75, 20, 45, 20, 55},
    {"left, infinite gap: each label ends at the right padding", false, IconPosition::Left, INF, H::Center, V::Middle,
     110, 20, 10, 20, 70},
    {"left, gap 10, left-aligned", false, IconPosition::Left, 10, H::Left, V::Bottom, 40, 35, 10, 35, 40},
    {"left, gap 10, right-aligned: labels stay", false, IconPosition::Left, 10, H::Right, V::Middle, 110, 20, 80, 20,
     70},
    {"right baseline: icon bottom on the label's baseline", false, IconPosition::RightBaseline, 10, H::Center,
     V::Middle, 45, 20, 135, 15, NONE},
    {"left baseline", false, IconPosition::LeftBaseline, 10, H::Center, V::Top, 75, 5, 45, 0, NONE},
    {"top, gap 4, middle", true, IconPosition::Top, 4, H::Center, V::Middle, 20, 52, 40, 28, NONE},
    {"top, infinite gap: icon at top padding, label at bottom padding", true, IconPosition::Top, INF, H::Center,
     V::Middle, 20, 75, 40, 5, NONE},
    {"top, gap 4, top-aligned", true, IconPosition::Top, 4, H::Left, V::Top, 5, 29, 5, 5, NONE},
    {"top, gap 4, bottom-aligned: label stays", true, IconPosition::Top, 4, H::Right, V::Bottom, 35, 75, 75, 51,
     NONE},
    {"bottom, gap 4, middle", true, IconPosition::Bottom, 4, H::Center, V::Middle, 20, 28, 40, 52, NONE},
    {"bottom, infinite gap", true, IconPosition::Bottom, INF, H::Center, V::Middle, 20, 5, 40, 75, NONE},
    {"bottom, gap 4, bottom-aligned", true, IconPosition::Bottom, 4, H::Center, V::Bottom, 20, 51, 40, 75, NONE},
};

}  // namespace

TEST(ButtonContentLayout, LabelAndIconPlacement) {
    for (const auto& c : kPlacementCases) {
        SCOPED_TRACE(c.name);
        ButtonContentLayout layout;
        layout.width = c.tall ? 100 : 200;
        layout.height = c.tall ? 100 : 60;
        layout.paddingTop = layout.paddingBottom = 5;
        layout.paddingLeft = layout.paddingRight = c.tall ? 5 : 10;
        layout.gap = c.gap;
        layout.horizontalAlign = c.horizontal;
        layout.verticalAlign = c.vertical;
        layout.iconPosition = c.position;

        // The values are x, y, width, height and baseline. The baseline matters only to the two
        // baseline positions: a label at y 20 has it at 35, so a 20-high icon starts at 15.
        ButtonContentLayout::Box label{0, 0, c.tall ? 60.0 : 80.0, 20, 15};
        ButtonContentLayout::Box second{0, 0, 120, 20, 15};
        ButtonContentLayout::Box icon{0, 0, 20, 20, 0};
        // Both labels are aligned first, as if there were no icon, because the next step moves
        // them from where they stand. The icon needs no such step; its position follows from the
        // first label or the paddings.
        layout.alignSingle(label);
        layout.alignSingle(second);
        // The second label takes the first one's shift but does not affect the icon.
        layout.placeLabelAndIcon(label, c.tall ? nullptr : &second, icon);

        EXPECT_EQ(label.x, c.labelX);
        EXPECT_EQ(label.y, c.labelY);
        EXPECT_EQ(icon.x, c.iconX);
        EXPECT_EQ(icon.y, c.iconY);
        // A comparison with NaN would fail for rows that have no second label, so they are
        // skipped.
        if (!std::isnan(c.secondX)) {
            EXPECT_EQ(second.x, c.secondX);
        }
    }
}

// Paddings and alignment are left at their defaults, so the expected values also rely on the
// default being centred both ways.
TEST(ButtonContentLayout, AlignsASinglePieceRoundingHalvesUp) {
    ButtonContentLayout layout;
    layout.width = 101;
    layout.height = 41;
    ButtonContentLayout::Box box{0, 0, 50, 20, 0};
    layout.alignSingle(box);
    EXPECT_EQ(box.x, 26);  // 25.5 rounds up
    EXPECT_EQ(box.y, 11);  // 10.5 rounds up
}

TEST(ButtonContentLayout, IconPositionNamesRoundTrip) {
    // Listed by hand, so a new position is only covered once it is added here.
    for (auto p : {IconPosition::Top, IconPosition::Right, IconPosition::RightBaseline, IconPosition::Bottom,
                   IconPosition::Left, IconPosition::LeftBaseline, IconPosition::Manual}) {
        EXPECT_EQ(iconPositionFromName(iconPositionName(p)), p);
    }
    // An unknown name gives the fallback passed as the second argument.
    EXPECT_EQ(iconPositionFromName("sideways", IconPosition::Top), IconPosition::Top);
}
