#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "minigames/players/IRemoteReplayHost.h"
#include "minigames/players/RemoteRecordGuard.h"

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
// settled board on which the peer took its checksum. The peer is not trusted: its guard
// (RemoteRecordGuard) judges every record on arrival and again before it acts. A record that
// can never take a place in the order is refused on arrival; one that the honest game would
// never send at its place (wrong turn, too late, a move too many, a charge this device did not
// work out, a cell that is not a neighbour, ...) is refused in its place, and the replay goes on
// with the next one. Each refusal is logged once, with the record. A record that comes sooner
// than this device's clock allows (a moment of the turn this device has not seen it reach, an
// over-time tick before its delay has run here) waits in its place, and the ones after it with
// it, until the clock has; then it is checked.
class RemoteReplay {
public:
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
    // This device worked out a charge of the peer's spell during the peer's turn (data as the
    // charge record carries it): the peer's record of it may then apply.
    void expectCharge(const engine::Value& charge) { _guard.expectCharge(charge); }
    // The turn timer has run out during the peer's turn (every frame from then on). Past the
    // grace the peer is reported gone, as if it had left.
    void peerTurnOverdue();
    // A turn starts, or the running one got more time.
    void restartDeadline() { _guard.restartDeadline(); }
    void setServerLink(ServerLink link) { _serverLink = std::move(link); }
    void clean();

    // Received records not yet applied, by "order" ascending.
    const std::vector<engine::Value>& queue() const { return _remoteDataStack; }
    std::uint32_t nextExpectedOrder() const { return _nextRemoteDataOrder; }
    bool opponentLeftCheckPending() const;

private:
    enum class Outcome { Continue, Stop };

    void insertSorted(engine::Value record, std::uint32_t order);
    // ownEndOfGame: the record is the "endOfGame" this device made, which nothing checks.
    Outcome apply(const engine::Value& record, bool ownEndOfGame);
    Outcome applyMove(const engine::Value& record);
    void compareChecksum(const engine::Value& record);
    void refuse(const engine::Value& record, std::string_view reason);
    void warnOfGap(std::uint32_t headOrder);
    void opponentLeftCheck();
    // The head of the queue waits `seconds` of the battle clock, then is tried again.
    void holdHead(double seconds);
    bool turnEndHeldByAMoment() const;

    std::shared_ptr<IRemoteReplayHost> _host;
    RemoteRecordGuard _guard;
    ServerLink _serverLink;
    std::vector<engine::Value> _remoteDataStack;
    // The "order" of each queued record, kept beside the record.
    std::vector<std::uint32_t> _orders;
    // Beside each queued record, the latest moment of the turn it could be waited for as it
    // came (the guard's latestMomentNow then): what bounds the excused waits of the records
    // before a queued end of the turn.
    std::vector<double> _latestAtArrival;
    std::uint32_t _nextRemoteDataOrder = 0;
    bool _peerLeft = false;
    // The order of the "endOfGame" record this device made, once it has.
    std::optional<std::uint32_t> _endOfGameOrder;
    // The gap last warned of (next expected order, head order): each gap is logged once.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> _gapWarned;
    bool _castTriggering = false;
    engine::DelayedCallHandle _checkServerDealy;
    // The retry of a head that waits.
    engine::DelayedCallHandle _heldHeadRetry;
};

}  // namespace vortalis
