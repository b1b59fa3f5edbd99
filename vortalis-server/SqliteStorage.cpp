/*
 * Keeps accounts, items, progress, matches, rankings, friends and lobby chat in one SQLite file
 * behind IStorage, and guards master names with byte locks in a second file beside it.
 * openSqliteStorage prepares the connection, brings the schema to its latest step under the write
 * lock and hands the connection to SqliteStorage, which owns it from then on. The storage methods
 * run short-lived Statement objects; writes that belong together share a BEGIN IMMEDIATE
 * transaction, and single writes commit by themselves. A master's lock and a take-over of its held
 * results use the same byte, so a take-over is refused while a master holds the name.
 */
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "GameRole.h"
#include "ServerLog.h"
#include "Storage.h"

namespace vortalis::server {

namespace {

// The schema, versioned by SQLite's user_version; a later version adds its steps after these.
const char* const SCHEMA[] = {
    R"(CREATE TABLE accounts (
         uid INTEGER PRIMARY KEY AUTOINCREMENT,
         login TEXT NOT NULL UNIQUE,
         email TEXT UNIQUE,
         service TEXT NOT NULL,
         service_key TEXT UNIQUE,
         password_hash TEXT NOT NULL DEFAULT '',
         created INTEGER NOT NULL DEFAULT (strftime('%s','now')));
       CREATE TABLE items (
         uid INTEGER NOT NULL REFERENCES accounts(uid),
         item_uid TEXT NOT NULL,
         type_id TEXT NOT NULL,
         amount REAL NOT NULL,
         PRIMARY KEY (uid, item_uid));
       CREATE TABLE player_state (
         uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
         state TEXT NOT NULL);
       CREATE TABLE matches (
         id INTEGER PRIMARY KEY AUTOINCREMENT,
         room INTEGER NOT NULL,
         host INTEGER NOT NULL,
         guest INTEGER NOT NULL,
         winner INTEGER NOT NULL,
         forfeited INTEGER NOT NULL,
         reason TEXT NOT NULL,
         turns INTEGER NOT NULL,
         ended INTEGER NOT NULL DEFAULT (strftime('%s','now')));
       CREATE INDEX matches_host ON matches(host);
       CREATE INDEX matches_guest ON matches(guest);)",
    R"(CREATE TABLE progress (
         uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
         record TEXT NOT NULL);)",
    R"(CREATE TABLE friends (
         uid INTEGER NOT NULL REFERENCES accounts(uid),
         friend INTEGER NOT NULL REFERENCES accounts(uid),
         notify INTEGER NOT NULL DEFAULT 0,
         PRIMARY KEY (uid, friend));
       CREATE TABLE friend_requests (
         sender INTEGER NOT NULL REFERENCES accounts(uid),
         receiver INTEGER NOT NULL REFERENCES accounts(uid),
         PRIMARY KEY (sender, receiver));
       CREATE TABLE ignores (
         uid INTEGER NOT NULL REFERENCES accounts(uid),
         other INTEGER NOT NULL REFERENCES accounts(uid),
         PRIMARY KEY (uid, other));
       CREATE TABLE chat_settings (
         uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
         requestable INTEGER NOT NULL);
       CREATE TABLE lobby_lines (
         lobby INTEGER NOT NULL,
         position INTEGER NOT NULL,
         uid INTEGER NOT NULL,
         username TEXT NOT NULL,
         message TEXT NOT NULL,
         sent INTEGER NOT NULL DEFAULT (strftime('%s','now')),
         PRIMARY KEY (lobby, position));)",
    R"(CREATE TABLE standings (
         season INTEGER NOT NULL,
         uid INTEGER NOT NULL REFERENCES accounts(uid),
         rating INTEGER NOT NULL,
         wins INTEGER NOT NULL,
         losses INTEGER NOT NULL,
         reached INTEGER NOT NULL,
         PRIMARY KEY (season, uid));
       CREATE INDEX standings_order ON standings(season, rating DESC, reached, uid);)",
    R"(CREATE TABLE service_links (
         service_key TEXT PRIMARY KEY,
         uid INTEGER NOT NULL REFERENCES accounts(uid));
       CREATE INDEX service_links_uid ON service_links(uid);
       CREATE TABLE external_friend_claims (
         uid INTEGER NOT NULL REFERENCES accounts(uid),
         service_key TEXT NOT NULL,
         PRIMARY KEY (uid, service_key));)",
    R"(CREATE TABLE service_scores (
         board TEXT NOT NULL,
         uid INTEGER NOT NULL REFERENCES accounts(uid),
         score INTEGER NOT NULL,
         reached INTEGER NOT NULL,
         PRIMARY KEY (board, uid));
       CREATE INDEX service_scores_order ON service_scores(board, score DESC, reached, uid);)",
    R"(CREATE TABLE held_results (
         id INTEGER PRIMARY KEY AUTOINCREMENT,
         holder TEXT NOT NULL,
         game_server TEXT NOT NULL,
         remote_room INTEGER NOT NULL,
         battle_type INTEGER NOT NULL,
         result TEXT NOT NULL,
         UNIQUE (holder, game_server, remote_room));)",
    // Each held take has an identity of its own, and the match settled from it is stored under
    // it. A take held before then gets one now; the latest stored match like it (a restart
    // found it so before) is taken for the one settled from it, so it is not granted again.
    R"(ALTER TABLE held_results ADD COLUMN take TEXT NOT NULL DEFAULT '';
       UPDATE held_results SET take = lower(hex(randomblob(16)));
       CREATE UNIQUE INDEX held_results_take ON held_results(take);
       ALTER TABLE matches ADD COLUMN take TEXT;
       CREATE UNIQUE INDEX matches_take ON matches(take);
       WITH held AS (
         SELECT id, take, CASE WHEN json_valid(result) THEN result ELSE '{}' END AS r FROM held_results),
       claimed AS (
         SELECT held.id, held.take, (SELECT MAX(m.id) FROM matches m
           WHERE m.room = json_extract(r, '$.room') AND m.host = json_extract(r, '$.players[0]')
             AND m.guest = json_extract(r, '$.players[1]') AND m.winner = json_extract(r, '$.winner')
             AND m.forfeited = json_extract(r, '$.forfeited') AND m.turns = json_extract(r, '$.turns')
             AND m.reason = json_extract(r, '$.reason')) AS match
         FROM held)
       UPDATE matches SET take = (SELECT claimed.take FROM claimed WHERE claimed.match = matches.id ORDER BY claimed.id LIMIT 1)
       WHERE id IN (SELECT match FROM claimed);)",
};

// One prepared statement, finalised when it leaves scope. Parameters are bound from 1 but columns
// are read from 0. A text that does not compile leaves the pointer null, and step then reports
// SQLITE_ERROR, so callers find a failed prepare where they look for a failed step.
class Statement {
public:
    // The -1 reads the text up to its terminator. Only the first statement of a text is compiled,
    // so scripts of several go through sqlite3_exec instead.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr); }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return _statement != nullptr; }
    Statement& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string may be bound.
        sqlite3_bind_text(_statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // For nullable UNIQUE columns: SQLite lets any number of rows hold NULL there, while a second
    // empty text would break the constraint.
    Statement& bindOrNull(int index, const std::string& text) {
        if (text.empty()) sqlite3_bind_null(_statement, index);
        else bind(index, text);
        return *this;
    }
    // The number overloads take exactly double or std::int64_t. A 32-bit integer converts equally
    // well to both, which the compiler rejects as ambiguous, hence the casts where ids are bound.
    Statement& bind(int index, double value) {
        sqlite3_bind_double(_statement, index, value);
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(_statement, index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return _statement ? sqlite3_step(_statement) : SQLITE_ERROR; }
    // A NULL column reads as an empty string, so an account without an e-mail gets an empty one.
    // The text is copied because SQLite's pointer is good only until the next step or the
    // finalising.
    std::string text(int column) const {
        const auto* value = sqlite3_column_text(_statement, column);
        return value ? reinterpret_cast<const char*>(value) : "";
    }
    // NULL reads as 0.
    std::int64_t integer(int column) const { return sqlite3_column_int64(_statement, column); }
    double real(int column) const { return sqlite3_column_double(_statement, column); }

private:
    sqlite3_stmt* _statement = nullptr;
};

// Describes a one-byte lock at the name's offset, for both setting and querying. The braces zero
// the rest, and l_pid must be 0 for the F_OFD commands.
struct flock nameByte(const std::string& name, short type) {
    struct flock byte {};
    byte.l_type = type;
    byte.l_whence = SEEK_SET;
    // The byte need not exist: locks may lie past the end of a file, so nothing is ever written
    // here and the lock file can stay empty.
    byte.l_start = static_cast<off_t>(masterNameByte(name));
    byte.l_len = 1;
    return byte;
}

// A lock of the name's byte, `type` F_WRLCK for a live master, F_RDLCK for a take-over of its
// results. It belongs to its own open of the file, so it excludes every other open (this
// process's too), and the system lets it go when the descriptor closes, with the process if
// nothing else. -1 when another holds a lock that excludes it (`error` empty) or the file fails
// (`error` says why). A master's lock waits out take-overs for at most `takeoverWaitSeconds`
// (not when it is not positive); a live master's lock is refused at once.
int lockNameByte(const std::string& path, const std::string& name, short type, double takeoverWaitSeconds, std::string& error) {
    error.clear();
    // Open for reading and writing because a read lock needs the one and a write lock the other.
    // O_CLOEXEC keeps a program started by this process from inheriting the descriptor, which
    // would keep the lock alive after it is closed here.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = "the lock file " + path + " cannot be opened: " + std::strerror(errno);
        return -1;
    }
    // Counted on the steady clock, so a change of the system time neither shortens nor stretches
    // the wait.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(takeoverWaitSeconds));
    while (true) {
        struct flock byte = nameByte(name, type);
        // F_OFD_SETLK returns at once instead of waiting; the waiting is done by this loop, which
        // can tell a take-over from a live master. On success the caller owns the descriptor, and
        // with it the lock.
        if (::fcntl(descriptor, F_OFD_SETLK, &byte) == 0) return descriptor;
        // These two codes mean that another lock is in the way. Anything else is a failure of the
        // file or the system and is told in `error`.
        if (errno != EAGAIN && errno != EACCES) {
            error = "the lock of the master name " + name + " cannot be taken in " + path + ": " + std::strerror(errno);
            break;
        }
        // F_OFD_GETLK overwrites this copy with a lock that stands in the way, or sets its type to
        // F_UNLCK when there is none. Leaving the loop below keeps `error` empty, which tells the
        // caller that the name is taken rather than that the file failed.
        struct flock holder = nameByte(name, type);
        if (takeoverWaitSeconds <= 0 || ::fcntl(descriptor, F_OFD_GETLK, &holder) != 0 || holder.l_type == F_WRLCK ||
            std::chrono::steady_clock::now() >= until)
            break;
        // A take-over's read lock (or none any more): it ends with its transaction.
        if (holder.l_type == F_RDLCK) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(descriptor);
    return -1;
}

// A master's lock of its name. The lock lives on the file it was taken in: one removed or
// replaced under it (by hand, by a restore) holds nothing for those that open the new one,
// which `check` finds and mends.
class SqliteNameLock : public MasterNameLock {
public:
    // Takes over an open descriptor that already holds the write lock.
    SqliteNameLock(std::string path, std::string name, int descriptor)
        : _path(std::move(path)), _name(std::move(name)), _descriptor(descriptor) {}
    // Closing the descriptor is what frees the name; it is -1 after a failed retake.
    ~SqliteNameLock() override {
        if (_descriptor >= 0) ::close(_descriptor);
    }
    SqliteNameLock(const SqliteNameLock&) = delete;
    SqliteNameLock& operator=(const SqliteNameLock&) = delete;

    // Compares device and inode of the locked file with those of the file now at the path. Equal
    // means the lock still counts. If the path is missing or names another file, the lock is taken
    // anew there, with O_CREAT making the file if need be: Retaken when that works, Lost when it
    // does not. After Lost a later call tries again.
    Check check(std::string& error) override {
        error.clear();
        struct stat locked {}, named {};
        if (_descriptor >= 0 && ::fstat(_descriptor, &locked) == 0 && ::stat(_path.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
            return Check::Held;
        // Let go first: the old file's byte proves nothing to anyone any more.
        if (_descriptor >= 0) ::close(_descriptor);
        std::string why;
        // No waiting here: even a take-over's read lock makes this attempt fail. `why` stays empty
        // when another holder is the cause, so Lost with an empty error means that the name is
        // taken.
        _descriptor = lockNameByte(_path, _name, F_WRLCK, 0, why);
        if (!why.empty()) error = "taking it again failed: " + why;
        return _descriptor >= 0 ? Check::Retaken : Check::Lost;
    }

private:
    const std::string _path;
    const std::string _name;
    int _descriptor;
};

// The storage on one connection. A void method logs a failed write and carries on, while those
// with a result also report it to the caller. Reads do not log: a failed one looks like finding no
// row.
class SqliteStorage : public IStorage {
public:
    // Takes ownership of a connection that openSqliteStorage has already set up; the methods rely
    // on the schema and on foreign keys being on.
    explicit SqliteStorage(sqlite3* db) : _db(db) {}
    // Statements are locals of the methods, so none is still open here; sqlite3_close would refuse
    // with one left.
    ~SqliteStorage() override { sqlite3_close(_db); }

    // The account and its first items are stored together or not at all. A login, e-mail or
    // service key already in use breaks a UNIQUE constraint and gives nullopt, as other failed
    // writes do.
    std::optional<std::uint32_t> createAccount(const NewAccount& account) override {
        if (!exec("BEGIN IMMEDIATE")) return std::nullopt;
        Statement insert(_db, "INSERT INTO accounts (login, email, service, service_key, password_hash) VALUES (?, ?, ?, ?, ?)");
        // An account signed up by e-mail has no service key and the other way round; as NULL the
        // absent one does not clash with other accounts that lack it too.
        insert.bind(1, account.login).bindOrNull(2, account.email).bind(3, account.service).bindOrNull(4, account.serviceKey)
            .bind(5, account.passwordHash);
        if (insert.step() != SQLITE_DONE) {
            exec("ROLLBACK");
            return std::nullopt;
        }
        // uid is an INTEGER PRIMARY KEY and so the rowid itself. It must be read before the items
        // go in, as each of those inserts changes the last rowid.
        const auto uid = static_cast<std::uint32_t>(sqlite3_last_insert_rowid(_db));
        for (const auto& [itemUid, item] : account.items) {
            Statement add(_db, "INSERT INTO items (uid, item_uid, type_id, amount) VALUES (?, ?, ?, ?)");
            add.bind(1, static_cast<std::int64_t>(uid)).bind(2, itemUid).bind(3, item.first).bind(4, item.second);
            if (add.step() != SQLITE_DONE) {
                exec("ROLLBACK");
                return std::nullopt;
            }
        }
        if (!exec("COMMIT")) return std::nullopt;
        return uid;
    }

    // The comparison is exact, letter case included, since the column keeps SQLite's default
    // collation.
    std::optional<Account> accountByEmail(const std::string& email) override {
        return account("SELECT uid, login, email, service, password_hash FROM accounts WHERE email = ?", email);
    }
    // Finds the account by the key it was created with or by one linked to it later. ?1 stands in
    // both places, so one bind serves them.
    std::optional<Account> accountByServiceKey(const std::string& key) override {
        return account("SELECT uid, login, email, service, password_hash FROM accounts WHERE service_key = ?1 "
                       "OR uid = (SELECT uid FROM service_links WHERE service_key = ?1)",
                       key);
    }
    std::optional<Account> accountByUid(std::uint32_t uid) override {
        // The uid goes in as text; the column's INTEGER affinity makes SQLite turn it back into a
        // number before comparing, so "42" finds uid 42.
        return account("SELECT uid, login, email, service, password_hash FROM accounts WHERE uid = ?", std::to_string(uid));
    }
    bool loginTaken(const std::string& login) override {
        return account("SELECT uid, login, email, service, password_hash FROM accounts WHERE login = ?", login).has_value();
    }
    bool emailTaken(const std::string& email) override { return accountByEmail(email).has_value(); }
    // Adds an e-mail and password to an account that has no e-mail yet. An e-mail used by any
    // account gives false before the write is tried.
    bool linkEmail(std::uint32_t uid, const std::string& email, const std::string& passwordHash) override {
        if (emailTaken(email)) return false;
        Statement update(_db, "UPDATE accounts SET email = ?, password_hash = ? WHERE uid = ? AND email IS NULL");
        update.bind(1, email).bind(2, passwordHash).bind(3, static_cast<std::int64_t>(uid));
        const int status = update.step();
        check(status, "link an e-mail");
        // The update also ends in SQLITE_DONE when it matches nothing, so the change count
        // decides: 0 means that the uid is unknown or already has an e-mail.
        return status == SQLITE_DONE && sqlite3_changes(_db) == 1;
    }
    // The lookup is needed besides the primary key of service_links, which knows nothing of the
    // keys that accounts were created with.
    bool linkService(std::uint32_t uid, const std::string& serviceKey) override {
        if (accountByServiceKey(serviceKey)) return false;
        Statement insert(_db, "INSERT INTO service_links (service_key, uid) VALUES (?, ?)");
        insert.bind(1, serviceKey).bind(2, static_cast<std::int64_t>(uid));
        const int status = insert.step();
        check(status, "link a service");
        return status == SQLITE_DONE;
    }
    // The key in the account's own row and the linked ones. UNION ALL keeps duplicates, but
    // linkService refuses a key that already belongs to an account.
    std::vector<std::string> serviceKeysOf(std::uint32_t uid) override {
        std::vector<std::string> keys;
        Statement select(_db, "SELECT service_key FROM accounts WHERE uid = ?1 AND service_key IS NOT NULL "
                              "UNION ALL SELECT service_key FROM service_links WHERE uid = ?1");
        select.bind(1, static_cast<std::int64_t>(uid));
        while (select.step() == SQLITE_ROW) keys.push_back(select.text(0));
        return keys;
    }
    // Claiming the same key twice changes nothing. OR IGNORE does not cover foreign keys, so an
    // unknown uid still fails and is logged.
    void claimExternalFriend(std::uint32_t uid, const std::string& serviceKey) override {
        Statement insert(_db, "INSERT OR IGNORE INTO external_friend_claims (uid, service_key) VALUES (?, ?)");
        insert.bind(1, static_cast<std::int64_t>(uid)).bind(2, serviceKey);
        check(insert.step(), "store an outside friend");
    }
    bool claimsExternalFriend(std::uint32_t uid, const std::string& serviceKey) override {
        Statement select(_db, "SELECT 1 FROM external_friend_claims WHERE uid = ? AND service_key = ?");
        select.bind(1, static_cast<std::int64_t>(uid)).bind(2, serviceKey);
        return select.step() == SQLITE_ROW;
    }

    // Keyed by the item's uid. An account without items and a failed read both give an empty map.
    std::map<std::string, StoredItem> items(std::uint32_t uid) override {
        std::map<std::string, StoredItem> result;
        Statement select(_db, "SELECT item_uid, type_id, amount FROM items WHERE uid = ?");
        select.bind(1, static_cast<std::int64_t>(uid));
        while (select.step() == SQLITE_ROW) result[select.text(0)] = {select.text(1), select.real(2)};
        return result;
    }
    // Sets the amount, it does not add to it: with 5 stored, an item given with amount 3 leaves 3.
    void setItem(std::uint32_t uid, const std::string& itemUid, const StoredItem& item) override {
        Statement upsert(_db, "INSERT INTO items (uid, item_uid, type_id, amount) VALUES (?, ?, ?, ?) "
                              "ON CONFLICT (uid, item_uid) DO UPDATE SET type_id = excluded.type_id, amount = excluded.amount");
        upsert.bind(1, static_cast<std::int64_t>(uid)).bind(2, itemUid).bind(3, item.typeId).bind(4, item.amount);
        check(upsert.step(), "store an item");
    }

    // nullopt means that no state was stored yet, which differs from a stored empty text.
    std::optional<std::string> playerState(std::uint32_t uid) override {
        Statement select(_db, "SELECT state FROM player_state WHERE uid = ?");
        select.bind(1, static_cast<std::int64_t>(uid));
        if (select.step() != SQLITE_ROW) return std::nullopt;
        return select.text(0);
    }
    void setPlayerState(std::uint32_t uid, const std::string& json) override {
        Statement upsert(_db, "INSERT INTO player_state (uid, state) VALUES (?, ?) "
                              "ON CONFLICT (uid) DO UPDATE SET state = excluded.state");
        upsert.bind(1, static_cast<std::int64_t>(uid)).bind(2, json);
        check(upsert.step(), "store a player state");
    }

    std::optional<std::string> progress(std::uint32_t uid) override {
        Statement select(_db, "SELECT record FROM progress WHERE uid = ?");
        select.bind(1, static_cast<std::int64_t>(uid));
        if (select.step() != SQLITE_ROW) return std::nullopt;
        return select.text(0);
    }
    // The record, the items and the standing, if one is given, go in together; false means that
    // the grant was not stored.
    bool setProgress(std::uint32_t uid, const std::string& json, const std::map<std::string, StoredItem>& items,
                     std::int32_t season, const std::optional<RankingRow>& standing) override {
        if (!exec("BEGIN IMMEDIATE")) return false;
        // grant runs first, as an argument, and its statements are finalised before finish commits
        // or rolls back.
        return finish(grant(ProgressGrant{uid, json, items, standing}, season), "store a progression grant");
    }
    // One page of the ranking. The uid as last key leaves no ties, so pages of an unchanged table
    // neither overlap nor skip a row. standingPlace counts by the same order; the two must change
    // together, and with the standings_order index.
    std::vector<RankingRow> standings(std::int32_t season, std::int64_t offset, std::int64_t count) override {
        Statement select(_db, "SELECT s.uid, a.login, s.rating, s.wins, s.losses FROM standings s JOIN accounts a ON a.uid = s.uid "
                              "WHERE s.season = ? ORDER BY s.rating DESC, s.reached, s.uid LIMIT ? OFFSET ?");
        // LIMIT stands before OFFSET in the text, so count is bound before offset, against the
        // order of the arguments.
        select.bind(1, static_cast<std::int64_t>(season)).bind(2, count).bind(3, offset);
        return rankingRows(select);
    }
    // Counts the rows ahead, so places start at 0. With ratings 1300, 1200 (reached 4) and 1200
    // (reached 9), the last has two rows ahead and gets 2. An account without a standing this
    // season gives nullopt.
    std::optional<std::int64_t> standingPlace(std::int32_t season, std::uint32_t uid) override {
        Statement select(_db, "SELECT (SELECT COUNT(*) FROM standings o WHERE o.season = s.season AND (o.rating > s.rating "
                              "OR (o.rating = s.rating AND (o.reached < s.reached OR (o.reached = s.reached AND o.uid < s.uid))))) "
                              "FROM standings s WHERE s.season = ? AND s.uid = ?");
        select.bind(1, static_cast<std::int64_t>(season)).bind(2, static_cast<std::int64_t>(uid));
        if (select.step() != SQLITE_ROW) return std::nullopt;
        return select.integer(0);
    }
    // The standings of chosen accounts, in ranking order. A uid without a standing is left out,
    // and one given twice comes back twice.
    std::vector<RankingRow> standingsOf(std::int32_t season, const std::vector<std::uint32_t>& uids) override {
        std::vector<RankingRow> rows;
        for (const std::uint32_t uid : uids) {
            Statement select(_db, "SELECT s.uid, a.login, s.rating, s.wins, s.losses, s.reached FROM standings s "
                                  "JOIN accounts a ON a.uid = s.uid WHERE s.season = ? AND s.uid = ?");
            select.bind(1, static_cast<std::int64_t>(season)).bind(2, static_cast<std::int64_t>(uid));
            auto found = rankingRows(select);
            rows.insert(rows.end(), found.begin(), found.end());
        }
        std::vector<std::pair<std::int64_t, RankingRow>> placed;
        // std::move is only a cast, and the row is moved inside emplace_back, after both arguments
        // are evaluated, so row.uid is still good for the lookup. The place is kept beside the row
        // because a RankingRow gets neither place nor `reached`.
        for (auto& row : rows) placed.emplace_back(standingPlace(season, row.uid).value_or(0), std::move(row));
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        rows.clear();
        for (auto& [place, row] : placed) rows.push_back(std::move(row));
        return rows;
    }

    // With 500 stored, 450 or another 500 changes nothing, and the 500 keeps its earlier
    // `reached`; 600 replaces the score and gets the next `reached`. The return value tells that
    // the statement ran, not that the score improved, so an ignored lower score gives true as
    // well.
    bool setServiceScore(const std::string& board, std::uint32_t uid, std::int64_t score) override {
        // The best score stays; "reached" orders equal scores by who got there first.
        Statement upsert(_db, "INSERT INTO service_scores (board, uid, score, reached) VALUES "
                              "(?1, ?2, ?3, (SELECT COALESCE(MAX(reached), 0) + 1 FROM service_scores)) "
                              "ON CONFLICT (board, uid) DO UPDATE SET reached = excluded.reached, score = excluded.score "
                              "WHERE excluded.score > score");
        upsert.bind(1, board).bind(2, static_cast<std::int64_t>(uid)).bind(3, score);
        const int status = upsert.step();
        check(status, "store a game-service score");
        return status == SQLITE_DONE;
    }
    // nullopt when the account has no score on this board.
    std::optional<std::int64_t> serviceScore(const std::string& board, std::uint32_t uid) override {
        Statement select(_db, "SELECT score FROM service_scores WHERE board = ? AND uid = ?");
        select.bind(1, board).bind(2, static_cast<std::int64_t>(uid));
        if (select.step() != SQLITE_ROW) return std::nullopt;
        return select.integer(0);
    }
    // Best first. Equal scores go by `reached`, then uid, the order that the service_scores_order
    // index is built for.
    std::vector<ScoreRow> serviceScores(const std::string& board, std::int64_t offset, std::int64_t count) override {
        Statement select(_db, "SELECT s.uid, a.login, s.score FROM service_scores s JOIN accounts a ON a.uid = s.uid "
                              "WHERE s.board = ? ORDER BY s.score DESC, s.reached, s.uid LIMIT ? OFFSET ?");
        select.bind(1, board).bind(2, count).bind(3, offset);
        std::vector<ScoreRow> rows;
        while (select.step() == SQLITE_ROW)
            rows.push_back({static_cast<std::uint32_t>(select.integer(0)), select.text(1), select.integer(2)});
        return rows;
    }

    // Stores a match, its grants and the release of its held take in one transaction, so a take
    // cannot be paid out without being marked as settled. A second call with the same take returns
    // Already and grants nothing.
    Settled settleMatch(const MatchResult& result, const std::string& take, std::int32_t season,
                        const std::vector<ProgressGrant>& grants) override {
        if (!exec("BEGIN IMMEDIATE")) return Settled::Failed;
        // The take's uniqueness answers whether it settled before, under the write lock.
        Statement insert(_db, "INSERT INTO matches (room, host, guest, winner, forfeited, reason, turns, take) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (take) DO NOTHING");
        // A match without a take is stored with NULL, which does not conflict under the unique
        // index, so it is inserted each time.
        insert.bind(1, static_cast<std::int64_t>(result.roomId)).bind(2, static_cast<std::int64_t>(result.players[0]))
            .bind(3, static_cast<std::int64_t>(result.players[1])).bind(4, static_cast<std::int64_t>(result.winner))
            .bind(5, static_cast<std::int64_t>(result.forfeited)).bind(6, result.reason)
            .bind(7, static_cast<std::int64_t>(result.turns)).bindOrNull(8, take);
        bool stored = insert.step() == SQLITE_DONE;
        // DO NOTHING ends in SQLITE_DONE as well, so a take already settled shows only as zero
        // changed rows. This must be read before the grants, whose writes reset the count.
        if (stored && sqlite3_changes(_db) == 0) {
            exec("ROLLBACK");
            return Settled::Already;
        }
        // After a first failure the remaining grants are skipped, and finish rolls back those
        // already written.
        for (const ProgressGrant& each : grants) stored = stored && grant(each, season);
        // In the same transaction, so a crash leaves either the held take or the settled match.
        // Deleting no row counts as success, since the take need not be held in this database.
        if (stored && !take.empty()) {
            Statement release(_db, "DELETE FROM held_results WHERE take = ?");
            release.bind(1, take);
            stored = release.step() == SQLITE_DONE;
        }
        return finish(stored, "store a decided match") ? Settled::Stored : Settled::Failed;
    }
    // Matches the account played on either side, oldest first, as ids grow with each insert.
    std::vector<MatchResult> matchesOf(std::uint32_t uid) override {
        std::vector<MatchResult> results;
        Statement select(_db, "SELECT room, host, guest, winner, forfeited, reason, turns FROM matches "
                              "WHERE host = ?1 OR guest = ?1 ORDER BY id");
        select.bind(1, static_cast<std::int64_t>(uid));
        while (select.step() == SQLITE_ROW) {
            MatchResult result;
            result.roomId = static_cast<std::uint64_t>(select.integer(0));
            result.players = {static_cast<std::uint32_t>(select.integer(1)), static_cast<std::uint32_t>(select.integer(2))};
            result.winner = static_cast<std::uint32_t>(select.integer(3));
            result.forfeited = static_cast<std::uint32_t>(select.integer(4));
            result.reason = select.text(5);
            result.turns = static_cast<std::int32_t>(select.integer(6));
            results.push_back(result);
        }
        return results;
    }
    // Lets a caller ask before settling; settleMatch still decides by itself under the write lock.
    // A match stored without a take has NULL there, which equals no text.
    bool takeSettled(const std::string& take) override {
        Statement select(_db, "SELECT 1 FROM matches WHERE take = ?");
        select.bind(1, take);
        return select.step() == SQLITE_ROW;
    }

    // A holder keeps one result per game server and room. OR REPLACE deletes a row that has the
    // same three, or the same take, and inserts anew, so the result gets a new id and moves to the
    // end of heldResults.
    void holdResult(const HeldResult& held) override {
        Statement insert(_db, "INSERT OR REPLACE INTO held_results (holder, game_server, remote_room, battle_type, result, take) "
                              "VALUES (?, ?, ?, ?, ?, ?)");
        // Rooms are unsigned 64-bit and SQLite's integers signed; the casts here and in
        // heldResults keep the bits, so large room numbers come back unchanged.
        insert.bind(1, held.holder).bind(2, held.gameServer).bind(3, static_cast<std::int64_t>(held.remoteRoom))
            .bind(4, static_cast<std::int64_t>(held.battleType)).bind(5, held.result).bind(6, held.take);
        check(insert.step(), "hold a match result");
    }
    // Goes by holder, game server and room rather than by take. Releasing what is not held is no
    // error.
    void releaseResult(const std::string& holder, const std::string& gameServer, std::uint64_t remoteRoom) override {
        Statement remove(_db, "DELETE FROM held_results WHERE holder = ? AND game_server = ? AND remote_room = ?");
        remove.bind(1, holder).bind(2, gameServer).bind(3, static_cast<std::int64_t>(remoteRoom));
        check(remove.step(), "release a held match result");
    }
    // Oldest first, by id.
    std::vector<HeldResult> heldResults(const std::string& holder) override {
        std::vector<HeldResult> held;
        Statement select(_db, "SELECT game_server, remote_room, battle_type, result, take FROM held_results WHERE holder = ? ORDER BY id");
        select.bind(1, holder);
        while (select.step() == SQLITE_ROW)
            held.push_back({holder, select.text(0), static_cast<std::uint64_t>(select.integer(1)),
                            static_cast<std::int32_t>(select.integer(2)), select.text(3), select.text(4)});
        return held;
    }
    // Counts the results held under other names; a name that holds none has no entry.
    std::map<std::string, std::int64_t> heldElsewhere(const std::string& holder) override {
        std::map<std::string, std::int64_t> counts;
        Statement select(_db, "SELECT holder, count(*) FROM held_results WHERE holder <> ? GROUP BY holder");
        select.bind(1, holder);
        while (select.step() == SQLITE_ROW) counts[select.text(0)] = select.integer(1);
        return counts;
    }

    // The file beside the database whose bytes are the master names' locks.
    std::string masterLockFile(std::string& error) const {
        // The name is null or empty for an in-memory or temporary database, which has nothing to
        // put a lock file beside. A database at /srv/v.sqlite gives /srv/v.sqlite-masters.
        const char* file = sqlite3_db_filename(_db, "main");
        if (file && *file) return std::string(file) + "-masters";
        error = "a database without a file holds no master name";
        return {};
    }
    // Null with an empty `error` means that another holds the name, be it a live master or a
    // take-over that outlasted the wait. Null with a text means that the lock file failed or there
    // is none.
    std::unique_ptr<MasterNameLock> lockMasterName(const std::string& name, double takeoverWaitSeconds, std::string& error) override {
        const std::string path = masterLockFile(error);
        if (path.empty()) return nullptr;
        const int descriptor = lockNameByte(path, name, F_WRLCK, takeoverWaitSeconds, error);
        if (descriptor < 0) return nullptr;
        // The lock object owns the descriptor from here, so the name stays taken for as long as
        // the caller keeps the object.
        return std::make_unique<SqliteNameLock>(path, name, descriptor);
    }
    // Moves the held results of a master that is gone to `holder`. nullopt is a failure, a default
    // Takeover means that the name is locked by another, and otherwise the counts tell how many
    // rows moved and how many stayed.
    std::optional<Takeover> takeOverHeldResults(const std::string& gone, const std::string& holder) override {
        // A read lock: it excludes a live master, and a master starting under `gone` meanwhile
        // tells it from one and waits for the commit.
        std::string error;
        const std::string path = masterLockFile(error);
        const int descriptor = path.empty() ? -1 : lockNameByte(path, gone, F_RDLCK, 0, error);
        if (descriptor < 0) {
            if (!error.empty()) ServerLog::error("storage cannot take over held match results: " + error);
            return error.empty() ? std::optional<Takeover>(Takeover{}) : std::nullopt;
        }
        // Declared before the transaction, so it is destroyed on return, after the commit or
        // rollback. A master waiting for the name thus starts only once the moved rows are
        // settled.
        const SqliteNameLock held(path, gone, descriptor);
        if (!exec("BEGIN IMMEDIATE")) return std::nullopt;
        Takeover takeover{true, 0, 0};
        bool done = false;
        {
            // A row stays where `holder` already has one for the same game server and room, as
            // moving it would break the UNIQUE constraint and fail the whole update. If `gone`
            // holds rooms 7 and 8 and `holder` has 7, room 8 moves: moved is 1 and left is 1.
            Statement move(_db, "UPDATE held_results AS h SET holder = ?2 WHERE h.holder = ?1 AND NOT EXISTS "
                                "(SELECT 1 FROM held_results o WHERE o.holder = ?2 AND o.game_server = h.game_server "
                                "AND o.remote_room = h.remote_room)");
            move.bind(1, gone).bind(2, holder);
            if (move.step() == SQLITE_DONE) {
                // Read right after the update, since sqlite3_changes tells only of the latest
                // write.
                takeover.moved = sqlite3_changes(_db);
                Statement left(_db, "SELECT count(*) FROM held_results WHERE holder = ?");
                left.bind(1, gone);
                // The count is read from its single row without stepping to the end, so the
                // statement is still open. The enclosing block finalises it before COMMIT or
                // ROLLBACK.
                done = left.step() == SQLITE_ROW;
                if (done) takeover.left = left.integer(0);
            }
        }
        if (!done) ServerLog::error(std::string("storage cannot take over held match results: ") + sqlite3_errmsg(_db));
        if (!done || !exec("COMMIT")) {
            exec("ROLLBACK");
            return std::nullopt;
        }
        return takeover;
    }

    std::vector<FriendLink> friendsOf(std::uint32_t uid) override {
        std::vector<FriendLink> links;
        Statement select(_db, "SELECT friend, notify FROM friends WHERE uid = ? ORDER BY friend");
        select.bind(1, static_cast<std::int64_t>(uid));
        while (select.step() == SQLITE_ROW) links.push_back({static_cast<std::uint32_t>(select.integer(0)), select.integer(1) != 0});
        return links;
    }
    // One direction is enough, because addFriendship and removeFriendship write and delete both
    // rows together.
    bool areFriends(std::uint32_t a, std::uint32_t b) override {
        Statement select(_db, "SELECT 1 FROM friends WHERE uid = ? AND friend = ?");
        select.bind(1, static_cast<std::int64_t>(a)).bind(2, static_cast<std::int64_t>(b));
        return select.step() == SQLITE_ROW;
    }
    // False for an account with itself, for a pair already stored and when a write fails. Requests
    // between the two are deleted in either direction, so none stays pending once they are
    // friends.
    bool addFriendship(std::uint32_t a, std::uint32_t b) override {
        if (a == b || areFriends(a, b) || !exec("BEGIN IMMEDIATE")) return false;
        bool stored = true;
        // Accounts 3 and 8 give the rows (3, 8) and (8, 3). Each row has its own notify flag, so
        // one side can follow the other without being followed back.
        for (const auto& [one, other] : {std::pair{a, b}, std::pair{b, a}}) {
            Statement insert(_db, "INSERT INTO friends (uid, friend) VALUES (?, ?)");
            insert.bind(1, static_cast<std::int64_t>(one)).bind(2, static_cast<std::int64_t>(other));
            stored = stored && insert.step() == SQLITE_DONE;
        }
        Statement requests(_db, "DELETE FROM friend_requests WHERE (sender = ?1 AND receiver = ?2) OR (sender = ?2 AND receiver = ?1)");
        requests.bind(1, static_cast<std::int64_t>(a)).bind(2, static_cast<std::int64_t>(b));
        stored = stored && requests.step() == SQLITE_DONE;
        if (!stored) {
            check(SQLITE_ERROR, "store a friendship");
            exec("ROLLBACK");
            return false;
        }
        return exec("COMMIT");
    }
    void removeFriendship(std::uint32_t a, std::uint32_t b) override {
        Statement remove(_db, "DELETE FROM friends WHERE (uid = ?1 AND friend = ?2) OR (uid = ?2 AND friend = ?1)");
        remove.bind(1, static_cast<std::int64_t>(a)).bind(2, static_cast<std::int64_t>(b));
        check(remove.step(), "remove a friendship");
    }
    // Changes only the row of `uid`, not the friend's. If the two are not friends nothing matches,
    // and that is not logged.
    void setFriendNotify(std::uint32_t uid, std::uint32_t friendUid, bool notify) override {
        Statement update(_db, "UPDATE friends SET notify = ? WHERE uid = ? AND friend = ?");
        update.bind(1, static_cast<std::int64_t>(notify)).bind(2, static_cast<std::int64_t>(uid))
            .bind(3, static_cast<std::int64_t>(friendUid));
        check(update.step(), "store a follow");
    }
    // A repeated request is ignored and keeps its first row, and with it its place in
    // pendingRequestsTo.
    void addFriendRequest(std::uint32_t from, std::uint32_t to) override {
        Statement insert(_db, "INSERT OR IGNORE INTO friend_requests (sender, receiver) VALUES (?, ?)");
        insert.bind(1, static_cast<std::int64_t>(from)).bind(2, static_cast<std::int64_t>(to));
        check(insert.step(), "store a friend request");
    }
    // Asks one direction only: a request from `to` to `from` does not count.
    bool hasFriendRequest(std::uint32_t from, std::uint32_t to) override {
        Statement select(_db, "SELECT 1 FROM friend_requests WHERE sender = ? AND receiver = ?");
        select.bind(1, static_cast<std::int64_t>(from)).bind(2, static_cast<std::int64_t>(to));
        return select.step() == SQLITE_ROW;
    }
    // Oldest first: the table has an ordinary rowid besides its primary key, and new rows get the
    // highest one.
    std::vector<std::uint32_t> pendingRequestsTo(std::uint32_t uid) override {
        std::vector<std::uint32_t> senders;
        Statement select(_db, "SELECT sender FROM friend_requests WHERE receiver = ? ORDER BY rowid");
        select.bind(1, static_cast<std::int64_t>(uid));
        while (select.step() == SQLITE_ROW) senders.push_back(static_cast<std::uint32_t>(select.integer(0)));
        return senders;
    }
    std::vector<std::uint32_t> ignoresOf(std::uint32_t uid) override {
        std::vector<std::uint32_t> others;
        Statement select(_db, "SELECT other FROM ignores WHERE uid = ? ORDER BY other");
        select.bind(1, static_cast<std::int64_t>(uid));
        while (select.step() == SQLITE_ROW) others.push_back(static_cast<std::uint32_t>(select.integer(0)));
        return others;
    }
    // Both texts take uid and other in the same order, so the binds below fit either. Repeating a
    // call changes nothing.
    void setIgnore(std::uint32_t uid, std::uint32_t other, bool ignore) override {
        Statement change(_db, ignore ? "INSERT OR IGNORE INTO ignores (uid, other) VALUES (?, ?)"
                                     : "DELETE FROM ignores WHERE uid = ? AND other = ?");
        change.bind(1, static_cast<std::int64_t>(uid)).bind(2, static_cast<std::int64_t>(other));
        check(change.step(), "store an ignore");
    }
    // An account that never chose is requestable; false comes only from a stored 0.
    bool requestable(std::uint32_t uid) override {
        Statement select(_db, "SELECT requestable FROM chat_settings WHERE uid = ?");
        select.bind(1, static_cast<std::int64_t>(uid));
        return select.step() != SQLITE_ROW || select.integer(0) != 0;
    }
    void setRequestable(std::uint32_t uid, bool requestable) override {
        Statement upsert(_db, "INSERT INTO chat_settings (uid, requestable) VALUES (?, ?) "
                              "ON CONFLICT (uid) DO UPDATE SET requestable = excluded.requestable");
        upsert.bind(1, static_cast<std::int64_t>(uid)).bind(2, static_cast<std::int64_t>(requestable));
        check(upsert.step(), "store the requestable flag");
    }
    std::int64_t appendLobbyLine(std::int32_t lobby, std::uint32_t uid, const std::string& username,
                                 const std::string& message) override {
        // One statement, so the position is taken under the write lock: a second connection
        // to the file appending at the same moment gets the next one, not the same.
        Statement insert(_db, "INSERT INTO lobby_lines (lobby, position, uid, username, message) "
                              "SELECT ?1, COALESCE(MAX(position), 0) + 1, ?2, ?3, ?4 FROM lobby_lines WHERE lobby = ?1 "
                              "RETURNING position");
        // MAX without GROUP BY gives one row even for an empty lobby, so its first line gets
        // position 1, and a lobby whose last line is 3 gets 4. Positions are therefore above 0,
        // and 0 is free to report a failure.
        insert.bind(1, static_cast<std::int64_t>(lobby)).bind(2, static_cast<std::int64_t>(uid)).bind(3, username).bind(4, message);
        const int status = insert.step();
        if (status != SQLITE_ROW) {
            check(status, "store a lobby line");
            return 0;
        }
        const std::int64_t position = insert.integer(0);
        // RETURNING hands out its row before the statement has ended. This step runs it to the
        // end, so the line is committed by the time the position is returned.
        insert.step();
        return position;
    }
    // 0 for an empty lobby; given to lobbyLines as `after`, the result asks for just the lines
    // still to come.
    std::int64_t lobbyPosition(std::int32_t lobby) override {
        Statement select(_db, "SELECT COALESCE(MAX(position), 0) FROM lobby_lines WHERE lobby = ?");
        select.bind(1, static_cast<std::int64_t>(lobby));
        return select.step() == SQLITE_ROW ? select.integer(0) : 0;
    }
    std::vector<LobbyLine> lobbyLines(std::int32_t lobby, std::int64_t after, std::int64_t count) override {
        std::vector<LobbyLine> lines;
        Statement select(_db, "SELECT position, uid, username, message FROM lobby_lines WHERE lobby = ? AND position > ? "
                              "ORDER BY position LIMIT ?");
        select.bind(1, static_cast<std::int64_t>(lobby)).bind(2, after).bind(3, count);
        while (select.step() == SQLITE_ROW)
            lines.push_back({select.integer(0), static_cast<std::uint32_t>(select.integer(1)), select.text(2), select.text(3)});
        return lines;
    }

private:
    // One account's grant, inside a transaction begun by the caller.
    bool grant(const ProgressGrant& given, std::int32_t season) {
        // Without a standing the ranking is left as it is, and only the record and the items are
        // written.
        if (given.standing) {
            // "reached" orders equal ratings: whoever got there first stays ahead, so it moves
            // only when the rating does.
            Statement upsert(_db, "INSERT INTO standings (season, uid, rating, wins, losses, reached) VALUES "
                                  "(?1, ?2, ?3, ?4, ?5, (SELECT COALESCE(MAX(reached), 0) + 1 FROM standings)) "
                                  "ON CONFLICT (season, uid) DO UPDATE SET wins = excluded.wins, losses = excluded.losses, "
                                  "reached = CASE WHEN rating = excluded.rating THEN reached ELSE excluded.reached END, "
                                  "rating = excluded.rating");
            // In the update an unqualified column is the stored value, even though rating is set
            // in the same statement. With 1500 stored at reached 7 and 12 the highest in the
            // table, another 1500 keeps 7, while 1520 gets 13.
            upsert.bind(1, static_cast<std::int64_t>(season)).bind(2, static_cast<std::int64_t>(given.uid))
                .bind(3, given.standing->rating).bind(4, given.standing->wins).bind(5, given.standing->losses);
            if (upsert.step() != SQLITE_DONE) return false;
        }
        Statement upsert(_db, "INSERT INTO progress (uid, record) VALUES (?, ?) "
                              "ON CONFLICT (uid) DO UPDATE SET record = excluded.record");
        upsert.bind(1, static_cast<std::int64_t>(given.uid)).bind(2, given.record);
        if (upsert.step() != SQLITE_DONE) return false;
        // Only the listed items are written, each with its new total; others of the account stay
        // as they are.
        for (const auto& [itemUid, item] : given.items) {
            Statement change(_db, "INSERT INTO items (uid, item_uid, type_id, amount) VALUES (?, ?, ?, ?) "
                                  "ON CONFLICT (uid, item_uid) DO UPDATE SET type_id = excluded.type_id, amount = excluded.amount");
            change.bind(1, static_cast<std::int64_t>(given.uid)).bind(2, itemUid).bind(3, item.typeId).bind(4, item.amount);
            // Returning false leaves the transaction open with part of the writes in it; the
            // caller must pass the result to finish, which rolls them back.
            if (change.step() != SQLITE_DONE) return false;
        }
        return true;
    }
    // Commits a transaction whose writes all went in, else rolls it back and logs why.
    bool finish(bool stored, const char* what) {
        if (!stored) {
            // Any status but SQLITE_DONE makes check log. It runs before the rollback, which
            // replaces the connection's last message.
            check(SQLITE_ERROR, what);
            exec("ROLLBACK");
            return false;
        }
        return exec("COMMIT");
    }

    // Reads columns by position, so a select passed in must begin with uid, login, rating, wins
    // and losses, in that order.
    static std::vector<RankingRow> rankingRows(Statement& select) {
        std::vector<RankingRow> rows;
        while (select.step() == SQLITE_ROW)
            rows.push_back({static_cast<std::uint32_t>(select.integer(0)), select.text(1), select.integer(2), select.integer(3),
                            select.integer(4)});
        return rows;
    }

    // Looks up one account by a single text parameter, which a query may use more than once as ?1.
    // The select must name uid, login, email, service and password_hash in that order. The columns
    // searched are unique, so the first row is the only one.
    std::optional<Account> account(const char* sql, const std::string& key) {
        Statement select(_db, sql);
        select.bind(1, key);
        if (select.step() != SQLITE_ROW) return std::nullopt;
        Account found;
        found.uid = static_cast<std::uint32_t>(select.integer(0));
        found.login = select.text(1);
        found.email = select.text(2);
        found.service = select.text(3);
        found.passwordHash = select.text(4);
        return found;
    }
    // For fixed texts without parameters or rows, here the transaction commands. A failure is
    // logged at once, so callers only need the result.
    bool exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        ServerLog::error(std::string("storage: ") + (message ? message : "failed") + " in " + sql);
        sqlite3_free(message);
        return false;
    }
    // Meant for writes that end in SQLITE_DONE; a read's SQLITE_ROW would be logged as a failure.
    void check(int status, const char* what) {
        if (status != SQLITE_DONE) ServerLog::error(std::string("storage cannot ") + what + ": " + sqlite3_errmsg(_db));
    }

    sqlite3* _db;
};

// Makes a folder and the parents it lacks, one at a time, as mkdir makes only the last part.
// "/a/b" makes "/a", then "/a/b"; starting at 1 skips the leading slash.
bool makeFolders(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        // A part that exists already is passed over and keeps its mode; new ones are open to their
        // owner alone.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

std::int64_t masterNameKey(const std::string& name) {
    // FNV-1a: fixed by its definition, unlike std::hash, so every build agrees on it.
    std::uint64_t key = 0xcbf29ce484222325ULL;
    // The bytes are taken as unsigned, so names beyond ASCII give the same key whether or not the
    // platform's char is signed. The product wraps modulo 2^64, as the hash requires.
    for (const unsigned char c : name) key = (key ^ c) * 0x100000001b3ULL;
    return static_cast<std::int64_t>(key);
}

// Halves the key to get a file offset, which must not be negative. The shift is done unsigned to
// bring in a 0 at the top: a key of -1 becomes 9223372036854775807, the largest offset. Processes
// sharing a lock file must compute this alike, or they would lock different bytes for one name.
std::int64_t masterNameByte(const std::string& name) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(masterNameKey(name)) >> 1);
}

// A relative XDG_DATA_HOME is passed over in favour of HOME. With HOME at /srv/game the result is
// /srv/game/.local/share/vortalis-server/vortalis.sqlite, its folders made on the way. An empty
// result comes with the reason in `error`.
std::string defaultDatabasePath(std::string& error) {
    std::string folder;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') folder = data;
    else if (const char* home = std::getenv("HOME"); home && *home) folder = std::string(home) + "/.local/share";
    else {
        error = "neither XDG_DATA_HOME nor HOME is set";
        return {};
    }
    folder += "/vortalis-server";
    if (!makeFolders(folder)) {
        error = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return {};
    }
    return folder + "/vortalis.sqlite";
}

// Order matters here: the long wait is set first, then the journal mode and the connection's
// settings, then the schema in one transaction, and last the shorter wait for daily use. Null
// means failure, with the connection closed and the reason in `error`.
std::unique_ptr<IStorage> openSqliteStorage(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    // SQLITE_OPEN_FULLMUTEX has SQLite guard the connection with a mutex, so calls on it from
    // several threads run one after another.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        error = "cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open usually still hands out a connection, which has to be closed; closing null
        // does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Unlike SqliteStorage's exec this puts the failure into `error` for the caller instead of
    // logging it.
    auto run = [&](const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = "database " + path + ": " + (message ? message : "failed");
        sqlite3_free(message);
        return false;
    };
    // Processes started together on a new file wait for each other's set-up, which on a loaded
    // machine takes longer than a call is allowed to wait later.
    constexpr int SETUP_WAIT_MS = 30000;
    sqlite3_busy_timeout(db, SETUP_WAIT_MS);
    // Write-ahead log, synced at every commit: a write that returned survives a crash or kill.
    // Switching to it can find the file busy without waiting (another process is switching it
    // or setting up its log), so that is tried again for as long as the set-up may wait.
    const auto setupStart = std::chrono::steady_clock::now();
    while (!run("PRAGMA journal_mode = WAL")) {
        // The low byte is the primary code, so extended forms count too: SQLITE_BUSY_RECOVERY is
        // 261, and 261 & 0xff is 5, SQLITE_BUSY. Other errors will not pass by waiting and end the
        // set-up.
        const bool busy = (sqlite3_errcode(db) & 0xff) == SQLITE_BUSY || (sqlite3_errcode(db) & 0xff) == SQLITE_LOCKED;
        if (!busy || std::chrono::steady_clock::now() - setupStart > std::chrono::milliseconds(SETUP_WAIT_MS)) {
            sqlite3_close(db);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Both belong to the connection, not the file, so each open sets them again. SQLite ignores a
    // change of foreign_keys inside a transaction, so this has to come before BEGIN.
    if (!run("PRAGMA synchronous = FULL") || !run("PRAGMA foreign_keys = ON")) {
        sqlite3_close(db);
        return nullptr;
    }
    // The version is read and the schema brought up to date under the write lock: processes
    // opening a new shared file at once would otherwise each set it up.
    auto fail = [&] {
        run("ROLLBACK");
        sqlite3_close(db);
        return nullptr;
    };
    if (!run("BEGIN IMMEDIATE")) return fail();
    int version = 0;
    {
        // A new database has version 0. The block finalises the statement before the migrations
        // run.
        Statement select(db, "PRAGMA user_version");
        if (select.step() == SQLITE_ROW) version = static_cast<int>(select.integer(0));
    }
    const int latest = static_cast<int>(std::size(SCHEMA));
    // A file written by a newer schema is refused rather than used with tables this code does not
    // know.
    if (version > latest) {
        error = "database " + path + " has schema version " + std::to_string(version) + ", newer than this server's " +
                std::to_string(latest);
        return fail();
    }
    // The version counts the steps already applied and so is the index of the next one: a file at
    // 6 runs SCHEMA[6] and SCHEMA[7] and ends at 8, a new one runs them all. An entry must keep
    // its place and text, since files past it do not run it again.
    for (int step = version; step < latest; ++step) {
        const std::string migrate = std::string(SCHEMA[step]) + "; PRAGMA user_version = " + std::to_string(step + 1) + ";";
        if (!run(migrate.c_str())) return fail();
    }
    if (!run("COMMIT")) return fail();
    // From here a call waits at most about two seconds for another connection's lock before it
    // fails.
    sqlite3_busy_timeout(db, 2000);
    // The storage owns the connection from here and closes it when destroyed.
    return std::make_unique<SqliteStorage>(db);
}

}  // namespace vortalis::server
