/*
 * Passes the flag to the board's engine settings, and does nothing when the battle, its board or
 * the settings are null.
 */
#include "minigames/common/actions/FreeMoves.h"

#include "minigames/MinigameManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"

namespace vortalis {

void FreeMoves::setFreeMoves(bool on) const {
    IGameEngine* board = _minigame ? _minigame->engine() : nullptr;
    if (IEngineSettings* settings = board ? board->engineSettings() : nullptr) settings->setFreeMoves(on);
}

}  // namespace vortalis
