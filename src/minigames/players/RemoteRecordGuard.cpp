/*
 * Judges a peer's records in three steps: admit looks at the order alone, holdFor gives the
 * seconds to wait, and check runs the rules of the record's data type against the host's present
 * state. The checks answer with a refusal text, so an empty optional means the record passes. A
 * pass leaves traces that later checks read: the moment it gave becomes the floor for the next
 * record, and a matched charge is used up. The overrun is counted separately, by per-frame calls
 * to peerTurnOverdue, and onPeersTurn turns it into refusals until restartDeadline clears it.
 */
#include "minigames/players/RemoteRecordGuard.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/objects/NodeProperties.h"
#include "minigames/match3/utils/FreeMovesMode.h"
#include "minigames/match3/utils/GridHelper.h"
#include "minigames/players/IRemoteReplayHost.h"
#include "minigames/players/RemoteDataType.h"
#include "minigames/players/TurnMoment.h"

namespace vortalis {

namespace {

// A frame longer than this (a paused timer resumed, a stalled device) counts as this much: the
// overrun of the peer's turn is measured generously, never by one long jump.
constexpr double LONGEST_COUNTED_FRAME = 0.25;

// The id comes from the peer's record, so it is searched for and never used as an index: an
// unknown id gives null. The list may hold empty entries, and the result is borrowed from the
// board.
const Node* cellById(IEngineSettings& settings, std::uint32_t id) {
    for (const NodePtr& cell : settings.nodesList())
        if (cell && cell->id() == id) return cell.get();
    return nullptr;
}

// Either the cell or the gem in it can forbid the move. A cell without a gem is judged by its own
// property alone.
bool immovable(const Node& cell) {
    const BlockPtr& gem = cell.block();
    return cell.getProperty(NodeProperties::BLOCK_MOVEMENT) || (gem && gem->hasProperty(BlockProperties::BLOCK_MOVEMENT));
}

// The same amount on both devices: worked out by the same arithmetic, and carried as JSON in
// its shortest exact form.
bool sameAmount(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)); }

// Both fields are needed: casts and charges use the same "type" key for a spell slot, so the text
// "timeUp" there must not count as a turn end. A missing type compares unequal.
bool endsTheTurn(const engine::Value& record, std::string_view dataType) {
    return dataType == RemoteDataType::MOVE_COORDINATES &&
           RemoteRecordGuard::text(record, RemoteDataType::KEY_TYPE) == RemoteDataType::TIME_UP;
}

}  // namespace

// The checks run before the cast because converting a double outside the target's range is
// undefined behaviour. Infinity equals its own floor, so it needs the separate finite test.
// 4294967295 passes, while 4294967296, 2.5 and -1 give none.
std::optional<std::uint32_t> RemoteRecordGuard::wholeNumber(const engine::Value& value) {
    if (!value.isNumber()) return std::nullopt;
    const double number = value.number();
    if (!std::isfinite(number) || number < 0 || number != std::floor(number) ||
        number > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

// Nothing is converted: a number under the key gives none, while an empty text is returned as it
// is, so callers that need content test for that themselves. The result is a copy and does not
// depend on the record's lifetime.
std::optional<std::string> RemoteRecordGuard::text(const engine::Value& record, std::string_view key) {
    const engine::Value* value = record.find(key);
    if (!value || !value->isString()) return std::nullopt;
    return value->string();
}

// The host must not be null, as the methods call it without testing it.
RemoteRecordGuard::RemoteRecordGuard(std::shared_ptr<IRemoteReplayHost> host) : _host(std::move(host)) {}

// Changes nothing in the guard; the caller does the queueing. Kind starts as Refuse, so the early
// returns need to set only a reason. The queued orders must be ascending, because they are
// searched by halving.
RemoteRecordGuard::Arrival RemoteRecordGuard::admit(const engine::Value& record, std::uint32_t nextExpected,
                                                    const std::vector<std::uint32_t>& queued) const {
    Arrival arrival;
    if (!record.isObject()) {
        arrival.reason = "not a record";
        return arrival;
    }
    // A record without an order counts as the first of the battle.
    if (const engine::Value* given = record.find(RemoteDataType::KEY_ORDER)) {
        const auto whole = wholeNumber(*given);
        if (!whole) {
            arrival.reason = "its order is not a whole number";
            return arrival;
        }
        arrival.order = *whole;
    }
    if (arrival.order < nextExpected || std::binary_search(queued.begin(), queued.end(), arrival.order)) {
        // Delivered twice: the first delivery has acted already or waits in the queue.
        arrival.kind = Arrival::Kind::Duplicate;
        return arrival;
    }
    // The order is at least nextExpected here, so the unsigned subtraction cannot wrap. With 5
    // expected next, order 1005 is still queued and 1006 is refused.
    if (arrival.order - nextExpected > MAX_ORDERS_AHEAD) {
        arrival.reason = "its order is too far ahead";
        return arrival;
    }
    arrival.kind = Arrival::Kind::Queue;
    return arrival;
}

// Call it once for a record about to act: a second call on the same charge would look for another
// expected charge. The moment is tested before the kind, so a record with a bad moment uses up no
// charge, and a refused record does not move the floor for later moments.
std::optional<std::string> RemoteRecordGuard::check(const engine::Value& record) {
    const auto dataType = text(record, RemoteDataType::KEY_DATA_TYPE);
    if (!dataType) return "it has no data type";
    // A concession may come at any time, in this device's own turn too.
    if (*dataType == RemoteDataType::CONCEDE) return std::nullopt;
    if (auto when = checkMomentInTurn(record)) return when;
    auto refusal = checkKind(record, *dataType);
    if (!refusal) notePassed(record, *dataType);
    return refusal;
}

std::optional<std::string> RemoteRecordGuard::checkKind(const engine::Value& record, std::string_view dataType) {
    if (dataType == RemoteDataType::MOVE_COORDINATES) return checkMove(record);
    if (dataType == RemoteDataType::SKILL_USE_PARAMETERS) return checkCast(record);
    if (dataType == RemoteDataType::SKILL_CHARGE_PARAMETERS) return checkCharge(record);
    if (dataType == RemoteDataType::POINTED_NODE) return checkPointedNode(record);
    if (dataType == RemoteDataType::DAMAGE_OVER_TIME) return checkDamageOverTime(record);
    if (dataType == RemoteDataType::SEND_TIME_LIMIT) return checkTimeLimit(record);
    // "endOfGame" is made by this device alone, and the replay never asks about its own.
    return "its data type is unknown";
}

void RemoteRecordGuard::notePassed(const engine::Value& record, std::string_view dataType) {
    if (endsTheTurn(record, dataType)) {
        _lastMoment.reset();
        return;
    }
    if (const auto at = TurnMoment::read(record).seconds()) _lastMoment = at;
}

// Shared by swaps, casts, pointed cells, ticks and time limits. The turn is asked first, so a
// record outside the peer's turn gets that reason even when the overrun has passed the grace.
std::optional<std::string> RemoteRecordGuard::onPeersTurn() const {
    if (!_host->remotePlayerOnTurn()) return "the opponent is not on turn";
    if (peerOverstayed()) return "it comes after the opponent's turn time";
    return std::nullopt;
}

std::optional<std::string> RemoteRecordGuard::checkMomentInTurn(const engine::Value& record) const {
    // The larger of the two counts: 12 seconds seen of a 30-second turn gives 30, and 32 seconds
    // seen gives 32. latestMomentNow starts from the same value, so the two must change together.
    const double seen = std::max(_host->secondsIntoTurn(), _host->turnTime());
    const TurnMoment moment = TurnMoment::read(record, seen, _host->peerTurnGrace());
    if (auto refusal = moment.refusal()) return refusal;
    // Only a strictly earlier moment is refused; two records stamped with the same moment both
    // pass.
    if (moment.seconds() && _lastMoment && *moment.seconds() < *_lastMoment) return std::string(MOMENT_GOES_BACK);
    return std::nullopt;
}

std::optional<std::string> RemoteRecordGuard::checkMove(const engine::Value& record) const {
    if (!_host->remotePlayerOnTurn()) return "the opponent is not on turn";
    // The end of the turn is never late: it is what this device waits for.
    if (text(record, RemoteDataType::KEY_TYPE) == RemoteDataType::TIME_UP) return std::nullopt;
    if (auto late = onPeersTurn()) return late;
    return checkSwap(record);
}

// Looks at the board as it is now, so the answer holds only until the board changes. Absent or
// malformed ids end up as null cells and share one refusal with unknown ids, and the later steps
// can use both cells freely.
std::optional<std::string> RemoteRecordGuard::checkSwap(const engine::Value& record) const {
    IGameEngine* engine = _host->engine();
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    if (!settings) return "there is no board";
    const auto nodeA = wholeNumber(record.get(RemoteDataType::KEY_NODE_A));
    const auto nodeB = wholeNumber(record.get(RemoteDataType::KEY_NODE_B));
    const Node* cellA = nodeA ? cellById(*settings, *nodeA) : nullptr;
    const Node* cellB = nodeB ? cellById(*settings, *nodeB) : nullptr;
    if (!cellA || !cellB) return "it names a cell the board does not have";
    if (cellA == cellB) return "it swaps a cell with itself";
    if (const engine::Value* given = record.find(RemoteDataType::KEY_TURNS_LEFT))
        if (!given->isNumber() || std::isnan(given->number())) return "its moves left are not a number";
    // The moves left matter only when the battle sets a positive number of moves per turn; with 0
    // the count is not consulted.
    if (_host->movesPerTurn() > 0 && _host->movesLeft() <= 0) return "the opponent has no moves left";
    // The board itself would swap any two gems; a player can only drag a gem onto a cell beside
    // it, unless a free-moves effect (cast on both devices) lets any two gems be swapped.
    const bool freeMoves = FreeMovesMode::enabled || settings->freeMoves();
    if (!freeMoves && !GridHelper::neighbours(settings->gridHelper(), cellA, cellB)) return "it swaps cells that are not neighbours";
    if (immovable(*cellA) || immovable(*cellB)) return "it moves a gem that cannot move";
    return std::nullopt;
}

// A record without a slot id is treated as naming a missing spell, so the host is asked only about
// a real text.
std::optional<std::string> RemoteRecordGuard::checkCast(const engine::Value& record) const {
    if (auto wrong = onPeersTurn()) return wrong;
    const auto slotId = text(record, RemoteDataType::KEY_TYPE);
    const auto state = slotId ? _host->currentPlayerSpell(*slotId) : IRemoteReplayHost::SpellState::Missing;
    if (state == IRemoteReplayHost::SpellState::Missing) return "the opponent has no such spell";
    if (state == IRemoteReplayHost::SpellState::NotReady) return "the spell is not ready";
    return std::nullopt;
}

// Does not ask whose turn it is: the match with an expected charge is what ties the record to the
// peer's turn, so a charge may still pass after that turn is over.
std::optional<std::string> RemoteRecordGuard::checkCharge(const engine::Value& record) {
    const auto owner = text(record, RemoteDataType::KEY_OWNER);
    const auto slotId = text(record, RemoteDataType::KEY_TYPE);
    const auto manaType = text(record, RemoteDataType::KEY_MANA_TYPE);
    const engine::Value manaValue = record.get(RemoteDataType::KEY_MANA_VALUE);
    // The empty test keeps an empty owner from matching an empty remote player id.
    if (!owner || owner->empty() || *owner != _host->remotePlayerId()) return "the opponent may charge only its own spells";
    if (!slotId || !_host->playerHasSpell(*owner, *slotId)) return "the opponent has no such spell";
    if (!manaType || !manaValue.isNumber() || !std::isfinite(manaValue.number())) return "its mana is not a type and an amount";
    // The peer's charges come from its own turn, which this device replays: each one was worked
    // out here as well, from the same board and the same casts.
    const double value = manaValue.number();
    const auto match = std::find_if(_expectedCharges.begin(), _expectedCharges.end(), [&](const ExpectedCharge& expected) {
        return expected.owner == *owner && expected.slotId == *slotId && expected.manaType == *manaType &&
               sameAmount(expected.value, value);
    });
    if (match == _expectedCharges.end()) return "no such charge came from the opponent's turn";
    // One expected charge covers one record. Two equal charges need two entries, and the earliest
    // equal one goes first.
    _expectedCharges.erase(match);
    return std::nullopt;
}

std::optional<std::string> RemoteRecordGuard::checkPointedNode(const engine::Value& record) const {
    if (auto wrong = onPeersTurn()) return wrong;
    IGameEngine* engine = _host->engine();
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    const auto nodeId = wholeNumber(record.get(RemoteDataType::KEY_NODE_ID));
    if (!nodeId || !settings || !cellById(*settings, *nodeId)) return "it names a cell the board does not have";
    return std::nullopt;
}

// Has no side effects, so it can be asked again while the record waits. None does not mean the
// record is good, only that waiting would not help; check gives the verdict.
std::optional<double> RemoteRecordGuard::holdFor(const engine::Value& record) const {
    const std::string dataType = text(record, RemoteDataType::KEY_DATA_TYPE).value_or(std::string());
    if (dataType.empty() || dataType == RemoteDataType::CONCEDE) return std::nullopt;
    // What is refused anyway is refused at once (the end of the turn is never late).
    const bool outOfTurn = endsTheTurn(record, dataType) ? !_host->remotePlayerOnTurn() : onPeersTurn().has_value();
    // A charge outside the peer's turn leaves here too and goes to check without a wait.
    if (outOfTurn || checkMomentInTurn(record)) return std::nullopt;
    const std::optional<double> at = TurnMoment::read(record).seconds();
    std::optional<double> wait = at ? TurnMoment::waitUntil(*at, _host->secondsIntoTurn(), PEER_TICK_JITTER) : std::nullopt;
    if (dataType != RemoteDataType::DAMAGE_OVER_TIME) return wait;
    const auto id = text(record, RemoteDataType::KEY_OVER_TIME_ID);
    if (!id) return std::nullopt;
    // checkDamageOverTime asks with the same jitter and moment, so the wait and the later verdict
    // rest on the same question.
    const IRemoteReplayHost::OverTimeTick tick = _host->overTimeTick(*id, PEER_TICK_JITTER, at);
    if (!tick.known) return std::nullopt;
    // Both waits must pass, so the longer one counts: 0.4 seconds to the moment and 1.2 to the
    // tick hold the record for 1.2.
    if (!tick.due && tick.wait) wait = std::max(wait.value_or(0), *tick.wait);
    return wait;
}

std::optional<std::string> RemoteRecordGuard::checkDamageOverTime(const engine::Value& record) const {
    // The device whose user is on turn times the ticks: the peer's come only in its own turn.
    if (auto wrong = onPeersTurn()) return wrong;
    const auto id = text(record, RemoteDataType::KEY_OVER_TIME_ID);
    if (!id) return "it names no over-time effect";
    const IRemoteReplayHost::OverTimeTick tick =
        _host->overTimeTick(*id, PEER_TICK_JITTER, TurnMoment::read(record).seconds());
    if (!tick.known) return "no such over-time effect runs";
    if (!tick.due) return "the over-time effect is not due to tick";
    // A record without a roll passes. One that carries a roll is refused when the host knows none
    // for this tick, or when the two differ by more than the tolerance.
    if (const engine::Value* roll = record.find(RemoteDataType::KEY_DODGE_ROLL))
        if (!roll->isNumber() || !tick.dodgeRoll || !sameAmount(roll->number(), *tick.dodgeRoll))
            return "its dodge roll is not the effect's own";
    return std::nullopt;
}

// Three outcomes: no player id gives the default target, a complete name gives that ability, and a
// partial or malformed name gives none. The index is capped at the signed 32-bit maximum because
// it is narrowed to that type below.
std::optional<IRemoteReplayHost::TimeLimitTarget> RemoteRecordGuard::timeLimitTarget(const engine::Value& record) {
    IRemoteReplayHost::TimeLimitTarget target;
    const engine::Value playerId = record.get(RemoteDataType::KEY_PLAYER_ID);
    if (playerId.isUndefined()) return target;
    const auto abilityId = text(record, RemoteDataType::KEY_ABILITY_ID);
    const auto index = wholeNumber(record.get(RemoteDataType::KEY_ABILITY_INDEX));
    if (!playerId.isString() || playerId.string().empty() || !abilityId || !index ||
        *index > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    target = {playerId.string(), *abilityId, static_cast<std::int32_t>(*index)};
    return target;
}

// A malformed target and one for which the host has no length share a refusal. The length itself
// is allowed: for a limit of 10, a value of 10 passes and 10.5 does not.
std::optional<std::string> RemoteRecordGuard::checkTimeLimit(const engine::Value& record) const {
    if (auto wrong = onPeersTurn()) return wrong;
    const engine::Value value = record.get(RemoteDataType::KEY_VALUE);
    if (!value.isNumber() || !std::isfinite(value.number()) || value.number() < 0) return "its time is out of range";
    const auto target = timeLimitTarget(record);
    // The peer reports the progress at which a time limit ran out, and no limit runs out past
    // its own length.
    const auto length = target ? _host->timeLimitLength(*target) : std::nullopt;
    if (!length) return "it names no time-limited ability";
    if (value.number() > *length) return "its time is out of range";
    return std::nullopt;
}

// Reads the same four keys as checkCharge, which must find equal texts for the peer's record to
// match. Dropping the oldest before adding keeps the queue at MAX_EXPECTED_CHARGES or below.
void RemoteRecordGuard::expectCharge(const engine::Value& charge) {
    ExpectedCharge expected;
    expected.owner = charge.get(RemoteDataType::KEY_OWNER).toText();
    expected.slotId = charge.get(RemoteDataType::KEY_TYPE).toText();
    expected.manaType = charge.get(RemoteDataType::KEY_MANA_TYPE).toText();
    expected.value = charge.get(RemoteDataType::KEY_MANA_VALUE).toNumber();
    if (_expectedCharges.size() >= MAX_EXPECTED_CHARGES) _expectedCharges.pop_front();
    _expectedCharges.push_back(std::move(expected));
}

bool RemoteRecordGuard::peerTurnOverdue(bool headHeld) {
    const double now = _host->clockTime();
    // The first call after a restart has no earlier frame to measure from, so it only sets the
    // time. Frames with a busy board add nothing.
    if (_lastOverdueAt && !_host->boardBusy()) {
        const double idle = std::clamp(now - *_lastOverdueAt, 0.0, LONGEST_COUNTED_FRAME);
        // Splits the frame between the two counts. With a grace of 5, 4.9 already held and an idle
        // frame of 0.25, 0.1 is excused and 0.15 counts as overrun.
        const double excused = headHeld ? std::clamp(_host->peerTurnGrace() - _overdueHeld, 0.0, idle) : 0.0;
        _overdueHeld += excused;
        _overdueIdle += idle - excused;
    }
    // Set on busy frames as well; otherwise the first idle frame would be charged for the time the
    // board was moving.
    _lastOverdueAt = now;
    return peerOverstayed();
}

// Moves the time mark without adding to either count, so the next counted frame does not include
// this one.
void RemoteRecordGuard::overdueFrameExcused() { _lastOverdueAt = _host->clockTime(); }

double RemoteRecordGuard::latestMomentNow() const {
    return std::max(_host->secondsIntoTurn(), _host->turnTime()) + _host->peerTurnGrace();
}

// A record that gives no moment is not waiting for one. The limit is passed in, not worked out
// here, so it stays at its arrival value while the turn goes on.
bool RemoteRecordGuard::waitsForItsMoment(const engine::Value& record, double latest) const {
    const std::optional<double> at = TurnMoment::read(record).seconds();
    return at && *at <= latest && TurnMoment::waitUntil(*at, _host->secondsIntoTurn(), PEER_TICK_JITTER).has_value();
}

bool RemoteRecordGuard::isTurnEnd(const engine::Value& record) {
    return endsTheTurn(record, text(record, RemoteDataType::KEY_DATA_TYPE).value_or(std::string()));
}

// An overrun of exactly the grace is still in time. Once past it, onPeersTurn refuses the peer's
// swaps, casts and ticks, while its turn end can still pass.
bool RemoteRecordGuard::peerOverstayed() const { return _overdueIdle > _host->peerTurnGrace(); }

// Clearing the time mark keeps the gap between two turns out of the new overrun. The last moment
// stays, since time added to a running turn does not let its records go back; expected charges
// stay as well, for records that arrive later.
void RemoteRecordGuard::restartDeadline() {
    _overdueIdle = 0;
    _overdueHeld = 0;
    _lastOverdueAt.reset();
}

void RemoteRecordGuard::clean() {
    _expectedCharges.clear();
    _lastMoment.reset();
    restartDeadline();
}

}  // namespace vortalis
