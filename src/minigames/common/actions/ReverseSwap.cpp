#include "minigames/common/actions/ReverseSwap.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/players/Player.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/actionControl/DefaultActionController.h"

namespace vortalis {

void ReverseSwap::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    const std::shared_ptr<Player> victim = ActionSupport::opponentOf(*_minigame, owner);
    // A computer player's moves never pass through the input: only a user of this device can be
    // hindered, and only when it is the one the spell was cast against.
    if (!victim || !victim->userControlled() || victim->AIController()) return;
    _mirroring = true;
    setReverseSwap(true);
}

void ReverseSwap::remove(const Callback&, const engine::Value&, bool) {
    if (!_mirroring) return;
    _mirroring = false;
    setReverseSwap(false);
}

void ReverseSwap::setReverseSwap(bool on) const {
    IGameEngine* board = _minigame ? _minigame->engine() : nullptr;
    IEngineSettings* settings = board ? board->engineSettings() : nullptr;
    if (!settings) return;
    if (auto* input = dynamic_cast<DefaultActionController*>(settings->userActionController().get()))
        input->setReverseSwap(on);
}

}  // namespace vortalis
