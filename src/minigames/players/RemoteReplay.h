#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "minigames/players/IRemoteReplayHost.h"

namespace vortalis {

class BattleManager;

// The ordered replay of a PvP peer's records on this device. The battle manager owns one per
// battle and forwards to it:
//   addRemoteData(record)      - every parsed "MakeMove" / "CastSpell" record of the peer;
//   addRemoteEndGameData()     - the peer has left after the ready report;
//   applyRemoteData()          - in every settle step and after each cast of the remote player;
//   clean()                    - from its own clean.
//
// Records are queued by "order" and act one by one, only on an idle board, so each acts on the
// settled board on which the peer took its checksum. The peer is not trusted: a record that the
// honest game would never send (wrong turn, a foreign owner, an unready or unknown spell, an
// unknown cell, values out of range) is logged and dropped in its place in the order, and the
// replay goes on with the next one.
class RemoteReplay {
public:
    // Records further ahead of the next expected order than this are refused on arrival: a
    // battle never has that many records in flight, and each would wait in the queue for ever.
    static constexpr std::uint32_t MAX_ORDERS_AHEAD = 1000;
    // The latest "sendTimeLimit" value accepted, in seconds of battle time (a day).
    static constexpr double MAX_TIME_LIMIT_VALUE = 86400;
    // Seconds between an applied "endOfGame" and the opponent-left check.
    static constexpr double OPPONENT_LEFT_CHECK_DELAY = 1;

    // What the opponent-left check needs of the server link, which the battle scene provides.
    // Without it this device counts as having lost its own link: the check ends nothing, and
    // the scene's reconnect path decides the battle.
    struct ServerLink {
        // Whether this device still reaches the master server.
        std::function<bool()> hasMasterConnection;
        // "popup-opponentLeft" on the layer "topPopupLayer".
        std::function<void()> showOpponentLeftPopup;
    };

    explicit RemoteReplay(BattleManager& battle);
    explicit RemoteReplay(std::shared_ptr<IRemoteReplayHost> host);
    ~RemoteReplay();
    RemoteReplay(const RemoteReplay&) = delete;
    RemoteReplay& operator=(const RemoteReplay&) = delete;

    void addRemoteData(const engine::Value& record);
    void addRemoteEndGameData();
    // Applies the due records: as many as are next in order, stopping at a record whose action
    // keeps the board busy (a swap, a cast) or at a gap.
    void applyRemoteData();
    // The replayed cast has triggered its abilities (its own handler runs): what follows it may
    // be applied. Until then nothing is, though an action of the cast may report that everything
    // is done: a tick or a pointed cell after the cast would meet an action not yet set up.
    void castApplied() { _castTriggering = false; }
    void setServerLink(ServerLink link) { _serverLink = std::move(link); }
    void clean();

    // Received records not yet applied, by "order" ascending.
    const std::vector<engine::Value>& queue() const { return _remoteDataStack; }
    std::uint32_t nextExpectedOrder() const { return _nextRemoteDataOrder; }
    bool opponentLeftCheckPending() const;

private:
    enum class Outcome { Continue, Stop };

    void insertSorted(engine::Value record, std::uint32_t order);
    Outcome apply(const engine::Value& record);
    Outcome applyMove(const engine::Value& record);
    Outcome applyCast(const engine::Value& record);
    Outcome applyCharge(const engine::Value& record);
    Outcome applyPointedNode(const engine::Value& record);
    Outcome applyTimeLimit(const engine::Value& record);
    void compareChecksum(const engine::Value& record);
    void refuse(const engine::Value& record, std::string_view reason);
    void opponentLeftCheck();

    std::shared_ptr<IRemoteReplayHost> _host;
    ServerLink _serverLink;
    std::vector<engine::Value> _remoteDataStack;
    // The "order" of each queued record, kept beside the record.
    std::vector<std::uint32_t> _orders;
    std::uint32_t _nextRemoteDataOrder = 0;
    bool _peerLeft = false;
    bool _castTriggering = false;
    engine::DelayedCallHandle _checkServerDealy;
};

}  // namespace vortalis
