/*
 * Empties a battle's input record in place; shuffleOddsPassed keeps its value, as the seed does.
 */
#include "minigames/data/GameData.h"

namespace vortalis {

void GameData::clean() {
    blockList.clear();
    currentLevel.reset();
    currentLevelName.clear();
    minigameSettings.reset();
    skillList.clear();
    boardCover = engine::Value();
    gameplayType.reset();
}

}  // namespace vortalis
