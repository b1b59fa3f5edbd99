#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis::runner {

// The game server between the two devices of a PvP battle, made unreliable on purpose: every
// record is delivered after a random delay (so records overtake one another) and some are
// delivered twice. The relay's own draws come from a generator of its own, so a run repeats
// exactly for the same relay seed and never touches a battle's generators.
class Relay {
public:
    Relay(std::uint32_t seed, double maxDelaySeconds, double duplicateChance, double frameSeconds);

    // Makes the relay a hostile peer as well: after a record, with this chance, it slips in
    // records that the honest game never sends, one form of each kind in turn of a random draw:
    // swaps of unknown or non-neighbouring cells and a move past the moves of the turn, forged
    // charges (huge, negative, of the receiver's spell), casts of unknown spells, ticks on the
    // wrong turn, without a set-up or with a roll of the sender's choosing, time limits out of
    // range, unknown data types, a flood of 4,000 copies of one record, and records that can
    // never take a place (orders that never fit, text that is no JSON). The bad records it gives
    // an order get their own place in the sender's stream, so the honest records behind them
    // move up by one. Every hostile record carries the key "relayHostile", which the receiver
    // never reads, so a refusal can be told from a refusal of an honest record. localPlayerIds:
    // the player each device plays.
    // movesBattle: a turn ends when its moves are used up, so a swap slipped in just before the
    // sender's end of a turn that used them all is a move too many.
    void setHostile(double chance, std::array<std::string, 2> localPlayerIds, bool movesBattle);
    static constexpr std::string_view HOSTILE_MARK = "relayHostile";
    // The copies of a flood.
    static constexpr int FLOOD_COPIES = 4000;

    // A record that device `from` sent during that frame, for the other device.
    void send(int from, std::int64_t frame, const std::string& json);
    // The records due for device `to` by that frame, in the order they arrive.
    std::vector<std::string> due(int to, std::int64_t frame);
    bool empty() const { return _pending.empty(); }

    int sent() const { return _sent; }
    int duplicated() const { return _duplicated; }
    int hostile() const { return _hostile; }
    // The hostile records still on their way (a flood counts once).
    int hostilePending() const;

private:
    struct Delivery {
        int to;
        std::int64_t at;
        std::uint64_t sequence;
        std::string json;
    };

    // What the relay has seen of one sender's honest records, for forgeries that pass every
    // check but the one they are made for.
    struct Seen {
        std::string lastSwap;
        std::string lastCharge;
        std::string lastTick;
        std::string lastTimeUp;
    };

    std::int64_t delayFrames(std::mt19937& random);
    void enqueue(int to, std::int64_t frame, std::string json, std::int64_t delay);
    // Inserts the hostile record `json` (an object without "order") at that order.
    void place(int from, std::int64_t frame, std::uint32_t order, std::string json, int copies = 1);
    // Before a record of the sender, at its order: false when nothing was slipped in.
    bool injectBefore(int from, std::int64_t frame, std::uint32_t order, const engine::Value& record);
    void injectAfter(int from, std::int64_t frame, std::uint32_t nextOrder);
    void remember(int from, const engine::Value& record);

    std::mt19937 _random;
    // The hostile records' draws, apart: the honest records are delayed and duplicated exactly
    // as they would be without them.
    std::mt19937 _hostileRandom;
    std::int64_t _maxDelayFrames;
    double _duplicateChance;
    std::vector<Delivery> _pending;
    std::uint64_t _sequence = 0;
    int _sent = 0;
    int _duplicated = 0;
    double _hostileChance = 0;
    std::array<std::string, 2> _localPlayerIds;
    std::array<std::uint32_t, 2> _orderShift{0, 0};
    std::array<Seen, 2> _seen;
    bool _movesBattle = false;
    // Ends of turns since the last cast of either side.
    int _turnsSinceCast = 1000;
    // The floods of which a copy has been delivered.
    std::set<std::string> _floodsDelivered;
    int _hostile = 0;
};

}  // namespace vortalis::runner
