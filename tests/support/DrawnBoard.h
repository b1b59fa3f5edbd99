#pragma once

// Puts the gems of a board drawing (the symbols of Match3BoardFixture's typeForSymbol, lower case
// for a locked cell) into the cells of an engine built from the same drawing, as a settled board
// holds them, and hands them to the logic manager. Header-only.

#include <cctype>
#include <string>
#include <string_view>

#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/GridHelper.h"
#include "tests/support/Match3BoardFixture.h"

namespace vortalis::test {

inline void placeDrawnGems(IEngineSettings& settings, std::string_view drawing) {
    const auto& grid = settings.gridHelper().grid();
    int line = 0, column = 0;
    for (char symbol : drawing) {
        if (symbol == '\n') {
            ++line;
            column = 0;
            continue;
        }
        const bool inside = column < static_cast<int>(grid.size()) && line < static_cast<int>(grid[column].size());
        const NodePtr cell = inside ? grid[column][line] : nullptr;
        ++column;
        const std::string type = typeForSymbol(symbol);
        if (!cell || type.empty()) continue;
        BlockPtr gem = settings.blockFactory()->generateBlock(type);
        cell->setBlock(gem);
        gem->setParentNode(cell.get());
        gem->setPosition(cell->position().x, cell->position().y);
        if (std::islower(static_cast<unsigned char>(symbol))) cell->setLocked(true);
    }
    BlockList placed;
    for (const auto& cell : settings.nodesList())
        if (cell->block()) placed.push_back(cell->block());
    if (settings.logicManager()) settings.logicManager()->resetBoard(placed);
}

}  // namespace vortalis::test
