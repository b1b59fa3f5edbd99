#include "minigames/players/RemoteReplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/GridHelper.h"
#include "minigames/players/BoardChecksum.h"
#include "minigames/players/RemoteDataType.h"
#include "utils/Debug.h"
#include "utils/ObjectTracer.h"

namespace vortalis {

namespace {

constexpr std::string_view MULTIPLAYER = Debug::LOG_CHANNEL_MULTIPLAYER;
constexpr std::string_view REMOTE_NODE_POINTED = "REMOTE_NODE_POINTED";
constexpr std::string_view END_GAME_COMMAND = "endGameCommand";

// A whole number that fits a 32-bit unsigned field (orders and cell ids); none otherwise.
std::optional<std::uint32_t> wholeNumber(const engine::Value& value) {
    if (!value.isNumber()) return std::nullopt;
    const double number = value.number();
    if (!std::isfinite(number) || number < 0 || number != std::floor(number) ||
        number > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

std::optional<std::string> text(const engine::Value& record, std::string_view key) {
    const engine::Value* value = record.find(key);
    if (!value || !value->isString()) return std::nullopt;
    return value->string();
}

std::string recordText(const engine::Value& record) { return engine::Json::stringify(record); }

bool cellExists(IEngineSettings& settings, std::uint32_t id) {
    const NodeList& cells = settings.nodesList();
    return std::any_of(cells.begin(), cells.end(), [id](const NodePtr& cell) { return cell && cell->id() == id; });
}

std::string gemText(const BlockPtr& gem) { return gem ? gem->toString() : std::string("null"); }

}  // namespace

RemoteReplay::RemoteReplay(std::shared_ptr<IRemoteReplayHost> host) : _host(std::move(host)) {}

RemoteReplay::~RemoteReplay() { clean(); }

bool RemoteReplay::opponentLeftCheckPending() const {
    auto call = _checkServerDealy.lock();
    return call && !call->isFinished();
}

void RemoteReplay::addRemoteData(const engine::Value& record) {
    if (!_host) return;
    if (!record.isObject()) {
        refuse(record, "not a record");
        return;
    }
    // A record without an order counts as the first of the battle.
    std::uint32_t order = 0;
    if (const engine::Value* given = record.find(RemoteDataType::KEY_ORDER)) {
        const auto whole = wholeNumber(*given);
        if (!whole) {
            refuse(record, "its order is not a whole number");
            return;
        }
        order = *whole;
    }
    if (order < _nextRemoteDataOrder) {
        // Delivered twice: the first delivery has acted already.
        Debug::warning("Remote Data dropped, order " + std::to_string(order) + " is applied already: " +
                       recordText(record));
        return;
    }
    if (order - _nextRemoteDataOrder > MAX_ORDERS_AHEAD) {
        refuse(record, "its order is too far ahead");
        return;
    }
    insertSorted(record, order);
    applyRemoteData();
}

void RemoteReplay::addRemoteEndGameData() {
    // The peer leaves once; a second report (the connection closing after "onOpponentLeft")
    // must not show the opponent-left popup twice.
    if (!_host || _peerLeft) return;
    _peerLeft = true;
    const std::uint32_t order = _orders.empty() ? _nextRemoteDataOrder : _orders.back() + 1;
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
}

void RemoteReplay::applyRemoteData() {
    while (_host && !_castTriggering && !_remoteDataStack.empty() && !_host->boardBusy()) {
        const std::uint32_t order = _orders.front();
        if (order < _nextRemoteDataOrder) {
            // A second copy of a record that was queued before the first one acted.
            Debug::warning("Remote Data dropped, order " + std::to_string(order) + " is applied already: " +
                           recordText(_remoteDataStack.front()));
            _orders.erase(_orders.begin());
            _remoteDataStack.erase(_remoteDataStack.begin());
            continue;
        }
        if (order > _nextRemoteDataOrder) {
            if (!_peerLeft) {
                Debug::warning("Remote Data not in expected order. " +
                               ObjectTracer::toStringObject(engine::Value::array(_remoteDataStack)));
                return;
            }
            // The peer has gone: what is missing will never come, and its last moves and the end
            // of the game must not wait for it.
            Debug::warning("Remote Data missing before order " + std::to_string(order) + ", the opponent has left.");
            _nextRemoteDataOrder = order;
        }
        ++_nextRemoteDataOrder;
        const engine::Value record = std::move(_remoteDataStack.front());
        _orders.erase(_orders.begin());
        _remoteDataStack.erase(_remoteDataStack.begin());
        Debug::logHtml("Apply Remote Data: " + recordText(record), MULTIPLAYER, MULTIPLAYER);
        if (apply(record) == Outcome::Stop) return;
    }
}

RemoteReplay::Outcome RemoteReplay::apply(const engine::Value& record) {
    const auto dataType = text(record, RemoteDataType::KEY_DATA_TYPE);
    if (!dataType) {
        refuse(record, "it has no data type");
        return Outcome::Continue;
    }
    if (*dataType == RemoteDataType::MOVE_COORDINATES) return applyMove(record);
    if (*dataType == RemoteDataType::SKILL_USE_PARAMETERS) return applyCast(record);
    if (*dataType == RemoteDataType::SKILL_CHARGE_PARAMETERS) return applyCharge(record);
    if (*dataType == RemoteDataType::POINTED_NODE) return applyPointedNode(record);
    if (*dataType == RemoteDataType::DAMAGE_OVER_TIME) {
        _host->strikeDamageOverTime(record);
        return Outcome::Continue;
    }
    if (*dataType == RemoteDataType::SEND_TIME_LIMIT) return applyTimeLimit(record);
    if (*dataType == RemoteDataType::END_OF_GAME) {
        if (!_host->gameEnded() && _host->rootClock()) {
            if (auto pending = _checkServerDealy.lock()) pending->cancel();
            _checkServerDealy = _host->rootClock()->delayCall([this] { opponentLeftCheck(); }, OPPONENT_LEFT_CHECK_DELAY);
        }
        return Outcome::Stop;
    }
    if (*dataType == RemoteDataType::CONCEDE) {
        if (!_host->gameEnded())
            CustomEventDispatcher::instance().executeCommand(END_GAME_COMMAND,
                                                             engine::Value::object({{"won", true}, {"concede", true}}));
        return Outcome::Stop;
    }
    return Outcome::Stop;
}

RemoteReplay::Outcome RemoteReplay::applyMove(const engine::Value& record) {
    if (!_host->remotePlayerOnTurn()) {
        refuse(record, "the opponent is not on turn");
        return Outcome::Continue;
    }
    IGameEngine* engine = _host->engine();
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    if (!settings) return Outcome::Continue;

    if (text(record, RemoteDataType::KEY_TYPE) == RemoteDataType::TIME_UP) {
        compareChecksum(record);
        _host->remoteTimeUp();
        return Outcome::Stop;
    }

    const auto nodeA = wholeNumber(record.get(RemoteDataType::KEY_NODE_A));
    const auto nodeB = wholeNumber(record.get(RemoteDataType::KEY_NODE_B));
    if (!nodeA || !nodeB || !cellExists(*settings, *nodeA) || !cellExists(*settings, *nodeB)) {
        refuse(record, "it names a cell the board does not have");
        return Outcome::Continue;
    }
    if (*nodeA == *nodeB) {
        refuse(record, "it swaps a cell with itself");
        return Outcome::Continue;
    }
    std::optional<int> turnsLeft;
    if (const engine::Value* given = record.find(RemoteDataType::KEY_TURNS_LEFT)) {
        if (!given->isNumber() || std::isnan(given->number())) {
            refuse(record, "its moves left are not a number");
            return Outcome::Continue;
        }
        // The peer's count can never leave the battle's own range.
        turnsLeft = static_cast<int>(std::clamp(given->number(), 0.0, static_cast<double>(std::max(0, _host->movesPerTurn()))));
    }

    compareChecksum(record);
    if (turnsLeft) _host->setMovesLeft(*turnsLeft);
    ILogicManager* logic = settings->logicManager().get();
    const BlockPtr gemA = logic ? logic->getBlockByNodeId(*nodeA) : nullptr;
    const BlockPtr gemB = logic ? logic->getBlockByNodeId(*nodeB) : nullptr;
    if (gemA && gemB && !settings->freeMoves() &&
        !GridHelper::neighbours(settings->gridHelper(), gemA->parentNode(), gemB->parentNode())) {
        // The board itself would swap any two gems; a player can only drag a gem onto a cell
        // beside it, unless a free-moves effect (spark's ultimate, cast on both devices) lets
        // any two gems be swapped.
        refuse(record, "it swaps cells that are not neighbours");
        return Outcome::Continue;
    }
    if (!gemA || !gemB) {
        Debug::error("Can't get blocks by nodeIds. (nodeAid: " + std::to_string(*nodeA) + "-> block: " + gemText(gemA) +
                         "nodeBid: " + std::to_string(*nodeB) + "-> block: " + gemText(gemB) + ")",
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

RemoteReplay::Outcome RemoteReplay::applyCast(const engine::Value& record) {
    if (!_host->remotePlayerOnTurn()) {
        refuse(record, "the opponent is not on turn");
        return Outcome::Continue;
    }
    const auto slotId = text(record, RemoteDataType::KEY_TYPE);
    const auto state = slotId ? _host->currentPlayerSpell(*slotId) : IRemoteReplayHost::SpellState::Missing;
    if (state == IRemoteReplayHost::SpellState::Missing) {
        refuse(record, "the opponent has no such spell");
        return Outcome::Continue;
    }
    if (state == IRemoteReplayHost::SpellState::NotReady) {
        refuse(record, "the spell is not ready");
        return Outcome::Continue;
    }
    // The cast's own handler applies what follows once the cast has run.
    _castTriggering = true;
    _host->castCurrentPlayerSpell(*slotId);
    _castTriggering = false;
    return Outcome::Stop;
}

RemoteReplay::Outcome RemoteReplay::applyCharge(const engine::Value& record) {
    const auto owner = text(record, RemoteDataType::KEY_OWNER);
    const auto slotId = text(record, RemoteDataType::KEY_TYPE);
    const auto manaType = text(record, RemoteDataType::KEY_MANA_TYPE);
    const engine::Value manaValue = record.get(RemoteDataType::KEY_MANA_VALUE);
    if (!owner || *owner != _host->remotePlayerId() || owner->empty()) {
        refuse(record, "the opponent may charge only its own spells");
    } else if (!slotId || !_host->playerHasSpell(*owner, *slotId)) {
        refuse(record, "the opponent has no such spell");
    } else if (!manaType || !manaValue.isNumber() || !std::isfinite(manaValue.number())) {
        refuse(record, "its mana is not a type and an amount");
    } else {
        _host->chargeRemoteSpell(*owner, *slotId, *manaType, manaValue.number());
    }
    return Outcome::Continue;
}

RemoteReplay::Outcome RemoteReplay::applyPointedNode(const engine::Value& record) {
    if (!_host->remotePlayerOnTurn()) {
        refuse(record, "the opponent is not on turn");
        return Outcome::Continue;
    }
    const auto nodeId = wholeNumber(record.get(RemoteDataType::KEY_NODE_ID));
    IGameEngine* engine = _host->engine();
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    if (!nodeId || !settings || !cellExists(*settings, *nodeId)) {
        refuse(record, "it names a cell the board does not have");
        return Outcome::Continue;
    }
    Debug::log("POINTED_NODE " + std::to_string(*nodeId));
    CustomEventDispatcher::instance().dispatchEventWith(REMOTE_NODE_POINTED, false, engine::Value(*nodeId));
    return Outcome::Continue;
}

RemoteReplay::Outcome RemoteReplay::applyTimeLimit(const engine::Value& record) {
    const engine::Value value = record.get(RemoteDataType::KEY_VALUE);
    if (!value.isNumber() || !(value.number() >= 0 && value.number() <= MAX_TIME_LIMIT_VALUE)) {
        refuse(record, "its time is out of range");
        return Outcome::Continue;
    }
    IRemoteReplayHost::TimeLimitTarget target;
    const engine::Value playerId = record.get(RemoteDataType::KEY_PLAYER_ID);
    if (!playerId.isUndefined()) {
        const engine::Value abilityId = record.get(RemoteDataType::KEY_ABILITY_ID);
        const engine::Value index = record.get(RemoteDataType::KEY_ABILITY_INDEX);
        if (!playerId.isString() || playerId.string().empty() || !abilityId.isString() || !index.isNumber() ||
            !(index.number() >= 0 && index.number() <= MAX_TIME_LIMIT_VALUE) || index.number() != std::floor(index.number())) {
            refuse(record, "it names no time-limited ability");
            return Outcome::Continue;
        }
        target = {playerId.string(), abilityId.string(), static_cast<std::int32_t>(index.number())};
    }
    _host->updateTimeLimits(value.number(), target);
    return Outcome::Continue;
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
    _remoteDataStack.clear();
    _orders.clear();
    _host.reset();
}

}  // namespace vortalis
