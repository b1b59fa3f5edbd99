#include "Relay.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Json.h"

namespace vortalis::runner {

namespace {
// The place of the swap of cells that are not neighbours among the placed forms.
constexpr std::size_t NOT_NEIGHBOURS = 1;
// The turns (of either side) after a cast during which the board may be in free-moves mode.
constexpr int FREE_MOVES_TURNS = 4;
}  // namespace

Relay::Relay(std::uint32_t seed, double maxDelaySeconds, double duplicateChance, double frameSeconds)
    : _random(seed),
      _hostileRandom(seed ^ 0x5bd1e995u),
      _maxDelayFrames(static_cast<std::int64_t>(std::ceil(maxDelaySeconds / frameSeconds))),
      _duplicateChance(duplicateChance) {}

void Relay::setHostile(double chance, std::array<std::string, 2> localPlayerIds, bool movesBattle) {
    _hostileChance = chance;
    _localPlayerIds = std::move(localPlayerIds);
    _movesBattle = movesBattle;
}

std::int64_t Relay::delayFrames(std::mt19937& random) {
    if (_maxDelayFrames <= 0) return 0;
    return std::uniform_int_distribution<std::int64_t>(0, _maxDelayFrames)(random);
}

void Relay::enqueue(int to, std::int64_t frame, std::string json, std::int64_t delay) {
    _pending.push_back({to, frame + delay, _sequence++, std::move(json)});
}

void Relay::send(int from, std::int64_t frame, const std::string& json) {
    const int to = 1 - from;
    ++_sent;
    std::string carried = json;
    std::uint32_t order = 0;
    if (_hostileChance > 0) {
        engine::Value record = engine::Json::parse(json).value;
        order = record.get("order").toUint32() + _orderShift[static_cast<std::size_t>(from)];
        if (injectBefore(from, frame, order, record)) ++order;
        record.set("order", order);
        carried = engine::Json::stringify(record);
        remember(from, record);
    }
    enqueue(to, frame, carried, delayFrames(_random));
    if (std::uniform_real_distribution<double>(0, 1)(_random) < _duplicateChance) {
        ++_duplicated;
        enqueue(to, frame, carried, delayFrames(_random));
    }
    if (_hostileChance > 0 && std::uniform_real_distribution<double>(0, 1)(_hostileRandom) < _hostileChance)
        injectAfter(from, frame, order + 1);
}

void Relay::remember(int from, const engine::Value& record) {
    Seen& seen = _seen[static_cast<std::size_t>(from)];
    const std::string dataType = record.get("dataType").toText();
    // A cast may put the board in free-moves mode, where any two gems may be swapped, for up to
    // the next turn of each side.
    if (dataType == "skillUseParameters") _turnsSinceCast = 0;
    if (dataType == "moveCoordinates" && record.get("type").toText() == "timeUp") ++_turnsSinceCast;
    engine::Value copy = record.shallowCopy();
    copy.erase("order");
    if (dataType == "moveCoordinates" && !record.get("type").isString()) seen.lastSwap = engine::Json::stringify(copy);
    if (dataType == "skillChargeParameters") seen.lastCharge = engine::Json::stringify(copy);
    if (dataType == "damageOverTime" && record.get("overTimeId").isString()) seen.lastTick = engine::Json::stringify(copy);
    if (dataType == "moveCoordinates" && record.get("type").toText() == "timeUp") seen.lastTimeUp = engine::Json::stringify(copy);
}

void Relay::place(int from, std::int64_t frame, std::uint32_t order, std::string json, int copies) {
    engine::Value record = engine::Json::parse(json).value;
    record.set("order", order);
    record.set(std::string(HOSTILE_MARK), true);
    const std::string text = engine::Json::stringify(record);
    ++_hostile;
    ++_orderShift[static_cast<std::size_t>(from)];
    // Delivered at once: a hostile record that took a place must never hold back the honest
    // records behind it, so the honest ones arrive as they would without it.
    for (int copy = 0; copy < copies; ++copy) enqueue(1 - from, frame, text, 0);
}

bool Relay::injectBefore(int from, std::int64_t frame, std::uint32_t order, const engine::Value& record) {
    // A move too many: the sender's last swap again, after the turn's last move, where the
    // turn's end stands.
    const Seen& seen = _seen[static_cast<std::size_t>(from)];
    const bool usedUp = _movesBattle && record.get("type").toText() == "timeUp" && record.get("turnsLeft").toNumber() == 0;
    if (!usedUp || seen.lastSwap.empty()) return false;
    if (std::uniform_real_distribution<double>(0, 1)(_hostileRandom) >= _hostileChance) return false;
    place(from, frame, order, seen.lastSwap);
    return true;
}

void Relay::injectAfter(int from, std::int64_t frame, std::uint32_t nextOrder) {
    const std::string& receiver = _localPlayerIds[static_cast<std::size_t>(1 - from)];
    const Seen& seen = _seen[static_cast<std::size_t>(from)];
    auto forged = [](const std::string& json, std::string_view key, engine::Value value) {
        engine::Value record = engine::Json::parse(json).value;
        record.set(std::string(key), std::move(value));
        return engine::Json::stringify(record);
    };
    const std::string foreignCharge = R"({"dataType": "skillChargeParameters", "type": "0:skill-slash", "manaType": "fire",
                                          "manaValue": 1e300, "owner": ")" + receiver + R"("})";
    const std::string nameless = R"({"dataType": "damageOverTime"})";
    std::string tickRoll = nameless;
    // A tick again at the moment of the last one (a tick too many), and ticks and turn ends at
    // moments no turn has.
    std::string tickAgain = nameless, tickBefore = nameless, tickBeyond = nameless, tickNoTime = nameless;
    if (!seen.lastTick.empty()) {
        const double roll = engine::Json::parse(seen.lastTick).value.get("dodgeRoll").toNumber();
        tickRoll = forged(seen.lastTick, "dodgeRoll", std::fmod(roll + 0.5, 1.0));
        tickAgain = seen.lastTick;
        tickBefore = forged(seen.lastTick, "timeIntoTurn", -1);
        tickBeyond = forged(seen.lastTick, "timeIntoTurn", 1e6);
        tickNoTime = forged(seen.lastTick, "timeIntoTurn", "soon");
    }
    const std::string timeUp = seen.lastTimeUp.empty() ? R"({"dataType": "moveCoordinates", "type": "timeUp"})" : seen.lastTimeUp;
    const std::string timeUpBefore = forged(timeUp, "timeIntoTurn", -1);
    const std::string timeUpBeyond = forged(timeUp, "timeIntoTurn", 1e6);
    // Records that take a place in the stream, each refused there.
    const std::string placed[] = {
        R"({"dataType": "moveCoordinates", "nodeA": 99999, "nodeB": 99998, "turnsLeft": 1e300, "checksum": "x"})",
        // Corner to corner of the 7x7 board both PvP levels play on (NOT_NEIGHBOURS).
        R"({"dataType": "moveCoordinates", "nodeA": 100, "nodeB": 126, "turnsLeft": 2, "checksum": "x"})",
        foreignCharge,
        seen.lastCharge.empty() ? foreignCharge : forged(seen.lastCharge, "manaValue", 1e300),
        seen.lastCharge.empty() ? foreignCharge : forged(seen.lastCharge, "manaValue", -50),
        R"({"dataType": "skillUseParameters", "type": "9:skill-none"})",
        nameless,
        tickRoll,
        tickAgain,
        tickBefore,
        tickBeyond,
        tickNoTime,
        timeUpBefore,
        timeUpBeyond,
        R"({"dataType": "sendTimeLimit", "value": 1e300})",
        R"({"dataType": "sendTimeLimit", "value": 86399})",
        R"({"dataType": "pointedNode", "nodeId": 4294967295})",
        R"({"dataType": "teleport"})",
        R"({"dataType": "endOfGame"})",
        R"({"dataType": "emo"})",
    };
    const std::string mark = std::string("\"") + std::string(HOSTILE_MARK) + "\": true";
    // Records that can never be placed.
    const std::string unplaceable[] = {
        R"({"dataType": "damageOverTime", )" + mark + R"(, "order": )" + std::to_string(nextOrder + 50000) + "}",
        R"({"dataType": "damageOverTime", )" + mark + R"(, "order": -1})",
        R"({"dataType": "damageOverTime", )" + mark + R"(, "order": 2.5})",
        R"(["not", "a", "record", ")" + std::string(HOSTILE_MARK) + R"("])",
        "{" + mark + R"(, "dataType": "moveCoordinates", "nodeA": )",
    };
    // One more kind: a flood of copies of one record, which takes one place.
    const std::size_t kinds = std::size(placed) + std::size(unplaceable) + 1;
    const auto pick = std::uniform_int_distribution<std::size_t>(0, kinds - 1)(_hostileRandom);
    if (pick < std::size(placed)) {
        // Cells that are not neighbours make a legal swap in free-moves mode.
        const bool freeMovesPossible = _turnsSinceCast < FREE_MOVES_TURNS;
        place(from, frame, nextOrder, placed[pick == NOT_NEIGHBOURS && freeMovesPossible ? 0 : pick]);
    } else if (pick < std::size(placed) + std::size(unplaceable)) {
        ++_hostile;
        enqueue(1 - from, frame, unplaceable[pick - std::size(placed)], delayFrames(_hostileRandom));
    } else {
        place(from, frame, nextOrder, R"({"dataType": "teleport", "flood": true})", FLOOD_COPIES);
    }
}

int Relay::hostilePending() const {
    int pending = 0;
    std::set<std::string_view> floods;
    for (const Delivery& delivery : _pending) {
        if (delivery.json.find(HOSTILE_MARK) == std::string::npos) continue;
        if (delivery.json.find("\"flood\"") == std::string::npos) ++pending;
        else if (!_floodsDelivered.count(delivery.json) && floods.insert(delivery.json).second) ++pending;
    }
    return pending;
}

std::vector<std::string> Relay::due(int to, std::int64_t frame) {
    std::vector<Delivery> ready;
    std::erase_if(_pending, [&](Delivery& delivery) {
        if (delivery.to != to || delivery.at > frame) return false;
        ready.push_back(std::move(delivery));
        return true;
    });
    std::sort(ready.begin(), ready.end(), [](const Delivery& a, const Delivery& b) {
        return a.at != b.at ? a.at < b.at : a.sequence < b.sequence;
    });
    std::vector<std::string> texts;
    texts.reserve(ready.size());
    for (auto& delivery : ready) {
        if (delivery.json.find(HOSTILE_MARK) != std::string::npos && delivery.json.find("\"flood\"") != std::string::npos)
            _floodsDelivered.insert(delivery.json);
        texts.push_back(std::move(delivery.json));
    }
    return texts;
}

}  // namespace vortalis::runner
