#pragma once

// What the headless effects were asked to show, as text a table of cases can hold: every stage
// point is named by the board cell whose gem stands there. Header-only; only test binaries that
// link the battle module include it.

#include <sstream>
#include <string>
#include <vector>

#include "minigames/headless/HeadlessEffectsController.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/GridHelper.h"

namespace vortalis::test {

// "(column,row)" of the cell at the stage point, or of the cell whose gem stands there; the bare
// coordinates when there is none.
inline std::string cellAt(const IEngineSettings& settings, const engine::Point& point) {
    const GridHelper& grid = settings.gridHelper();
    for (int column = 0; column < grid.gridWidth(); ++column) {
        for (int row = 0; row < grid.gridHeight(); ++row) {
            const NodePtr& cell = grid.grid()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            if (!cell) continue;
            const auto same = [&point](const engine::Point& at) { return at.x == point.x && at.y == point.y; };
            if (same(cell->globalPosition()) || (cell->block() && same(cell->block()->globalCoordinates())))
                return "(" + std::to_string(column) + "," + std::to_string(row) + ")";
        }
    }
    std::ostringstream bare;
    bare << "<" << point.x << "," << point.y << ">";
    return bare.str();
}

// One line per request, kind by kind in this order, each kind in the order asked:
//   "line (2,3) to (0,1) after 0.25", "circle (2,3) size 2 after 0.25",
//   "warp line (2,3) vertical after 0.25" (or "horizontal"), "warp circle (2,3) power 2 after 0.25".
inline std::vector<std::string> effectRequests(const HeadlessEffectsController& effects,
                                               const IEngineSettings& settings) {
    std::vector<std::string> lines;
    const auto add = [&lines](const std::ostringstream& text) { lines.push_back(text.str()); };
    for (const auto& line : effects.destroyLines()) {
        std::ostringstream text;
        text << "line " << cellAt(settings, line.source) << " to (" << line.direction.x << "," << line.direction.y
             << ") after " << line.delay;
        add(text);
    }
    for (const auto& circle : effects.destroyCircles()) {
        std::ostringstream text;
        text << "circle " << cellAt(settings, circle.source) << " size " << circle.size << " after " << circle.delay;
        add(text);
    }
    for (const auto& warp : effects.warpLines()) {
        std::ostringstream text;
        text << "warp line " << cellAt(settings, warp.point) << (warp.vertical ? " vertical" : " horizontal")
             << " after " << warp.delay;
        add(text);
    }
    for (const auto& warp : effects.warpCircles()) {
        std::ostringstream text;
        text << "warp circle " << cellAt(settings, warp.point) << " power " << warp.power << " after " << warp.delay;
        add(text);
    }
    return lines;
}

}  // namespace vortalis::test
