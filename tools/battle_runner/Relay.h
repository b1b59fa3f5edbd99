#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vortalis::runner {

// The game server between the two devices of a PvP battle, made unreliable on purpose: every
// record is delivered after a random delay (so records overtake one another) and some are
// delivered twice. The relay's own draws come from a generator of its own, so a run repeats
// exactly for the same relay seed and never touches a battle's generators.
class Relay {
public:
    Relay(std::uint32_t seed, double maxDelaySeconds, double duplicateChance, double frameSeconds);

    // Makes the relay a hostile peer as well: after a record, with this chance, it slips in a
    // record that the honest game never sends (unknown cells, spells and records the receiver
    // must refuse, values out of range, text that is no JSON, orders that can never fit). The
    // bad records it gives an order get their own place in the sender's stream, so the honest
    // records behind them move up by one. localPlayerIds: the player each device plays.
    void setHostile(double chance, std::array<std::string, 2> localPlayerIds);

    // A record that device `from` sent during that frame, for the other device.
    void send(int from, std::int64_t frame, const std::string& json);
    // The records due for device `to` by that frame, in the order they arrive.
    std::vector<std::string> due(int to, std::int64_t frame);
    bool empty() const { return _pending.empty(); }

    int sent() const { return _sent; }
    int duplicated() const { return _duplicated; }
    int hostile() const { return _hostile; }

private:
    struct Delivery {
        int to;
        std::int64_t at;
        std::uint64_t sequence;
        std::string json;
    };

    std::int64_t delayFrames();
    void enqueue(int to, std::int64_t frame, std::string json);
    void injectHostile(int from, std::int64_t frame, std::uint32_t nextOrder);

    std::mt19937 _random;
    std::int64_t _maxDelayFrames;
    double _duplicateChance;
    std::vector<Delivery> _pending;
    std::uint64_t _sequence = 0;
    int _sent = 0;
    int _duplicated = 0;
    double _hostileChance = 0;
    std::array<std::string, 2> _localPlayerIds;
    std::array<std::uint32_t, 2> _orderShift{0, 0};
    int _hostile = 0;
};

}  // namespace vortalis::runner
