#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "minigames/players/IRemoteReplayHost.h"

namespace vortalis {

class BattleManager;
class Player;

// The battle manager's side of the replay: the turn operations a peer's records act through.
// The peer's player is the one this device does not control.
class BattleReplayHost : public IRemoteReplayHost {
public:
    // The root clock runs the opponent-left check; without one given the menu clock serves,
    // which hangs off the root clock and is never detached.
    explicit BattleReplayHost(BattleManager& battle, std::shared_ptr<engine::Juggler> rootClock = nullptr);

    bool boardBusy() const override;
    bool gameEnded() const override;
    IGameEngine* engine() const override;
    bool remotePlayerOnTurn() const override;
    std::string remotePlayerId() const override;
    int movesPerTurn() const override;
    int movesLeft() const override;
    double peerTurnGrace() const override;
    double clockTime() const override;
    double secondsIntoTurn() const override;
    double turnTime() const override;
    void remoteTimeUp() override;
    SpellState currentPlayerSpell(std::string_view slotId) const override;
    void castCurrentPlayerSpell(std::string_view slotId) override;
    bool playerHasSpell(std::string_view playerId, std::string_view slotId) const override;
    void chargeRemoteSpell(std::string_view playerId, std::string_view slotId, std::string_view manaType,
                           double manaValue) override;
    void strikeDamageOverTime(const engine::Value& record) override;
    void updateTimeLimits(double value, const TimeLimitTarget& target) override;
    std::optional<double> timeLimitLength(const TimeLimitTarget& target) const override;
    OverTimeTick overTimeTick(std::string_view overTimeId, double grace, std::optional<double> timeIntoTurn) const override;
    std::shared_ptr<engine::Juggler> rootClock() const override;

private:
    std::shared_ptr<Player> currentPlayer() const;

    BattleManager& _battle;
    std::shared_ptr<engine::Juggler> _rootClock;
};

}  // namespace vortalis
