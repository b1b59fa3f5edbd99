#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Value.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/MinigameSettings.h"

namespace vortalis {

// The battle input record: what the battle scene knows about the board before the board
// instance builds it. One per battle scene; the fields are written directly.
struct GameData {
    // The level's gem types (BlockDataFactory::buildBlockDataList of its gem list).
    std::vector<std::shared_ptr<BlockData>> blockList;
    // The match seed of the board's one seeded generator; survives clean.
    std::int32_t seed = 0;
    // The level document; shared so that the battle scene and the board set-up may both hold it,
    // and only read, so that the battles of one level may share one parse.
    std::shared_ptr<const pugi::xml_document> currentLevel;
    // Where the level came from (its file), named by the errors that refuse it; may be empty.
    std::string currentLevelName;
    // "ability", "gathering", "digg", "clear"; none until the battle scene sets it.
    std::optional<std::string> gameplayType;
    // Only boardOffset is set by the battle scene; the level parse rewrites the sizes.
    std::shared_ptr<MinigameSettings> minigameSettings = std::make_shared<MinigameSettings>();
    // Skill type ids of the level: environment observers and special-swap conditions.
    std::vector<std::string> skillList;
    // Board-cover entries [x, y, w, h, v]; an array, empty when the level has none.
    engine::Value boardCover = engine::Value::array();
    // The level with this gem list has passed the measure of how often its shuffled board
    // offers a move (ShuffleOdds) before: the set-up does not measure it again. The measure
    // reads nothing but the level and the gem list, so its answer is the same every time.
    bool shuffleOddsPassed = false;

    // Drops every list and object (the seed stays). Afterwards boardCover is undefined and
    // minigameSettings nullptr.
    void clean();
};

}  // namespace vortalis
