/*
 * Classes a record's stated moment, turns the two faulty readings into refusal texts, and computes
 * how long a clock must still run to reach a moment.
 */
#include "minigames/players/TurnMoment.h"

#include <cmath>

#include "minigames/players/RemoteDataType.h"

namespace vortalis {

namespace {
constexpr double SAME_MOMENT = 1e-6;
}

TurnMoment TurnMoment::read(const engine::Value& record, double turnLength, double grace) {
    const double latest = turnLength + grace;
    // A record that is not an object reads as Absent, so refusal() gives no reason for it.
    const engine::Value* given = record.isObject() ? record.find(RemoteDataType::KEY_TIME_INTO_TURN) : nullptr;
    if (!given) return {Reading::Absent, std::nullopt, latest};
    if (!given->isNumber() || !std::isfinite(given->number()) || given->number() < 0)
        return {Reading::NoTime, std::nullopt, latest};
    const double seconds = given->number();
    // The bound itself is in the turn: length 30 and grace 5 admit 35 but not 35.1.
    return {seconds > latest ? Reading::BeyondTheTurn : Reading::InTurn, seconds, latest};
}

std::optional<std::string> TurnMoment::refusal() const {
    switch (_reading) {
        case Reading::NoTime:
            return std::string(NO_TIME);
        case Reading::BeyondTheTurn:
            return std::string(BEYOND_THE_TURN);
        case Reading::Absent:
        case Reading::InTurn:
            break;
    }
    return std::nullopt;
}

std::optional<double> TurnMoment::waitUntil(double due, double reached, double jitter) {
    // Due 12, reached 10 and jitter 0.5 give a wait of 1.5; from 11.5 on there is none.
    const double early = due - (reached + jitter);
    if (early > SAME_MOMENT) return early;
    return std::nullopt;
}

}  // namespace vortalis
