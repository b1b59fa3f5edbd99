#include <sqlite3.h>
#include <sys/stat.h>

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
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr); }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return _statement != nullptr; }
    Statement& bind(int index, const std::string& text) {
        sqlite3_bind_text(_statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindOrNull(int index, const std::string& text) {
        if (text.empty()) sqlite3_bind_null(_statement, index);
        else bind(index, text);
        return *this;
    }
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
    std::string text(int column) const {
        const auto* value = sqlite3_column_text(_statement, column);
        return value ? reinterpret_cast<const char*>(value) : "";
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(_statement, column); }
    double real(int column) const { return sqlite3_column_double(_statement, column); }

private:
    sqlite3_stmt* _statement = nullptr;
};

class SqliteStorage : public IStorage {
public:
    explicit SqliteStorage(sqlite3* db) : _db(db) {}
    ~SqliteStorage() override { sqlite3_close(_db); }

    std::optional<std::uint32_t> createAccount(const NewAccount& account) override {
        if (!exec("BEGIN IMMEDIATE")) return std::nullopt;
        Statement insert(_db, "INSERT INTO accounts (login, email, service, service_key, password_hash) VALUES (?, ?, ?, ?, ?)");
        insert.bind(1, account.login).bindOrNull(2, account.email).bind(3, account.service).bindOrNull(4, account.serviceKey)
            .bind(5, account.passwordHash);
        if (insert.step() != SQLITE_DONE) {
            exec("ROLLBACK");
            return std::nullopt;
        }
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

    std::optional<Account> accountByEmail(const std::string& email) override {
        return account("SELECT uid, login, email, service, password_hash FROM accounts WHERE email = ?", email);
    }
    std::optional<Account> accountByServiceKey(const std::string& key) override {
        return account("SELECT uid, login, email, service, password_hash FROM accounts WHERE service_key = ?", key);
    }
    std::optional<Account> accountByUid(std::uint32_t uid) override {
        return account("SELECT uid, login, email, service, password_hash FROM accounts WHERE uid = ?", std::to_string(uid));
    }
    bool loginTaken(const std::string& login) override {
        return account("SELECT uid, login, email, service, password_hash FROM accounts WHERE login = ?", login).has_value();
    }
    bool emailTaken(const std::string& email) override { return accountByEmail(email).has_value(); }

    std::map<std::string, StoredItem> items(std::uint32_t uid) override {
        std::map<std::string, StoredItem> result;
        Statement select(_db, "SELECT item_uid, type_id, amount FROM items WHERE uid = ?");
        select.bind(1, static_cast<std::int64_t>(uid));
        while (select.step() == SQLITE_ROW) result[select.text(0)] = {select.text(1), select.real(2)};
        return result;
    }
    void setItem(std::uint32_t uid, const std::string& itemUid, const StoredItem& item) override {
        Statement upsert(_db, "INSERT INTO items (uid, item_uid, type_id, amount) VALUES (?, ?, ?, ?) "
                              "ON CONFLICT (uid, item_uid) DO UPDATE SET type_id = excluded.type_id, amount = excluded.amount");
        upsert.bind(1, static_cast<std::int64_t>(uid)).bind(2, itemUid).bind(3, item.typeId).bind(4, item.amount);
        check(upsert.step(), "store an item");
    }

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
    bool setProgress(std::uint32_t uid, const std::string& json, const std::map<std::string, StoredItem>& items) override {
        if (!exec("BEGIN IMMEDIATE")) return false;
        Statement upsert(_db, "INSERT INTO progress (uid, record) VALUES (?, ?) "
                              "ON CONFLICT (uid) DO UPDATE SET record = excluded.record");
        upsert.bind(1, static_cast<std::int64_t>(uid)).bind(2, json);
        bool stored = upsert.step() == SQLITE_DONE;
        for (const auto& [itemUid, item] : items) {
            if (!stored) break;
            Statement change(_db, "INSERT INTO items (uid, item_uid, type_id, amount) VALUES (?, ?, ?, ?) "
                                  "ON CONFLICT (uid, item_uid) DO UPDATE SET type_id = excluded.type_id, amount = excluded.amount");
            change.bind(1, static_cast<std::int64_t>(uid)).bind(2, itemUid).bind(3, item.typeId).bind(4, item.amount);
            stored = change.step() == SQLITE_DONE;
        }
        if (!stored) {
            check(SQLITE_ERROR, "store a progression grant");
            exec("ROLLBACK");
            return false;
        }
        return exec("COMMIT");
    }

    void recordMatch(const MatchResult& result) override {
        Statement insert(_db, "INSERT INTO matches (room, host, guest, winner, forfeited, reason, turns) VALUES (?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, static_cast<std::int64_t>(result.roomId)).bind(2, static_cast<std::int64_t>(result.players[0]))
            .bind(3, static_cast<std::int64_t>(result.players[1])).bind(4, static_cast<std::int64_t>(result.winner))
            .bind(5, static_cast<std::int64_t>(result.forfeited)).bind(6, result.reason)
            .bind(7, static_cast<std::int64_t>(result.turns));
        check(insert.step(), "store a match result");
    }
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

private:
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
    bool exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        ServerLog::error(std::string("storage: ") + (message ? message : "failed") + " in " + sql);
        sqlite3_free(message);
        return false;
    }
    void check(int status, const char* what) {
        if (status != SQLITE_DONE) ServerLog::error(std::string("storage cannot ") + what + ": " + sqlite3_errmsg(_db));
    }

    sqlite3* _db;
};

bool makeFolders(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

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

std::unique_ptr<IStorage> openSqliteStorage(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        error = "cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    auto run = [&](const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = "database " + path + ": " + (message ? message : "failed");
        sqlite3_free(message);
        return false;
    };
    sqlite3_busy_timeout(db, 2000);
    // Write-ahead log, synced at every commit: a write that returned survives a crash or kill.
    if (!run("PRAGMA journal_mode = WAL") || !run("PRAGMA synchronous = FULL") || !run("PRAGMA foreign_keys = ON")) {
        sqlite3_close(db);
        return nullptr;
    }
    int version = 0;
    {
        Statement select(db, "PRAGMA user_version");
        if (select.step() == SQLITE_ROW) version = static_cast<int>(select.integer(0));
    }
    const int latest = static_cast<int>(std::size(SCHEMA));
    if (version > latest) {
        error = "database " + path + " has schema version " + std::to_string(version) + ", newer than this server's " +
                std::to_string(latest);
        sqlite3_close(db);
        return nullptr;
    }
    for (int step = version; step < latest; ++step) {
        const std::string migrate = std::string("BEGIN; ") + SCHEMA[step] + "; PRAGMA user_version = " + std::to_string(step + 1) + "; COMMIT;";
        if (!run(migrate.c_str())) {
            run("ROLLBACK");
            sqlite3_close(db);
            return nullptr;
        }
    }
    return std::make_unique<SqliteStorage>(db);
}

}  // namespace vortalis::server
