#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/events/EventDispatcher.h"

namespace vortalis {

class MinigameManager;
class Player;

// The players of one battle in the order added (the local user first), whose turn it is, the
// turn pass announced by "playerChanged" {"enabledPlayer", "disabledPlayer"} (players as native
// references), and the battle's online-play and host flags.
class PlayerManager : public engine::EventDispatcher {
public:
    static constexpr std::string_view PLAYER_CHANGED = "playerChanged";
    static constexpr std::string_view KEY_ENABLED_PLAYER = "enabledPlayer";
    static constexpr std::string_view KEY_DISABLED_PLAYER = "disabledPlayer";

    using PlayerList = std::vector<std::shared_ptr<Player>>;

    void init();
    void addPlayer(const std::shared_ptr<Player>& player);
    // The second may be absent (a solo puzzle battle).
    void setFirstAndSecondPlayer(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second);
    std::shared_ptr<Player> switchPlayer();
    // The pass, only when the player is not already current; the event goes out in either case.
    void switchToPlayer(const std::shared_ptr<Player>& player);
    void switchPlayersWithoutActivation();
    void initCurrentPlayer();
    void disableCurrentPlayer();
    void stopPlayers();
    std::shared_ptr<Player> findPlayerById(std::string_view id) const;
    std::int32_t playerIndex(const Player* player) const;
    std::shared_ptr<Player> playersOpponent(const Player* player) const;
    MinigameManager* findTargetMinigameByPlayerAndSkill(std::string_view playerId, std::string_view useType) const;
    void setSinglePlayer();
    void setMultiplayer();
    bool isMultiplayer() const { return _multiplayer; }
    bool host() const { return _host; }
    void setHost(bool host) { _host = host; }
    // Removes every listener of each player and cleans it, then drops the list and the pair.
    void clean();

    const PlayerList& playerList() const { return _playerList; }
    // The players in an order both devices of a PvP battle share. Each device lists its own
    // player first, so what walks the players and changes the board takes this order: the list
    // as it is in a battle on one device, by player id in a multiplayer one.
    PlayerList sharedOrder() const;
    std::int32_t playerCount() const { return _playerCount; }
    const std::shared_ptr<Player>& currentPlayer() const { return _currentPlayer; }
    const std::shared_ptr<Player>& currentEnemy() const { return _currentEnemy; }
    // Whether the current player's turn has begun: false from a pass of the turn (and before
    // the first turn) until the battle has run the new turn's start. In PvP the turn start
    // runs on each device at its own moment and travels in no record, so what one device
    // decides alone and relays (an over-time tick) waits until it is done, and so do the peer's
    // records: both then meet the turn start on the same side of every record.
    bool turnUnderWay() const { return _turnUnderWay; }
    void setTurnUnderWay(bool underWay) { _turnUnderWay = underWay; }
    // Whether the battle runs the end of the current player's turn: its "turnChange" and its
    // turn-end modifiers, before the pass. In PvP the ending device runs it before it sends its
    // time-up record and the peer as it applies that record, on the same board with the same
    // records applied, so what it causes travels in no record: a record made there would reach
    // the peer ahead of the time-up that lets the peer work it out.
    bool turnEnding() const { return _turnEnding; }
    void setTurnEnding(bool ending) { _turnEnding = ending; }

private:
    // The pass itself: false with a single player.
    void pass();
    void dispatchChanged();

    PlayerList _playerList;
    std::int32_t _playerCount = 0;
    std::shared_ptr<Player> _currentPlayer;
    std::shared_ptr<Player> _currentEnemy;
    bool _multiplayer = false;
    bool _host = false;
    bool _turnUnderWay = false;
    bool _turnEnding = false;
};

}  // namespace vortalis
