#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/BoardAreaScoring.h"
#include "minigames/common/actions/SkillAction.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class MinigameManager;

// Freezes the gems of a width x height rectangle chosen by area scoring, under a glowing cloud:
// frozen during the holder's turns, free while the holder waits, released for good on removal.
class LockBoardArea : public SkillAction {
public:
    static constexpr int DEFAULT_WIDTH = 2;
    static constexpr int DEFAULT_HEIGHT = 3;

    LockBoardArea(const engine::Value& params, MinigameManager* minigame);
    ~LockBoardArea() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override;

    const BoardAreaScoring::NodeLock& lock() const { return _lock; }

private:
    void buildEmitter();

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    BoardAreaScoring::NodeLock _lock;
    std::shared_ptr<engine::ParticleSystem> _emitter;
};

// "value" of the execution data alone (modifier evaluation passes it): both sides of a square.
std::optional<int> squareSideOf(const engine::Value& data);

}  // namespace vortalis
