#include "minigames/common/actions/ReverseSwap.h"

#include "minigames/MinigameManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/actionControl/DefaultActionController.h"

namespace vortalis {

void ReverseSwap::setReverseSwap(bool on) const {
    IGameEngine* board = _minigame ? _minigame->engine() : nullptr;
    IEngineSettings* settings = board ? board->engineSettings() : nullptr;
    if (!settings) return;
    if (auto* input = dynamic_cast<DefaultActionController*>(settings->userActionController().get()))
        input->setReverseSwap(on);
}

}  // namespace vortalis
