#include "Relay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Json.h"

namespace vortalis::runner {

Relay::Relay(std::uint32_t seed, double maxDelaySeconds, double duplicateChance, double frameSeconds)
    : _random(seed),
      _maxDelayFrames(static_cast<std::int64_t>(std::ceil(maxDelaySeconds / frameSeconds))),
      _duplicateChance(duplicateChance) {}

void Relay::setHostile(double chance, std::array<std::string, 2> localPlayerIds) {
    _hostileChance = chance;
    _localPlayerIds = std::move(localPlayerIds);
}

std::int64_t Relay::delayFrames() {
    if (_maxDelayFrames <= 0) return 0;
    return std::uniform_int_distribution<std::int64_t>(0, _maxDelayFrames)(_random);
}

void Relay::enqueue(int to, std::int64_t frame, std::string json) {
    _pending.push_back({to, frame + delayFrames(), _sequence++, std::move(json)});
}

void Relay::send(int from, std::int64_t frame, const std::string& json) {
    const int to = 1 - from;
    ++_sent;
    std::string carried = json;
    std::uint32_t order = 0;
    if (_hostileChance > 0) {
        engine::Value record = engine::Json::parse(json).value;
        order = record.get("order").toUint32() + _orderShift[static_cast<std::size_t>(from)];
        record.set("order", order);
        carried = engine::Json::stringify(record);
    }
    enqueue(to, frame, carried);
    if (std::uniform_real_distribution<double>(0, 1)(_random) < _duplicateChance) {
        ++_duplicated;
        enqueue(to, frame, carried);
    }
    if (_hostileChance > 0 && std::uniform_real_distribution<double>(0, 1)(_random) < _hostileChance)
        injectHostile(from, frame, order + 1);
}

void Relay::injectHostile(int from, std::int64_t frame, std::uint32_t nextOrder) {
    const int to = 1 - from;
    ++_hostile;
    const std::string& receiver = _localPlayerIds[static_cast<std::size_t>(to)];
    const std::string order = std::to_string(nextOrder);
    // Records that take a place in the stream, and records that can never be placed.
    const std::string placed[] = {
        R"({"dataType": "moveCoordinates", "nodeA": 99999, "nodeB": 99998, "turnsLeft": 1e300, "checksum": "x", "order": )" + order + "}",
        R"({"dataType": "skillChargeParameters", "type": "0:skill-slash", "manaType": "fire", "manaValue": 1e300, "owner": ")" +
            receiver + R"(", "order": )" + order + "}",
        R"({"dataType": "skillUseParameters", "type": "9:skill-none", "order": )" + order + "}",
        R"({"dataType": "sendTimeLimit", "value": 1e300, "order": )" + order + "}",
        R"({"dataType": "pointedNode", "nodeId": 4294967295, "order": )" + order + "}",
    };
    const std::string unplaceable[] = {
        R"({"dataType": "damageOverTime", "order": )" + std::to_string(nextOrder + 50000) + "}",
        R"({"dataType": "damageOverTime", "order": -1})",
        R"({"dataType": "damageOverTime", "order": 2.5})",
        R"(["not", "a", "record"])",
        R"({"dataType": "moveCoordinates", "nodeA": )",
    };
    const std::size_t kinds = std::size(placed) + std::size(unplaceable);
    const auto pick = std::uniform_int_distribution<std::size_t>(0, kinds - 1)(_random);
    if (pick < std::size(placed)) {
        ++_orderShift[static_cast<std::size_t>(from)];
        enqueue(to, frame, placed[pick]);
    } else {
        enqueue(to, frame, unplaceable[pick - std::size(placed)]);
    }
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
    for (auto& delivery : ready) texts.push_back(std::move(delivery.json));
    return texts;
}

}  // namespace vortalis::runner
