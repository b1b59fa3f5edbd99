#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vortalis::server {

struct MatchResult;

// One account as stored. Credentials are never kept as sent: a password digest only as its
// salted scrypt hash, an external service id only as a keyed digest of service and id.
struct Account {
    std::uint32_t uid = 0;
    std::string login;
    std::string email;
    std::string service;
    std::string passwordHash;
};

struct NewAccount {
    std::string login;
    std::string email;
    std::string service;
    // The digest of service and service id (for "email" accounts: empty).
    std::string serviceKey;
    std::string passwordHash;
    // The items the account starts with: item uid -> (type id, amount).
    std::map<std::string, std::pair<std::string, double>> items;
};

// One line of a chat lobby, as kept and as served.
struct LobbyLine {
    std::int64_t position = 0;  // 1 for the lobby's first line, then one more per line
    std::uint32_t uid = 0;
    std::string username;
    std::string message;
};

// One of an account's friends, with whether the account follows that friend.
struct FriendLink {
    std::uint32_t uid = 0;
    bool notify = false;
};

struct StoredItem {
    std::string typeId;
    double amount = 0;
};

// An account's standing in one ranked season, as the leaderboards list it.
struct RankingRow {
    std::uint32_t uid = 0;
    std::string username;
    std::int64_t rating = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
};

// An account's best score on one leaderboard of the game service the server plays.
struct ScoreRow {
    std::uint32_t uid = 0;
    std::string username;
    std::int64_t score = 0;
};

// A match result a master answered {taken} to a game server that tells whether it counts,
// until that game server says what the room's players heard: the take acknowledged it, so it
// must outlive the master's process. `holder` names the master, since several may share one
// database; the game server's address and its own id of the room name the result there.
struct HeldResult {
    std::string holder;
    std::string gameServer;
    std::uint64_t remoteRoom = 0;
    std::int32_t battleType = 0;
    // The result as its game server sent it, as JSON text.
    std::string result;
    // The take's own identity (128 random bits in hex), made when it was first held: the match
    // settled from it is stored under it, so that no other match (a twin of an earlier run: the
    // same room number, players and outcome) can pass for it.
    std::string take;
};

// Proof to every process on the database that a master under one name runs: taken at the
// master's start and held for its life. Released when destroyed, and by the system when the
// process ends however it ends (kill -9 too), so a name whose lock is free is nobody's. It can
// also go while its holder lives (PostgreSQL: its connection broke; SQLite: its lock file was
// removed or replaced), which only `check` tells.
class MasterNameLock {
public:
    virtual ~MasterNameLock() = default;

    enum class Check {
        // Held, as it has been since it was taken.
        Held,
        // It had gone and is held again: another master may have taken the name's results
        // over meanwhile.
        Retaken,
        // Gone and not held now: another holds the name (then `error` is empty: a second
        // master under it, or one taking its results over), or the store cannot take it (then
        // `error` says why). A later check tries again.
        Lost,
    };
    // Whether the lock still stands; one that has gone is taken again at once when the name
    // is free. It never waits for another holder.
    virtual Check check(std::string& error) = 0;
};

// How often, by default, a master looks that it still holds its name's lock.
constexpr double DEFAULT_NAME_LOCK_CHECK_SECONDS = 5;
// How long a master's start waits, by default, for take-overs of its name's results that hold
// the name's lock: each holds it for one short transaction.
constexpr double DEFAULT_TAKEOVER_WAIT_SECONDS = 5;

// What became of the results held under a name other than the taker's.
struct Takeover {
    // The name's lock was free: no live master holds its results, and they are the taker's now.
    bool taken = false;
    std::int64_t moved = 0;
    // Rows that stay under the old name: the taker holds one of the same room of the same game
    // server itself (a game server's room numbers start again when it restarts). Moved by a
    // later start, once its own is settled.
    std::int64_t left = 0;
};

// The key a master name's lock is taken under: the same in every process and every build.
std::int64_t masterNameKey(const std::string& name);
// In the SQLite store, the byte of the file `<database>-masters` that the name's lock is taken
// on: any byte will do as long as every process picks the same one; the top bit of the key
// stays clear so the offset is never negative.
std::int64_t masterNameByte(const std::string& name);

// What a grant writes of one account: its progression record (JSON text), the items it
// changed and, for a ranked match, its standing in the season.
struct ProgressGrant {
    std::uint32_t uid = 0;
    std::string record;
    std::map<std::string, StoredItem> items;
    std::optional<RankingRow> standing;
};

// Everything the master and game servers keep. Every write is durable when the call returns:
// a reply sent after it never acknowledges what a crash could lose.
class IStorage {
public:
    virtual ~IStorage() = default;
    // The new account's uid, or nothing when its login, e-mail or service key is taken.
    virtual std::optional<std::uint32_t> createAccount(const NewAccount& account) = 0;
    virtual std::optional<Account> accountByEmail(const std::string& email) = 0;
    virtual std::optional<Account> accountByServiceKey(const std::string& serviceKey) = 0;
    virtual std::optional<Account> accountByUid(std::uint32_t uid) = 0;
    virtual bool loginTaken(const std::string& login) = 0;
    virtual bool emailTaken(const std::string& email) = 0;
    // Gives an account without e-mail login one (e-mail and password hash); false when the
    // account already has an e-mail or another account has this one.
    virtual bool linkEmail(std::uint32_t uid, const std::string& email, const std::string& passwordHash) = 0;
    // Lets a further external service sign in to the account; false when any account (this
    // one too) already answers to the key. `accountByServiceKey` finds the account by it.
    virtual bool linkService(std::uint32_t uid, const std::string& serviceKey) = 0;
    // Every service key the account answers to: the one it was made with, then its links.
    virtual std::vector<std::string> serviceKeysOf(std::uint32_t uid) = 0;
    // What an account says of its friends at outside services: it names the service key of
    // someone it is friends with there. Kept, so that the other side's claim can meet it.
    virtual void claimExternalFriend(std::uint32_t uid, const std::string& serviceKey) = 0;
    virtual bool claimsExternalFriend(std::uint32_t uid, const std::string& serviceKey) = 0;

    // item uid -> item.
    virtual std::map<std::string, StoredItem> items(std::uint32_t uid) = 0;
    virtual void setItem(std::uint32_t uid, const std::string& itemUid, const StoredItem& item) = 0;

    // The player-state object as JSON text; nothing when none was saved.
    virtual std::optional<std::string> playerState(std::uint32_t uid) = 0;
    virtual void setPlayerState(std::uint32_t uid, const std::string& json) = 0;

    // The account's progression record as JSON text; nothing before anything was granted.
    virtual std::optional<std::string> progress(std::uint32_t uid) = 0;
    // The record and the items a grant changed, in one transaction: both are stored or neither.
    // With a season, the account's standing in it is stored in the same transaction.
    virtual bool setProgress(std::uint32_t uid, const std::string& json, const std::map<std::string, StoredItem>& items,
                             std::int32_t season, const std::optional<RankingRow>& standing) = 0;
    bool setProgress(std::uint32_t uid, const std::string& json, const std::map<std::string, StoredItem>& items) {
        return setProgress(uid, json, items, 0, std::nullopt);
    }

    // A season's standings, best first: the higher rating, then who reached it first.
    // At most `count` rows from the 0-based place `offset`.
    virtual std::vector<RankingRow> standings(std::int32_t season, std::int64_t offset, std::int64_t count) = 0;
    // The account's 0-based place in a season's standings; nothing when it played no ranked match.
    virtual std::optional<std::int64_t> standingPlace(std::int32_t season, std::uint32_t uid) = 0;
    // The standings of those accounts (the ones that played), best first.
    virtual std::vector<RankingRow> standingsOf(std::int32_t season, const std::vector<std::uint32_t>& uids) = 0;

    // The game service's leaderboards keep each account's best score: a lower one changes
    // nothing. False when the store fails.
    virtual bool setServiceScore(const std::string& board, std::uint32_t uid, std::int64_t score) = 0;
    virtual std::optional<std::int64_t> serviceScore(const std::string& board, std::uint32_t uid) = 0;
    // A board's scores, best first (then who reached it first): at most `count` from `offset`.
    virtual std::vector<ScoreRow> serviceScores(const std::string& board, std::int64_t offset, std::int64_t count) = 0;

    // What became of a decided match.
    enum class Settled {
        Stored,
        // A match was settled under the take before (by this master, or by one that took the
        // held result over): nothing was stored, granted or released now. An answer, no failure.
        Already,
        // The write failed (logged): nothing of it was stored.
        Failed,
    };
    // A decided match in one transaction: the match, what it grants its players (standings in
    // `season`), and, with a take, the release of the result held under it. All of it is stored
    // or none: a crash can never leave the match stored and its grants or its release undone. A
    // take settles once: the take's own uniqueness in the same transaction tells a second match
    // under it, which stores nothing.
    virtual Settled settleMatch(const MatchResult& result, const std::string& take, std::int32_t season,
                                const std::vector<ProgressGrant>& grants) = 0;
    void recordMatch(const MatchResult& result) { settleMatch(result, {}, 0, {}); }
    virtual std::vector<MatchResult> matchesOf(std::uint32_t uid) = 0;
    // Whether a match settled from that take is stored.
    virtual bool takeSettled(const std::string& take) = 0;

    // A result held again for the same room of the same game server replaces the one held.
    virtual void holdResult(const HeldResult& held) = 0;
    // Nothing happens for a result not held.
    virtual void releaseResult(const std::string& holder, const std::string& gameServer, std::uint64_t remoteRoom) = 0;
    // The holder's results, in the order they were held.
    virtual std::vector<HeldResult> heldResults(const std::string& holder) = 0;
    // How many results every other holder holds, by name: another master's, or this one's
    // under the name it had before its host or port changed.
    virtual std::map<std::string, std::int64_t> heldElsewhere(const std::string& holder) = 0;
    // The name's lock, held while the object lives. Nothing when it is held already, by another
    // process or by another lock of this one: then `error` is empty; when the store fails it
    // says why. A take-over of the name's results in progress holds it only for its
    // transaction: that is waited out (a few seconds at most), a live master's lock is not.
    // The lock must not outlive this store: its check may ask the store's own connection.
    // `takeoverWaitSeconds` bounds the wait for take-overs.
    virtual std::unique_ptr<MasterNameLock> lockMasterName(const std::string& name, double takeoverWaitSeconds, std::string& error) = 0;
    std::unique_ptr<MasterNameLock> lockMasterName(const std::string& name, std::string& error) {
        return lockMasterName(name, DEFAULT_TAKEOVER_WAIT_SECONDS, error);
    }
    // Only when nobody holds the name's lock (no live master runs under it), the results held
    // under `gone` become `holder`'s in one transaction, their take identities and their order
    // kept; the lock is held meanwhile, so a master starting under `gone` then finds it held.
    // Nothing when the store fails.
    virtual std::optional<Takeover> takeOverHeldResults(const std::string& gone, const std::string& holder) = 0;

    // The chat server's social graph: friendships are mutual and made only from a pending
    // request; adding one removes the requests between the two.
    virtual std::vector<FriendLink> friendsOf(std::uint32_t uid) = 0;
    virtual bool areFriends(std::uint32_t a, std::uint32_t b) = 0;
    // False when they already are friends or the store fails.
    virtual bool addFriendship(std::uint32_t a, std::uint32_t b) = 0;
    virtual void removeFriendship(std::uint32_t a, std::uint32_t b) = 0;
    virtual void setFriendNotify(std::uint32_t uid, std::uint32_t friendUid, bool notify) = 0;
    virtual void addFriendRequest(std::uint32_t from, std::uint32_t to) = 0;
    virtual bool hasFriendRequest(std::uint32_t from, std::uint32_t to) = 0;
    // Who asked the account and is still waiting, oldest first.
    virtual std::vector<std::uint32_t> pendingRequestsTo(std::uint32_t uid) = 0;
    // Whom the account ignores: their private and lobby lines never reach it, nor their requests.
    virtual std::vector<std::uint32_t> ignoresOf(std::uint32_t uid) = 0;
    virtual void setIgnore(std::uint32_t uid, std::uint32_t other, bool ignore) = 0;
    // Whether the account takes friend requests and challenges (true until it says otherwise).
    virtual bool requestable(std::uint32_t uid) = 0;
    virtual void setRequestable(std::uint32_t uid, bool requestable) = 0;
    // The new line's position.
    virtual std::int64_t appendLobbyLine(std::int32_t lobby, std::uint32_t uid, const std::string& username,
                                         const std::string& message) = 0;
    // The position of the lobby's last line, 0 for an empty lobby.
    virtual std::int64_t lobbyPosition(std::int32_t lobby) = 0;
    // At most `count` lines after position `after`, oldest first.
    virtual std::vector<LobbyLine> lobbyLines(std::int32_t lobby, std::int64_t after, std::int64_t count) = 0;
};

// The embedded default: one SQLite file, written with a write-ahead log and synced on commit.
// nullptr with the reason in `error` when the file cannot be opened or set up.
std::unique_ptr<IStorage> openSqliteStorage(const std::string& path, std::string& error);

// Where the database lives when no path is set: $XDG_DATA_HOME/vortalis-server/, else
// ~/.local/share/vortalis-server/ (the folder is made when missing).
std::string defaultDatabasePath(std::string& error);

// How long a connection to PostgreSQL may take to be made, in seconds, when the connection
// string does not say: the loop waits on it, and libpq alone would wait for a host that stops
// answering as long as the system's TCP does (minutes).
constexpr int DEFAULT_DATABASE_CONNECT_SECONDS = 3;

// For deployments where several server processes share one database: PostgreSQL, with the
// same tables and the same orders. `connection` is a libpq connection string or URI. The
// first process to open an empty database sets it up; the others wait for it. Every
// connection (the first, each made again after a break, and each master name's lock) gives up
// after `connectSeconds` (libpq takes 2 for less) unless the string names its own
// "connect_timeout", and has the keepalives of `withKeepalives`.
std::unique_ptr<IStorage> openPostgresStorage(const std::string& connection, std::string& error,
                                              int connectSeconds = DEFAULT_DATABASE_CONNECT_SECONDS);
// The connection string with "connect_timeout" set to `seconds`, unless it names one already.
std::string withConnectTimeout(const std::string& connection, int seconds);

// How long a PostgreSQL connection whose other end went without a word (the database host or
// the network gone: no FIN, no RST) may hold a query, unless the connection string sets its own:
// the master's one loop waits on every query, and TCP alone would wait for many minutes. An
// idle connection is probed after a few quiet seconds; sent data unacknowledged this long, or
// probes unanswered past it, break the connection, and the call fails and connects anew. Only
// the network's silence counts, never a slow query: the database's host acknowledges whatever
// it receives however long the query takes.
constexpr int DATABASE_KEEPALIVE_IDLE_SECONDS = 5;
constexpr int DATABASE_KEEPALIVE_INTERVAL_SECONDS = 2;
constexpr int DATABASE_KEEPALIVE_COUNT = 3;
constexpr int DATABASE_TCP_USER_TIMEOUT_MS = 10000;
// The connection string with libpq's keepalive parameters and "tcp_user_timeout" set to the
// bounds above, each one only where the string does not set it (in either form, URI or
// key=value). Over a Unix socket libpq leaves them out.
std::string withKeepalives(const std::string& connection);

// A "postgresql://" or "postgres://" URI opens PostgreSQL; anything else is the SQLite file
// (empty: `defaultDatabasePath`).
std::unique_ptr<IStorage> openStorage(const std::string& location, std::string& error,
                                      int connectSeconds = DEFAULT_DATABASE_CONNECT_SECONDS);
bool isPostgresLocation(const std::string& location);
// The location with any password in it masked, for the log and for error messages.
std::string redactedLocation(const std::string& location);

}  // namespace vortalis::server
