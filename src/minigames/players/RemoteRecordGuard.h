#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/players/IRemoteReplayHost.h"

namespace vortalis {

// Every check a PvP peer's record passes, in one place. The peer is not trusted: the replay
// asks the guard when a record arrives (can it ever take a place in the queue?) and again just
// before it acts (may it act now, on this board and this turn?). A record the honest game never
// sends is refused with a reason; the replay logs the refusal once, with the record.
//
// What the guard knows of its own: the charges this device worked out for the peer's spells
// while replaying the peer's turn (a charge record must match one of them), and how long the
// peer's turn has overrun the deadline this device keeps for it.
class RemoteRecordGuard {
public:
    // Records further ahead of the next expected order than this are refused on arrival: a
    // battle never has that many records in flight, and each would wait in the queue for ever.
    // With a second copy of a queued order dropped on arrival, this also bounds the queue: it
    // never holds more than this many records.
    static constexpr std::uint32_t MAX_ORDERS_AHEAD = 1000;
    // The most charges worked out for the peer that wait for their records; past it the oldest
    // is forgotten (a peer that never sends its charges only starves its own spells).
    static constexpr std::size_t MAX_EXPECTED_CHARGES = 1024;
    // Seconds of an idle board past this device's deadline for the peer's turn that cover the
    // latency of the records (the peer's turn starts later than this device's view of it, and
    // its last records travel back). Past them the peer's records of that turn are late, and a
    // peer that has not ended its turn is reported gone.
    static constexpr double DEFAULT_PEER_TURN_GRACE = 5;
    // Seconds sooner than this device's clock says that a peer's record may act: the jitter of
    // the records' latency, no more. It holds an over-time tick to its delay, and any record to
    // its moment in the turn against how much of the turn this device has seen. The turn's
    // grace, which covers a whole latency, let a peer deal a set-up's ticks early by seconds,
    // and act at moments of its turn this device had not reached.
    static constexpr double PEER_TICK_JITTER = 0.25;

    static constexpr std::string_view MOMENT_GOES_BACK = "its moment comes before that of the opponent's record before it";

    struct Arrival {
        enum class Kind { Queue, Duplicate, Refuse };
        Kind kind = Kind::Refuse;
        std::uint32_t order = 0;
        std::string reason;
    };

    explicit RemoteRecordGuard(std::shared_ptr<IRemoteReplayHost> host);

    // A whole number that fits a 32-bit unsigned field (orders and cell ids); none otherwise.
    static std::optional<std::uint32_t> wholeNumber(const engine::Value& value);
    // The record's text under that key; none when absent or not a text.
    static std::optional<std::string> text(const engine::Value& record, std::string_view key);
    // The ability a "sendTimeLimit" record names (an empty player id when it names none); none
    // when what it names is no ability.
    static std::optional<IRemoteReplayHost::TimeLimitTarget> timeLimitTarget(const engine::Value& record);

    // A record that has just arrived, against the queue's orders (ascending) and the next
    // expected order.
    Arrival admit(const engine::Value& record, std::uint32_t nextExpected, const std::vector<std::uint32_t>& queued) const;
    // The reason the record at the head of the queue may not act now; none when it may. A
    // charge record that passes takes up the charge it matched.
    std::optional<std::string> check(const engine::Value& record);
    // Seconds the record at the head of the queue waits before it is checked and may act: a
    // moment of the peer's turn that this device has not seen the turn reach, or an over-time
    // tick that its clock has not reached. None: check it now. The network bunches honest
    // records, and the peer's turn begins here no later than on the peer, so an honest record
    // only waits out the jitter; a peer that claims a later moment than it has had gains no time.
    std::optional<double> holdFor(const engine::Value& record) const;

    // This device replayed a charge of the peer's spell that only the peer's record may apply.
    void expectCharge(const engine::Value& charge);
    // The turn timer of this device ran out during the peer's turn; called every frame from
    // then on. True once the peer has overrun its turn by the grace: it is to be reported gone.
    // headHeld: the replay holds the peer's next record back for this device's clock. The peer
    // has sent it and, it may be, the end of its turn behind it: the wait is this device's, and
    // up to a grace of it does not count as the peer's overrun. Counted, a record held to a
    // moment late in the turn made the peer gone here while its turn had ended in time on the
    // peer. Past that grace it counts: a chain of such records cannot hold the battle for ever.
    bool peerTurnOverdue(bool headHeld = false);
    // This frame does not count towards the overrun at all: the peer's end of its turn is
    // queued already, held back only by records before it that wait for their moments, each
    // no later than a grace past what this device had seen at its arrival (so the waits end
    // within a grace of the end's arrival, and no cap is needed).
    void overdueFrameExcused();
    // The latest moment of the running turn that a record arriving now may name and still be
    // waited for without counting: what this device has seen of the turn, with the grace.
    double latestMomentNow() const;
    // The record waits for a moment of the turn this device has not reached yet, no later than
    // `latest` (latestMomentNow at its arrival), so the wait ends. The moment is checked again
    // when the record comes to the head, against what has been seen by then: a chain of records
    // each a grace past the one before would pass that check one by one.
    bool waitsForItsMoment(const engine::Value& record, double latest) const;
    // The record is the peer's end of its turn.
    static bool isTurnEnd(const engine::Value& record);
    // A new turn starts, or time was added to the running one: the deadline and the overrun
    // start afresh.
    void restartDeadline();
    // The peer's turn has overrun this device's deadline by more than the grace.
    bool peerOverstayed() const;
    void clean();

private:
    // A record that says when in its turn the peer made it ("timeIntoTurn") must give a time,
    // and no later one than the turn has had: a turn seen here begins no later than on the peer
    // (the peer starts it once this device's record of the turn before has reached it), so a
    // record cannot come from further into the turn than this device has seen of it, or than
    // the turn's own time, with the grace for latency. Nor does it come from earlier in the
    // turn than the peer's record before it: the peer stamps its records in order from one
    // clock. Records of older peers do not say.
    std::optional<std::string> checkMomentInTurn(const engine::Value& record) const;
    std::optional<std::string> checkKind(const engine::Value& record, std::string_view dataType);
    // A record that passed: its moment is the earliest the next one may give; the end of the
    // peer's turn starts its next one from nothing.
    void notePassed(const engine::Value& record, std::string_view dataType);
    std::optional<std::string> checkMove(const engine::Value& record) const;
    std::optional<std::string> checkSwap(const engine::Value& record) const;
    std::optional<std::string> checkCast(const engine::Value& record) const;
    std::optional<std::string> checkCharge(const engine::Value& record);
    std::optional<std::string> checkPointedNode(const engine::Value& record) const;
    std::optional<std::string> checkDamageOverTime(const engine::Value& record) const;
    std::optional<std::string> checkTimeLimit(const engine::Value& record) const;
    std::optional<std::string> onPeersTurn() const;

    struct ExpectedCharge {
        std::string owner;
        std::string slotId;
        std::string manaType;
        double value = 0;
    };

    std::shared_ptr<IRemoteReplayHost> _host;
    std::deque<ExpectedCharge> _expectedCharges;
    double _overdueIdle = 0;
    // The idle seconds past the deadline that this device held the peer's records back.
    double _overdueHeld = 0;
    std::optional<double> _lastOverdueAt;
    // The moment the last record of the peer's running turn that passed gave.
    std::optional<double> _lastMoment;
};

}  // namespace vortalis
