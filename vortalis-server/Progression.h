#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis::server {

class IStorage;
struct MatchResult;

// What the master server grants for play, decided here and nowhere else: the account's
// experience and level, each hero's experience and level, the aura's uses, the rating on the
// ranked ladder, and the shards a match, a level-up or a hero level-up pays. A client only
// hears about it: the pushes below and the login reply's keys.
//
// Only a match the game server decided by its replay counts; a forfeit is the forfeiter's loss,
// and an undecided match (no winner) grants nothing. Everything one match grants a player is
// stored in one write before any push about it leaves.
class Progression {
public:
    // The battle type of the ranked ladder: its matches move the rating.
    static constexpr std::int32_t RANKED_BATTLE_TYPE = 2;
    static constexpr std::int32_t WIN_XP = 50;
    static constexpr std::int32_t LOSS_XP = 20;
    static constexpr std::int32_t WIN_SHARDS = 10;
    static constexpr std::int32_t LOSS_SHARDS = 2;
    static constexpr std::int32_t WIN_POINTS = 25;
    static constexpr std::int32_t LOSS_POINTS = 20;
    static constexpr std::int32_t PLACEMENT_MATCHES = 10;
    static constexpr std::int32_t HERO_WIN_XP = 14;
    static constexpr std::int32_t HERO_LOSS_XP = 4;

    // The total experience at which a level begins: level n at 100 * (n-1) * n / 2 for the
    // account (0, 100, 300, 600 ...), 20 * (n-1) * n / 2 for a hero.
    static std::int64_t accountLevelStart(std::int32_t level);
    static std::int64_t heroLevelStart(std::int32_t level);
    static std::int32_t accountLevelOf(std::int64_t xp);
    static std::int32_t heroLevelOf(std::int64_t xp);
    // The tier table of the ladder, in ascending order: bronze, silver, gold and diamond with
    // three levels each, 100 points apart from 0, then the ascendant tier.
    static const engine::Value& rankTiers();

    // One push to one player.
    struct Push {
        std::uint32_t uid = 0;
        std::string function;
        engine::Value args;
    };

    explicit Progression(IStorage& storage) : _storage(storage) {}

    // The login reply's "xp", "heroxp", "rankingdata", "ranktiers" and "aurausage" of the account.
    void addToLoginReply(std::uint32_t uid, engine::Value& reply);
    // Grants what a decided match of that battle type earns both players, stores it, and gives
    // the pushes to send, per player in this order: "PlayerLevelProgressI",
    // "HeroLevelProgressI", "AuraProgressI", "RewardMatchI", then "RankingDataI" after a ranked
    // match.
    std::vector<Push> matchEnded(const MatchResult& result, std::int32_t battleType);

private:
    engine::Value record(std::uint32_t uid);
    static engine::Value rankingRecord(const engine::Value& record, std::int32_t change);

    IStorage& _storage;
};

}  // namespace vortalis::server
