#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "Ledger.h"
#include "ProgressionTables.h"
#include "engine/core/Value.h"
#include "engine/net/FrameCodec.h"

namespace vortalis::server {

class Connection;
class IStorage;
struct MatchResult;

// What the master server grants for play, decided here and nowhere else: the account's
// experience and level, each hero's experience and level, the aura's uses and upgrades, the
// rating on the ranked ladder and its seasons, the quests and achievements, the daily
// calendar and the hero trials, and the shards and items all of it pays. A client only hears
// about it: the pushes below, the replies and the login reply's keys.
//
// Only a match the game server decided by its replay counts; a forfeit is the forfeiter's loss,
// and an undecided match (no winner) grants nothing. Everything one grant gives a player is
// stored in one write before any push about it leaves. Without tables only experience, rating,
// aura uses and the match's shards are granted.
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
    static constexpr const char* SHARDS_TYPE = "shards";
    // The game service's leaderboards: every win this server granted, and the ranked rating
    // (the name carries the battle type of the ladder).
    static constexpr const char* WINS_BOARD = "winsLeaderBoard";
    static constexpr const char* RATINGS_BOARD = "ratingsLeaderBoard";

    // The total experience at which a level begins: level n at 100 * (n-1) * n / 2 for the
    // account (0, 100, 300, 600 ...), 20 * (n-1) * n / 2 for a hero.
    static std::int64_t accountLevelStart(std::int32_t level);
    static std::int64_t heroLevelStart(std::int32_t level);
    static std::int32_t accountLevelOf(std::int64_t xp);
    static std::int32_t heroLevelOf(std::int64_t xp);
    // The tier table of the ladder, in ascending order: bronze, silver, gold and diamond with
    // three levels each, 100 points apart from 0, then the ascendant tier.
    static const engine::Value& rankTiers();

    using Push = server::Push;

    // `clockMs`: the server's clock in milliseconds since 1970-01-01 UTC (by default the
    // system's); the days of the calendar and quests and the seasons follow it. `counters`:
    // the types held as one counter besides the tables' own.
    explicit Progression(IStorage& storage, std::shared_ptr<const ProgressionTables> tables = {},
                         std::function<double()> clockMs = {}, std::set<std::string> counters = {});
    ~Progression() { *_alive = false; }
    Progression(const Progression&) = delete;
    Progression& operator=(const Progression&) = delete;

    double now() const;

    // What a sign-in claims and starts before its reply: the day's calendar reward, the
    // quests of a new day, the close of a season that ended. Stored before the reply.
    struct Entry {
        bool claimedDaily = false;
        // The login reply's "rewards": the reward lists paid since the last sign-in.
        engine::Value loginRewards = engine::Value::array();
        // Pushes to send once the reply is out.
        std::vector<Push> after;
    };
    Entry signIn(std::uint32_t uid);

    // The login reply's progression keys: "xp", "heroxp", "rankingdata", "ranktiers",
    // "aurausage" and, with tables, "quests", "achievements", "auraupgrading", "trials",
    // "timeChallengeData" and "rewards".
    void addToLoginReply(std::uint32_t uid, engine::Value& reply, const Entry& entry);
    void addToLoginReply(std::uint32_t uid, engine::Value& reply) { addToLoginReply(uid, reply, Entry()); }
    // Grants what a decided match of that battle type earns both players, stores it, and gives
    // the pushes to send, per player in this order: "SeasonEndI" and "SeasonRewardsI" when the
    // season ended since the player's last grant, "PlayerLevelProgressI", "HeroLevelProgressI",
    // "AuraProgressI", "RewardMatchI", "RankingDataI" after a ranked match, "UpdateWinCount"
    // (every win granted, "wins"), then the quest and achievement pushes.
    std::vector<Push> matchEnded(const MatchResult& result, std::int32_t battleType);
    // The same for one player's match against the computer (the other seat 0); `extra` adds
    // its own grants to the player's write and its pushes after the others.
    std::vector<Push> matchEnded(const MatchResult& result, std::int32_t battleType,
                                 const std::function<void(Ledger&, std::vector<Push>&)>& extra);
    // The same grants for a match between two players, gathered and not stored: the caller
    // stores the writes (standings in `season`) in the match's own transaction, then sends the
    // pushes and logs the notes, only once that is stored.
    struct MatchGrants {
        std::int32_t season = 0;
        std::vector<ProgressGrant> writes;
        std::vector<Push> pushes;
        std::vector<std::string> notes;
    };
    MatchGrants grantsOf(const MatchResult& result, std::int32_t battleType);

    // Pays the reward of an account's first link to an outside service and gives the entries
    // paid ({"itemid", "amount"}), stored before it returns; nothing when the tables name no
    // reward for the service or the write fails.
    std::optional<engine::Value> payServiceLink(std::uint32_t uid, const std::string& service);
    // Pays a store purchase the payment server verified, once per order of the account: the
    // entries paid, stored before it returns; an empty optional with `before` set when the
    // order was paid already, or with `before` clear when the write fails.
    std::optional<engine::Value> payPurchase(std::uint32_t uid, const std::string& orderId, const engine::Value& rewards,
                                             bool& before);
    // The signed-in requests served here (the caller checks the sign-in).
    static bool serves(const std::string& function);
    // The replay of a reported trial battle: `done` hears whether the player won it by the
    // game's own battle code, or why that cannot be told. Without a check no trial win is
    // taken from a client.
    using TrialDone = std::function<void(bool won, const std::string& why)>;
    using TrialCheck = std::function<void(std::uint32_t uid, const engine::Value& trial, const std::string& levelId,
                                          const engine::Value& battleData, TrialDone done)>;
    TrialCheck trialCheck;
    // The replay of a reported practice battle: whether the game's own battle code decided it
    // (and who won), with the user's hero and aura; or why it could not. Without a check a
    // practice battle grants nothing.
    struct PracticeOutcome {
        bool decided = false;
        bool won = false;
        std::string hero;
        std::optional<std::string> aura;
        std::string why;
    };
    using PracticeDone = std::function<void(const PracticeOutcome& outcome)>;
    using PracticeCheck = std::function<void(std::uint32_t uid, const engine::Value& battleData, PracticeDone done)>;
    PracticeCheck practiceCheck;
    // Answers one of them for the connection's own account; the pushes it causes are sent on
    // that connection after the reply.
    void request(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);

private:
    engine::Value record(std::uint32_t uid);
    static engine::Value rankingRecord(const engine::Value& record, std::int32_t change);
    // Closes the seasons that ended since the record's: pays the tier's season reward, halves
    // the rating and starts the placement again. The paid entries, or nothing when no season
    // ended.
    std::optional<engine::Value> closeSeason(Ledger& ledger, std::int32_t season, std::int32_t& closed);
    static ProgressGrant written(std::uint32_t uid, const Ledger& ledger, bool standing);
    bool store(std::uint32_t uid, Ledger& ledger, bool standing);
    bool store(const ProgressGrant& write);
    // One player's grant of a match: the write, the pushes once it is stored, and the log line.
    struct PlayerGrant {
        ProgressGrant write;
        std::vector<Push> told;
        std::string note;
    };
    std::vector<PlayerGrant> gather(const MatchResult& result, std::int32_t battleType,
                                    const std::function<void(Ledger&, std::vector<Push>&)>& extra);
    std::int32_t season() const;
    void listRankings(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    // What the server counts for the account on a game-service board; nothing for a board it
    // does not keep.
    std::optional<std::int64_t> boardFigure(std::uint32_t uid, const std::string& board);
    void submitScore(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void getScores(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void buyItem(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void getQuests(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void completeTrialLevel(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void completeBotMatch(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void tutorialCompletion(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void practiceChecked(const std::weak_ptr<Connection>& connection, const engine::net::ServerMessage& message,
                         std::uint32_t uid, const PracticeOutcome& outcome);
    void trialChecked(const std::weak_ptr<Connection>& connection, const engine::net::ServerMessage& message,
                      std::uint32_t uid, bool won, const std::string& why);
    // The pushes a client counts after a battle, telling what it holds now: for a battle that
    // granted nothing.
    std::vector<Push> unchanged(std::uint32_t uid, const std::string& hero, const std::string& aura);

    IStorage& _storage;
    std::shared_ptr<const ProgressionTables> _tables;
    std::function<double()> _clockMs;
    std::set<std::string> _counters;
    // A trial's replay answers later: it finds out here whether this is still there.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis::server
