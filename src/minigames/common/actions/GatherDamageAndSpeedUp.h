#pragma once

#include <array>
#include <memory>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class AddTurnTime;
class MinigameManager;
class Player;
class SlowBlocks;

// Sums the damage its ability is fed and pays it out at every continuation: as extra moves in
// a battle with a move limit, as faster gem drops and swaps (a SlowBlocks share that replaces
// the previous payout's) in a timed battle. Electric sparks rise from the gatherer's hero and
// two runners circle the board while the ability lasts.
class GatherDamageAndSpeedUp : public SkillAction {
public:
    static constexpr double BOARD_SIZE = 449;
    static constexpr double SECONDS_PER_SIDE = 1.5;

    GatherDamageAndSpeedUp(const engine::Value& params, MinigameManager* minigame);
    ~GatherDamageAndSpeedUp() override;
    GatherDamageAndSpeedUp(const GatherDamageAndSpeedUp&) = delete;
    GatherDamageAndSpeedUp& operator=(const GatherDamageAndSpeedUp&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override { _effectsCreated = true; }
    // The payout.
    void continueEffect() override;

    double gathered() const { return _sum; }

    // One edge runner: the corner it heads from; stopped once the effects end.
    struct NodeFollower {
        std::shared_ptr<engine::ParticleSystem> emitter;
        int index = 0;
        int corners = 4;
        double secondsPerSide = SECONDS_PER_SIDE;
        bool stopped = false;
    };

private:
    void openCycle(const engine::Value& data);
    void createEffects(MinigameManager& minigame, const Player& gatherer);
    void startRunner(MinigameManager& minigame, int corner);
    void endEffects();
    void takeBackSpeed();
    void playElectric();

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    bool _cycleOpen = false;
    std::weak_ptr<Player> _gatherer;
    double _sum = 0;
    double _gatheredMovesPercents = 10;
    double _movesPerGather = 1;
    double _baseSpeed = 0;
    double _baseMoves = 0;
    // Unread until a cycle opens: a timed payout before any gather pays nothing.
    engine::Value _gatheredSpeedPercents;
    engine::Value _speedPerGather;
    std::shared_ptr<SlowBlocks> _appliedSpeed;
    std::shared_ptr<AddTurnTime> _lastMoves;
    std::array<engine::Point, 4> _corners{};
    std::shared_ptr<engine::ParticleSystem> _sparks;
    std::array<std::shared_ptr<NodeFollower>, 2> _runners{};
    bool _effectsCreated = false;
    bool _registering = true;
};

}  // namespace vortalis
