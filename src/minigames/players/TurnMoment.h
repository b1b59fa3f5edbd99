#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// When in its turn a PvP record says it was made ("timeIntoTurn": seconds of the sender's turn
// gone by, on its gameplay clock), read by one rule for everyone who reads it: the peer's device
// before the record may act, the server's replay before it hands a peer's record to the device
// it runs, and the replays that hold a side's own moves to their moments.
//
// A record of an older device gives no moment, which is no fault. A moment that is given must be
// a time: a finite number, not negative. Where the reader knows how long the turn can have run
// (its length, or as much of it as the reader has seen when that is more), the moment must also
// lie within it and the grace that covers the records' latency; past that it lies beyond the
// turn. Every reading is a plain value: nothing is clamped or rounded.
class TurnMoment {
public:
    enum class Reading { Absent, InTurn, NoTime, BeyondTheTurn };

    static constexpr std::string_view NO_TIME = "its moment in the turn is no time";
    static constexpr std::string_view BEYOND_THE_TURN = "its moment lies beyond the turn";

    // The record's moment within a turn of `turnLength` seconds and `grace` more.
    static TurnMoment read(const engine::Value& record, double turnLength, double grace);
    // The record's moment where the reader does not know how long the turn ran: a time is in it.
    static TurnMoment read(const engine::Value& record) {
        return read(record, std::numeric_limits<double>::infinity(), 0);
    }

    Reading reading() const { return _reading; }
    // The seconds the record gives when they are a time (in the turn or beyond it).
    std::optional<double> seconds() const { return _seconds; }
    // The latest moment the turn admits: its length and the grace.
    double latest() const { return _latest; }
    // Why a record with this moment may not act; none when it gives none or one in the turn.
    std::optional<std::string> refusal() const;

    // The seconds a clock that has reached `reached` still runs before it reaches `due`, when it
    // may lag the sender's by `jitter`; none once it has. Readings summed from different starts
    // differ in their last bits, which count as the same moment.
    static std::optional<double> waitUntil(double due, double reached, double jitter);

private:
    TurnMoment(Reading reading, std::optional<double> seconds, double latest)
        : _reading(reading), _seconds(seconds), _latest(latest) {}

    Reading _reading;
    std::optional<double> _seconds;
    double _latest;
};

}  // namespace vortalis
