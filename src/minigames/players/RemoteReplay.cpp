#include "minigames/players/RemoteReplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controller/JugglerController.h"
#include "engine/core/Json.h"
#include "engine/core/NumberText.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/BoardChecksum.h"
#include "minigames/players/RemoteDataType.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

constexpr std::string_view MULTIPLAYER = Debug::LOG_CHANNEL_MULTIPLAYER;
constexpr std::string_view REMOTE_NODE_POINTED = "REMOTE_NODE_POINTED";
constexpr std::string_view END_GAME_COMMAND = "endGameCommand";

using Guard = RemoteRecordGuard;

std::string recordText(const engine::Value& record) { return engine::Json::stringify(record); }

std::string gemText(const BlockPtr& gem) { return gem ? gem->toString() : std::string("null"); }

}  // namespace

RemoteReplay::RemoteReplay(std::shared_ptr<IRemoteReplayHost> host) : _host(std::move(host)), _guard(_host) {}

RemoteReplay::~RemoteReplay() { clean(); }

bool RemoteReplay::opponentLeftCheckPending() const {
    auto call = _checkServerDealy.lock();
    return call && !call->isFinished();
}

void RemoteReplay::addRemoteData(const engine::Value& record) {
    if (!_host) return;
    const RemoteRecordGuard::Arrival arrival = _guard.admit(record, _nextRemoteDataOrder, _orders);
    switch (arrival.kind) {
        case RemoteRecordGuard::Arrival::Kind::Refuse:
            refuse(record, arrival.reason);
            return;
        case RemoteRecordGuard::Arrival::Kind::Duplicate:
            // One line, whatever the queue holds: a flood of copies costs a lookup each.
            Debug::warning("Remote Data dropped, order " + std::to_string(arrival.order) + " is applied or queued already: " +
                           recordText(record));
            return;
        case RemoteRecordGuard::Arrival::Kind::Queue:
            break;
    }
    insertSorted(record, arrival.order);
    applyRemoteData();
}

void RemoteReplay::addRemoteEndGameData() {
    // The peer leaves once; a second report (the connection closing after "onOpponentLeft")
    // must not show the opponent-left popup twice.
    if (!_host || _peerLeft) return;
    _peerLeft = true;
    const std::uint32_t order = _orders.empty() ? _nextRemoteDataOrder : _orders.back() + 1;
    _endOfGameOrder = order;
    insertSorted(engine::Value::object({{std::string(RemoteDataType::KEY_ORDER), order},
                                        {std::string(RemoteDataType::KEY_DATA_TYPE), RemoteDataType::END_OF_GAME}}),
                 order);
    applyRemoteData();
}

void RemoteReplay::insertSorted(engine::Value record, std::uint32_t order) {
    // After the records of the same order, so equal orders keep their arrival order.
    const auto at = std::upper_bound(_orders.begin(), _orders.end(), order);
    const auto index = at - _orders.begin();
    _orders.insert(at, order);
    _remoteDataStack.insert(_remoteDataStack.begin() + index, std::move(record));
    _latestAtArrival.insert(_latestAtArrival.begin() + index, _guard.latestMomentNow());
}

void RemoteReplay::applyRemoteData() {
    while (_host && !_castTriggering && !_remoteDataStack.empty() && !_host->boardBusy()) {
        const std::uint32_t order = _orders.front();
        if (order > _nextRemoteDataOrder) {
            if (!_peerLeft) {
                warnOfGap(order);
                return;
            }
            // The peer has gone: what is missing will never come, and its last moves and the end
            // of the game must not wait for it.
            Debug::warning("Remote Data missing before order " + std::to_string(order) + ", the opponent has left.");
            _nextRemoteDataOrder = order;
        }
        if (const std::optional<double> wait = _guard.holdFor(_remoteDataStack.front())) {
            holdHead(*wait);
            return;
        }
        ++_nextRemoteDataOrder;
        const engine::Value record = std::move(_remoteDataStack.front());
        _orders.erase(_orders.begin());
        _remoteDataStack.erase(_remoteDataStack.begin());
        _latestAtArrival.erase(_latestAtArrival.begin());
        if (Debug::shows()) Debug::logHtml("Apply Remote Data: " + recordText(record), MULTIPLAYER, MULTIPLAYER);
        if (apply(record, order == _endOfGameOrder) == Outcome::Stop) return;
    }
}

void RemoteReplay::holdHead(double seconds) {
    // The wait is the head's own, which only this head's application ends: a retry already
    // pending comes when it is due.
    if (auto pending = _heldHeadRetry.lock(); pending && !pending->isFinished()) return;
    // Its seconds are the battle's: a pause holds the record as it holds the clock it waits for.
    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) return;
    if (Debug::shows())
        Debug::logHtml("Remote Data held " + engine::NumberText::format(seconds) + " s: " + recordText(_remoteDataStack.front()),
                       MULTIPLAYER, MULTIPLAYER);
    _heldHeadRetry = clock->delayCall(
        [this] {
            _heldHeadRetry.reset();
            applyRemoteData();
        },
        seconds);
}

void RemoteReplay::warnOfGap(std::uint32_t headOrder) {
    const std::pair<std::uint32_t, std::uint32_t> gap{_nextRemoteDataOrder, headOrder};
    if (_gapWarned == gap) return;
    _gapWarned = gap;
    Debug::warning("Remote Data not in expected order. Expected order " + std::to_string(_nextRemoteDataOrder) + ", " +
                   std::to_string(_remoteDataStack.size()) + " records wait from order " + std::to_string(headOrder) + ".");
}

RemoteReplay::Outcome RemoteReplay::apply(const engine::Value& record, bool ownEndOfGame) {
    if (ownEndOfGame) {
        if (!_host->gameEnded() && _host->rootClock()) {
            if (auto pending = _checkServerDealy.lock()) pending->cancel();
            _checkServerDealy = _host->rootClock()->delayCall([this] { opponentLeftCheck(); }, OPPONENT_LEFT_CHECK_DELAY);
        }
        return Outcome::Stop;
    }
    if (const auto refusal = _guard.check(record)) {
        refuse(record, *refusal);
        return Outcome::Continue;
    }
    const std::string dataType = Guard::text(record, RemoteDataType::KEY_DATA_TYPE).value_or(std::string());
    if (dataType == RemoteDataType::MOVE_COORDINATES) return applyMove(record);
    if (dataType == RemoteDataType::SKILL_USE_PARAMETERS) {
        // The cast's own handler applies what follows once the cast has run.
        _castTriggering = true;
        _host->castCurrentPlayerSpell(record.get(RemoteDataType::KEY_TYPE).string());
        _castTriggering = false;
        return Outcome::Stop;
    }
    if (dataType == RemoteDataType::SKILL_CHARGE_PARAMETERS) {
        _host->chargeRemoteSpell(record.get(RemoteDataType::KEY_OWNER).string(), record.get(RemoteDataType::KEY_TYPE).string(),
                                 record.get(RemoteDataType::KEY_MANA_TYPE).string(),
                                 record.get(RemoteDataType::KEY_MANA_VALUE).number());
        return Outcome::Continue;
    }
    if (dataType == RemoteDataType::POINTED_NODE) {
        const std::uint32_t nodeId = *Guard::wholeNumber(record.get(RemoteDataType::KEY_NODE_ID));
        Debug::log("POINTED_NODE " + std::to_string(nodeId));
        CustomEventDispatcher::instance().dispatchEventWith(REMOTE_NODE_POINTED, false, engine::Value(nodeId));
        return Outcome::Continue;
    }
    if (dataType == RemoteDataType::DAMAGE_OVER_TIME) {
        _host->strikeDamageOverTime(record);
        return Outcome::Continue;
    }
    if (dataType == RemoteDataType::SEND_TIME_LIMIT) {
        _host->updateTimeLimits(record.get(RemoteDataType::KEY_VALUE).number(), *Guard::timeLimitTarget(record));
        return Outcome::Continue;
    }
    // What is left passed the guard as a concession.
    if (!_host->gameEnded())
        CustomEventDispatcher::instance().executeCommand(END_GAME_COMMAND,
                                                         engine::Value::object({{"won", true}, {"concede", true}}));
    return Outcome::Stop;
}

RemoteReplay::Outcome RemoteReplay::applyMove(const engine::Value& record) {
    IGameEngine* engine = _host->engine();
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    if (!settings) return Outcome::Continue;

    if (Guard::text(record, RemoteDataType::KEY_TYPE) == RemoteDataType::TIME_UP) {
        compareChecksum(record);
        _host->remoteTimeUp();
        return Outcome::Stop;
    }

    const std::uint32_t nodeA = *Guard::wholeNumber(record.get(RemoteDataType::KEY_NODE_A));
    const std::uint32_t nodeB = *Guard::wholeNumber(record.get(RemoteDataType::KEY_NODE_B));
    // The peer's "turnsLeft" is not taken over: this device counts the peer's moves itself, from
    // the same swaps and the same move bonuses (a bonus landing between the peer's swap request
    // and its swap makes the peer's number one short of what the turn really has).
    compareChecksum(record);
    ILogicManager* logic = settings->logicManager().get();
    const BlockPtr gemA = logic ? logic->getBlockByNodeId(nodeA) : nullptr;
    const BlockPtr gemB = logic ? logic->getBlockByNodeId(nodeB) : nullptr;
    if (!gemA || !gemB) {
        Debug::error("Can't get blocks by nodeIds. (nodeAid: " + std::to_string(nodeA) + "-> block: " + gemText(gemA) +
                         "nodeBid: " + std::to_string(nodeB) + "-> block: " + gemText(gemB) + ")",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        // Nothing moved, so no settle step will come to apply what follows.
        return Outcome::Continue;
    }
    Match3LogicEvent request(Match3LogicEvent::SWAP_BLOCKS);
    request.addParameter(ParameterNames::BLOCKS_TO_SWAP, std::make_shared<BlockList>(BlockList{gemA, gemB}));
    const engine::Value swapTime = record.get(RemoteDataType::KEY_SWAP_TIME);
    if (swapTime.isNumber()) request.addParameter(ParameterNames::BLOCKS_TO_SWAP_TIME, swapTime.number());
    engine->eventDispatcher()->dispatchEvent(request);
    return Outcome::Stop;
}

void RemoteReplay::compareChecksum(const engine::Value& record) {
    IGameEngine* engine = _host->engine();
    if (!engine || !engine->engineSettings()) return;
    const std::string local = BoardChecksum::compute(*engine->engineSettings());
    const std::string remote = record.get(RemoteDataType::KEY_CHECKSUM).toText();
    if (remote == local) return;
    Debug::error("GAMEPLAY DESYNC\nRemote board checksum does not match to local :(\n" + remote + " != " + local,
                 Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
}

void RemoteReplay::refuse(const engine::Value& record, std::string_view reason) {
    Debug::warning("Remote Data refused, " + std::string(reason) + ": " + recordText(record));
}

void RemoteReplay::peerTurnOverdue() {
    if (!_host || _peerLeft || _host->gameEnded()) return;
    if (turnEndHeldByAMoment()) {
        _guard.overdueFrameExcused();
        return;
    }
    const auto held = _heldHeadRetry.lock();
    if (!_guard.peerTurnOverdue(held && !held->isFinished())) return;
    Debug::warning("Remote Data: the opponent has not ended its turn " +
                   engine::NumberText::format(_host->peerTurnGrace()) + " s past its time; it counts as gone.");
    addRemoteEndGameData();
}

bool RemoteReplay::turnEndHeldByAMoment() const {
    // The peer has ended its turn in time when its end is here with every record before it:
    // only the head's wait for its moment (which ends) keeps the end from being applied. Each of
    // those records came by the end's arrival, so none is waited for past a grace beyond what
    // this device had seen of the turn then. A gap before the end, a head held for anything
    // else, or for a moment beyond the grace of its arrival, gets only the guard's capped excuse.
    if (_remoteDataStack.empty() || !_guard.waitsForItsMoment(_remoteDataStack.front(), _latestAtArrival.front()))
        return false;
    std::uint32_t next = _nextRemoteDataOrder;
    for (std::size_t i = 0; i < _orders.size(); ++i) {
        if (_orders[i] > next) return false;
        if (RemoteRecordGuard::isTurnEnd(_remoteDataStack[i])) return true;
        next = _orders[i] + 1;
    }
    return false;
}

void RemoteReplay::opponentLeftCheck() {
    _checkServerDealy.reset();
    if (!_host || !_serverLink.hasMasterConnection || !_serverLink.hasMasterConnection()) return;
    if (_serverLink.showOpponentLeftPopup) _serverLink.showOpponentLeftPopup();
    CustomEventDispatcher::instance().executeCommand(
        END_GAME_COMMAND,
        engine::Value::object({{"message", "win"}, {"won", true}, {"multiplayer", true}, {"opponentLeft", true}}));
}

void RemoteReplay::clean() {
    if (auto pending = _checkServerDealy.lock()) pending->cancel();
    _checkServerDealy.reset();
    if (auto pending = _heldHeadRetry.lock()) pending->cancel();
    _heldHeadRetry.reset();
    _remoteDataStack.clear();
    _orders.clear();
    _latestAtArrival.clear();
    _guard.clean();
    _host.reset();
}

}  // namespace vortalis
