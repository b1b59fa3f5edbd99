#pragma once

#include "minigames/match3/interfaces/IUserActionController.h"

namespace vortalis {

// No touches reach a board without a window: moves come as swap requests. Making gems
// clickable is then nothing at all, neither a touch listener on each gem nor its touchable flag:
// the board locks and unlocks every gem a few hundred times a battle, and nothing but a touch
// ever reads them.
class HeadlessInputController final : public IUserActionController {
public:
    void init() override {}
    void makeClickable(const BlockList&) override {}
    void makeUnclickable(const BlockList&, bool) override {}
    void clean() override {}
    void lock() override {}
    void unlock() override {}
    bool noBlockingLogic() const override { return _noBlockingLogic; }
    void setNoBlockingLogic(bool value) override { _noBlockingLogic = value; }
    void setEngine(IGameEngine*) override {}

private:
    bool _noBlockingLogic = false;
};

}  // namespace vortalis
