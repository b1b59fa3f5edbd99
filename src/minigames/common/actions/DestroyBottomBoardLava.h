#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class EndOfTurnHold;
class LiquidPicture;
class MinigameManager;

// Lava over the bottom rows during each turn of the ability's holder: the gems there are
// frozen and darken step by step, and are destroyed when that turn ends. It acts only through
// the turn switches, so only in an ability with the suspend flag.
class DestroyBottomBoardLava : public SkillAction {
public:
    static constexpr int DEFAULT_ROWS = 1;
    static constexpr double HEAT_STEP_DELAY = 0.3;
    static constexpr int MAX_HEAT_STEPS = 30;
    static constexpr double HEAT_INCREMENT = 0.0333;
    static constexpr double FADE_TIME = 2;

    DestroyBottomBoardLava(const engine::Value& params, MinigameManager* minigame);
    ~DestroyBottomBoardLava() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override;

    int rowsCovered() const { return _rows; }
    const BlockList& capturedGems() const { return _gems; }
    bool holdsEndOfTurnLock() const;
    int heatSteps() const { return _heatSteps; }
    double heatIntensity() const { return _intensity; }

private:
    void heatStep();
    void onTurnChange();
    void releaseGems();
    void stopListening();

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    int _rows = DEFAULT_ROWS;
    std::string _activateSound;
    NodeList _cells;
    BlockList _gems;
    bool _gemsFrozen = false;
    std::unique_ptr<LiquidPicture> _lava;
    std::vector<std::unique_ptr<LiquidPicture>> _drained;
    int _heatSteps = 0;
    double _intensity = 0;
    std::shared_ptr<EndOfTurnHold> _hold;
    engine::ListenerId _turnChangeListener{};
    bool _listening = false;
    // Heat steps scheduled before a clean find it gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis
