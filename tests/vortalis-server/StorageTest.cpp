// One suite for every storage back end: what the roles rely on must hold in the SQLite file and
// in PostgreSQL alike.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "GameRole.h"
#include "PostgresTestServer.h"
#include "TcpRelay.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "Storage.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

// A back end: where a fresh store lives, and how to make an opened store claim a schema newer
// than this program's.
struct Backend {
    const char* name;
    std::string (*fresh)(TempFolder& folder, std::string& skip);
    void (*claimNewerSchema)(const std::string& location);
    // Runs SQL on the store's database, as a program of an earlier schema would write it.
    void (*execute)(const std::string& location, const std::string& sql);
    // Takes a store of this program back to the schema before held takes had an identity.
    const char* schemaBeforeTakes;
    // Ends every master name's lock on the store's database while its holder lives, as a fault
    // would: PostgreSQL's lock connections end (a killed backend), SQLite's lock file goes.
    void (*loseNameLocks)(const std::string& location);
    // Keeps every write of held results waiting while the object lives, so that a take-over
    // stays underway between its taking the name's lock and its commit.
    std::shared_ptr<void> (*stallHeldResults)(const std::string& location);
    // Whether a take-over of the name's results holds the name's lock.
    bool (*takeoverUnderway)(const std::string& location, const std::string& name);
};

// Polls `done` until it holds, for as long as a loaded machine may take.
bool eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The advisory locks of the name on the URI's database, of `mode`; `waiting`: those asked for
// and not granted.
bool postgresNameLocked(const std::string& location, const std::string& name, const char* mode, bool waiting) {
    pqxx::connection db(location);
    pqxx::nontransaction n(db);
    const auto bits = static_cast<std::uint64_t>(masterNameKey(name));
    return n
        .exec_params("SELECT EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND objsubid = 1 "
                     "AND classid::BIGINT = $1 AND objid::BIGINT = $2 AND mode = $3 AND granted <> $4 "
                     "AND database = (SELECT oid FROM pg_database WHERE datname = current_database()))",
                     static_cast<std::int64_t>(bits >> 32), static_cast<std::int64_t>(bits & 0xffffffffu), std::string(mode), waiting)[0][0]
        .as<bool>();
}

// Ends on the server every connection's session that held a lock, and waits until none is left.
void awaitNoAdvisoryLocks(const std::string& location) {
    pqxx::connection db(location);
    pqxx::nontransaction n(db);
    // The backends end a moment after they are told.
    EXPECT_TRUE(eventually([&] {
        return n.exec("SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND "
                      "database = (SELECT oid FROM pg_database WHERE datname = current_database())")
            .empty();
    }));
}

// The test database over loopback TCP, through a relay that can break its connections as a
// network fault would.
test::TcpRelay& postgresRelay() {
    static test::TcpRelay relay(test::PostgresTestServer::shared().socketPath());
    return relay;
}
std::string postgresOverTcp(std::string& skip) {
    auto& server = test::PostgresTestServer::shared();
    skip = server.unavailable();
    if (!skip.empty()) return {};
    return "postgresql://vortalis@127.0.0.1:" + std::to_string(postgresRelay().port()) + "/" + server.createDatabase();
}

void postgresClaimNewerSchema(const std::string& location) {
    // libpq takes the URI as it is, scheme and all.
    pqxx::connection db(location);
    pqxx::work t(db);
    t.exec0("UPDATE schema_version SET version = 999");
    t.commit();
}
void postgresExecute(const std::string& location, const std::string& sql) {
    pqxx::connection db(location);
    pqxx::work t(db);
    t.exec0(sql);
    t.commit();
}
const char* const POSTGRES_SCHEMA_BEFORE_TAKES =
    "ALTER TABLE held_results DROP COLUMN take; ALTER TABLE matches DROP COLUMN take; UPDATE schema_version SET version = 7;";
std::shared_ptr<void> postgresStallHeldResults(const std::string& location) {
    struct Stall {
        pqxx::connection db;
        pqxx::work t{db};
        explicit Stall(const std::string& uri) : db(uri) { t.exec0("LOCK TABLE held_results IN EXCLUSIVE MODE"); }
    };
    return std::make_shared<Stall>(location);
}
bool postgresTakeoverUnderway(const std::string& location, const std::string& name) {
    return postgresNameLocked(location, name, "ShareLock", false);
}

const Backend BACKENDS[] = {
    {"sqlite", [](TempFolder& folder, std::string&) { return (folder.path() / "store.sqlite").string(); },
     [](const std::string& location) {
         sqlite3* db = nullptr;
         sqlite3_open(location.c_str(), &db);
         sqlite3_exec(db, "PRAGMA user_version = 999", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     },
     [](const std::string& location, const std::string& sql) {
         sqlite3* db = nullptr;
         sqlite3_open(location.c_str(), &db);
         char* message = nullptr;
         EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
         sqlite3_free(message);
         sqlite3_close(db);
     },
     "DROP INDEX held_results_take; DROP INDEX matches_take; ALTER TABLE held_results DROP COLUMN take; "
     "ALTER TABLE matches DROP COLUMN take; PRAGMA user_version = 7;",
     [](const std::string& location) { std::filesystem::remove(location + "-masters"); },
     [](const std::string& location) -> std::shared_ptr<void> {
         sqlite3* db = nullptr;
         sqlite3_open(location.c_str(), &db);
         EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         return std::shared_ptr<sqlite3>(db, [](sqlite3* held) {
             sqlite3_exec(held, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(held);
         });
     },
     [](const std::string& location, const std::string& name) {
         const int descriptor = ::open((location + "-masters").c_str(), O_RDWR | O_CLOEXEC);
         if (descriptor < 0) return false;
         struct flock byte {};
         byte.l_type = F_WRLCK;
         byte.l_whence = SEEK_SET;
         byte.l_start = static_cast<off_t>(masterNameByte(name));
         byte.l_len = 1;
         const bool read = ::fcntl(descriptor, F_OFD_GETLK, &byte) == 0 && byte.l_type == F_RDLCK;
         ::close(descriptor);
         return read;
     }},
    {"postgresql",
     [](TempFolder&, std::string& skip) {
         auto& server = test::PostgresTestServer::shared();
         skip = server.unavailable();
         return skip.empty() ? server.freshDatabase() : std::string();
     },
     postgresClaimNewerSchema, postgresExecute, POSTGRES_SCHEMA_BEFORE_TAKES,
     [](const std::string& location) {
         pqxx::connection db(location);
         pqxx::nontransaction n(db);
         n.exec("SELECT pg_terminate_backend(pid) FROM pg_locks WHERE locktype = 'advisory' AND pid <> pg_backend_pid() "
                 "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())");
         awaitNoAdvisoryLocks(location);
     },
     postgresStallHeldResults, postgresTakeoverUnderway},
    // The same database over TCP, as a deployment reaches it; its locks go with a network fault
    // that resets every connection on the client's side.
    {"postgresql_tcp", [](TempFolder&, std::string& skip) { return postgresOverTcp(skip); }, postgresClaimNewerSchema,
     postgresExecute, POSTGRES_SCHEMA_BEFORE_TAKES,
     [](const std::string& location) {
         postgresRelay().cut();
         awaitNoAdvisoryLocks(location);
     },
     postgresStallHeldResults, postgresTakeoverUnderway},
};

void PrintTo(const Backend& backend, std::ostream* os) { *os << backend.name; }

class StorageTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ServerLog::setSink([this](LogLevel, std::string_view line) { logText += std::string(line) + "\n"; });
        std::string skip;
        location = GetParam().fresh(folder, skip);
        if (!skip.empty()) GTEST_SKIP() << "PostgreSQL cases skipped: " << skip;
        store = open();
        ASSERT_TRUE(store);
    }
    void TearDown() override { ServerLog::setSink(nullptr); }

    std::unique_ptr<IStorage> open() {
        std::string error;
        auto opened = openStorage(location, error);
        EXPECT_TRUE(opened) << error;
        return opened;
    }
    std::uint32_t account(const std::string& login, const std::string& email = "", const std::string& key = "") {
        NewAccount made;
        made.login = login;
        made.email = email;
        made.service = email.empty() ? "guest" : "email";
        made.serviceKey = key;
        made.passwordHash = "hash-of-" + login;
        const auto uid = store->createAccount(made);
        EXPECT_TRUE(uid) << login;
        return uid.value_or(0);
    }
    // A take-over of m1's held results by m3, on a store of its own, kept underway (holding m1's
    // lock) until `finish` lets it commit and gives what it did.
    struct Underway {
        std::unique_ptr<IStorage> taker;
        std::shared_ptr<void> stall;
        std::optional<Takeover> result;
        std::thread taking;
        std::optional<Takeover> finish() {
            stall.reset();
            taking.join();
            return result;
        }
    };
    std::unique_ptr<Underway> takeOverUnderway() {
        auto underway = std::make_unique<Underway>();
        underway->taker = open();
        if (!underway->taker) return nullptr;
        underway->stall = GetParam().stallHeldResults(location);
        underway->taking = std::thread([taking = underway.get()] { taking->result = taking->taker->takeOverHeldResults("m1", "m3"); });
        EXPECT_TRUE(eventually([&] { return GetParam().takeoverUnderway(location, "m1"); }));
        return underway;
    }
    static std::vector<std::uint32_t> uidsOf(const std::vector<RankingRow>& rows) {
        std::vector<std::uint32_t> uids;
        for (const auto& row : rows) uids.push_back(row.uid);
        return uids;
    }

    TempFolder folder;
    std::string location;
    std::unique_ptr<IStorage> store;
    std::string logText;
};

TEST_P(StorageTest, AccountsAreUniqueByLoginEmailAndServiceKey) {
    NewAccount first;
    first.login = "ada";
    first.email = "ada@example.org";
    first.service = "email";
    first.passwordHash = "scrypt$salt$hash";
    first.items = {{"gems", {"gems", 40}}, {"hero_fire_1", {"hero_fire", 1}}};
    const auto ada = store->createAccount(first);
    ASSERT_TRUE(ada);
    const std::uint32_t guest = account("guest-1", "", "key-1");

    struct Clash {
        const char* what;
        std::string login, email, key;
    };
    for (const Clash& clash : {Clash{"login", "ada", "other@example.org", ""}, Clash{"e-mail", "bea", "ada@example.org", ""},
                               Clash{"service key", "cy", "", "key-1"}}) {
        NewAccount again;
        again.login = clash.login;
        again.email = clash.email;
        again.service = "guest";
        again.serviceKey = clash.key;
        again.items = {{"gems", {"gems", 1}}};
        EXPECT_FALSE(store->createAccount(again)) << clash.what;
    }
    // Accounts without e-mail or key do not clash with each other.
    const std::uint32_t second = account("guest-2");
    const std::uint32_t third = account("guest-3");
    EXPECT_NE(second, third);

    const auto byEmail = store->accountByEmail("ada@example.org");
    ASSERT_TRUE(byEmail);
    EXPECT_EQ(byEmail->uid, *ada);
    EXPECT_EQ(byEmail->login, "ada");
    EXPECT_EQ(byEmail->service, "email");
    EXPECT_EQ(byEmail->passwordHash, "scrypt$salt$hash");
    EXPECT_EQ(store->accountByServiceKey("key-1")->uid, guest);
    EXPECT_EQ(store->accountByUid(guest)->email, "");
    EXPECT_FALSE(store->accountByUid(9999));
    EXPECT_TRUE(store->loginTaken("ada"));
    EXPECT_FALSE(store->loginTaken("Ada"));
    EXPECT_TRUE(store->emailTaken("ada@example.org"));
    // The refused accounts left no items behind.
    EXPECT_EQ(store->items(*ada).size(), 2u);
    EXPECT_EQ(store->items(*ada).at("hero_fire_1").typeId, "hero_fire");

    // Links: an e-mail once, a service key only when no account answers to it.
    EXPECT_FALSE(store->linkEmail(guest, "ada@example.org", "h")) << "taken by another account";
    EXPECT_TRUE(store->linkEmail(guest, "guest@example.org", "h2"));
    EXPECT_FALSE(store->linkEmail(guest, "again@example.org", "h3")) << "already has one";
    EXPECT_EQ(store->accountByEmail("guest@example.org")->passwordHash, "h2");
    EXPECT_TRUE(store->linkService(guest, "key-2"));
    EXPECT_FALSE(store->linkService(*ada, "key-2"));
    EXPECT_FALSE(store->linkService(*ada, "key-1"));
    EXPECT_EQ(store->accountByServiceKey("key-2")->uid, guest);
    EXPECT_EQ(store->serviceKeysOf(guest), (std::vector<std::string>{"key-1", "key-2"}));
    EXPECT_TRUE(store->serviceKeysOf(*ada).empty());

    store->claimExternalFriend(*ada, "key-2");
    store->claimExternalFriend(*ada, "key-2");
    EXPECT_TRUE(store->claimsExternalFriend(*ada, "key-2"));
    EXPECT_FALSE(store->claimsExternalFriend(guest, "key-2"));
}

TEST_P(StorageTest, ItemsStateAndProgressKeepExactlyWhatWasStored) {
    const std::uint32_t uid = account("ada");
    // Amounts come back bit for bit; texts with quotes and non-ASCII are data, not SQL.
    const double amounts[] = {0.1 + 0.2, 1e15 + 0.5, -3.25, 123456789.123456789};
    for (std::size_t i = 0; i < std::size(amounts); ++i)
        store->setItem(uid, "item_" + std::to_string(i), {"aura_fire_" + std::to_string(i), amounts[i]});
    store->setItem(uid, "item_0", {"aura_ice", 2});
    const auto items = store->items(uid);
    ASSERT_EQ(items.size(), std::size(amounts));
    EXPECT_EQ(items.at("item_0").typeId, "aura_ice");
    EXPECT_EQ(items.at("item_0").amount, 2);
    for (std::size_t i = 1; i < std::size(amounts); ++i) EXPECT_EQ(items.at("item_" + std::to_string(i)).amount, amounts[i]) << i;

    EXPECT_FALSE(store->playerState(uid));
    const std::string hostile = R"({"name":"O'Brien'); DROP TABLE accounts; --","city":"Zürich ✓"})";
    store->setPlayerState(uid, hostile);
    EXPECT_EQ(store->playerState(uid), hostile);
    store->setPlayerState(uid, "{}");
    EXPECT_EQ(store->playerState(uid), "{}");
    EXPECT_TRUE(store->accountByUid(uid));

    EXPECT_FALSE(store->progress(uid));
    RankingRow standing;
    standing.rating = 1025;
    standing.wins = 1;
    ASSERT_TRUE(store->setProgress(uid, R"({"xp":50})", {{"shards", {"shards", 10}}}, 3, standing));
    EXPECT_EQ(store->progress(uid), R"({"xp":50})");
    EXPECT_EQ(store->items(uid).at("shards").amount, 10);
    EXPECT_EQ(store->standingPlace(3, uid), 0);

    // A grant that cannot be stored whole stores nothing: no record, no items, no standing.
    EXPECT_FALSE(store->setProgress(4242, R"({"xp":1})", {{"shards", {"shards", 99}}}, 3, standing));
    EXPECT_FALSE(store->progress(4242));
    EXPECT_TRUE(store->items(4242).empty());
    EXPECT_FALSE(store->standingPlace(3, 4242));
    EXPECT_NE(logText.find("progression grant"), std::string::npos) << "a failed write is logged";
}

TEST_P(StorageTest, StandingsOrderByRatingThenWhoReachedItFirst) {
    const std::uint32_t a = account("a"), b = account("b"), c = account("c"), d = account("d");
    auto stand = [&](std::uint32_t uid, std::int64_t rating, std::int32_t season = 1) {
        RankingRow row;
        row.rating = rating;
        row.wins = rating / 100;
        row.losses = 1;
        ASSERT_TRUE(store->setProgress(uid, "{}", {}, season, row));
    };
    stand(b, 1100);
    stand(a, 1100);
    stand(c, 1200);
    stand(d, 900);
    stand(a, 1000, 2);  // another season: apart
    EXPECT_EQ(uidsOf(store->standings(1, 0, 10)), (std::vector<std::uint32_t>{c, b, a, d}));
    // Storing the same rating again (a new win count) keeps the place it was reached at.
    stand(b, 1100);
    EXPECT_EQ(uidsOf(store->standings(1, 0, 10)), (std::vector<std::uint32_t>{c, b, a, d}));
    // Leaving the rating and coming back reaches it anew, behind whoever already held it.
    stand(b, 1150);
    stand(b, 1100);
    EXPECT_EQ(uidsOf(store->standings(1, 0, 10)), (std::vector<std::uint32_t>{c, a, b, d}));

    EXPECT_EQ(uidsOf(store->standings(1, 1, 2)), (std::vector<std::uint32_t>{a, b}));
    EXPECT_TRUE(store->standings(1, 4, 10).empty());
    const auto top = store->standings(1, 0, 1);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].username, "c");
    EXPECT_EQ(top[0].rating, 1200);
    EXPECT_EQ(top[0].wins, 12);
    EXPECT_EQ(top[0].losses, 1);
    for (const auto& [uid, place] : {std::pair{c, 0}, std::pair{a, 1}, std::pair{b, 2}, std::pair{d, 3}})
        EXPECT_EQ(store->standingPlace(1, uid), place) << uid;
    EXPECT_EQ(store->standingPlace(2, a), 0);
    EXPECT_FALSE(store->standingPlace(2, b));
    EXPECT_EQ(uidsOf(store->standingsOf(1, {d, b, 777, c})), (std::vector<std::uint32_t>{c, b, d}));
    EXPECT_TRUE(store->standingsOf(1, {}).empty());
}

TEST_P(StorageTest, ServiceScoresKeepTheBestAndOrderTiesByWhoGotThereFirst) {
    const std::uint32_t a = account("a"), b = account("b"), c = account("c");
    EXPECT_FALSE(store->serviceScore("weekly", a));
    ASSERT_TRUE(store->setServiceScore("weekly", a, 500));
    ASSERT_TRUE(store->setServiceScore("weekly", b, 700));
    ASSERT_TRUE(store->setServiceScore("weekly", c, 700));
    ASSERT_TRUE(store->setServiceScore("weekly", b, 300));  // lower: changes nothing
    ASSERT_TRUE(store->setServiceScore("weekly", b, 700));  // equal: keeps b's first arrival
    ASSERT_TRUE(store->setServiceScore("other", c, 1));
    EXPECT_EQ(store->serviceScore("weekly", b), 700);
    auto order = [&](std::int64_t offset, std::int64_t count) {
        std::vector<std::string> names;
        for (const auto& row : store->serviceScores("weekly", offset, count)) names.push_back(row.username + ":" + std::to_string(row.score));
        return names;
    };
    EXPECT_EQ(order(0, 10), (std::vector<std::string>{"b:700", "c:700", "a:500"}));
    // Beating one's own best reaches the new score now: behind whoever got there first.
    ASSERT_TRUE(store->setServiceScore("weekly", a, 700));
    EXPECT_EQ(order(0, 10), (std::vector<std::string>{"b:700", "c:700", "a:700"}));
    EXPECT_EQ(order(1, 1), (std::vector<std::string>{"c:700"}));
    EXPECT_EQ(store->serviceScores("other", 0, 10).size(), 1u);
}

TEST_P(StorageTest, MatchesComeBackInTheOrderTheyEnded) {
    const std::uint32_t a = account("a"), b = account("b"), c = account("c");
    MatchResult first;
    first.roomId = 0xF000000000000001ull;  // the high bit survives the signed column
    first.players = {a, b};
    first.winner = a;
    first.reason = "replay";
    first.turns = 17;
    MatchResult second;
    second.roomId = 2;
    second.players = {c, a};
    second.winner = 0;
    second.forfeited = c;
    second.reason = "record refused: it's \"illegal\"";
    second.turns = 3;
    store->recordMatch(first);
    store->recordMatch(second);
    const auto ofA = store->matchesOf(a);
    ASSERT_EQ(ofA.size(), 2u);
    EXPECT_EQ(ofA[0].roomId, first.roomId);
    EXPECT_EQ(ofA[0].players, first.players);
    EXPECT_EQ(ofA[0].winner, a);
    EXPECT_EQ(ofA[0].forfeited, 0u);
    EXPECT_EQ(ofA[0].turns, 17);
    EXPECT_EQ(ofA[1].reason, second.reason);
    EXPECT_EQ(ofA[1].forfeited, c);
    EXPECT_EQ(store->matchesOf(b).size(), 1u);
    EXPECT_EQ(store->matchesOf(c).size(), 1u);
    EXPECT_TRUE(store->matchesOf(999).empty());
}

// A taken result held for its game server's word: each master sees its own, in the order held,
// across a reopen, until it releases them.
TEST_P(StorageTest, HeldResultsStayPerHolderInTheOrderHeldUntilReleased) {
    auto keyOf = [](const std::vector<HeldResult>& held) {
        std::vector<std::string> keys;
        for (const auto& one : held)
            keys.push_back(one.gameServer + "/" + std::to_string(one.remoteRoom) + "/" + std::to_string(one.battleType) + "/" + one.result +
                           "/" + one.take);
        return keys;
    };
    store->holdResult({"m1", "10.0.0.5:5230", 7, 1, R"({"winner":3})", "take-1"});
    store->holdResult({"m1", "10.0.0.6:5230", 7, 0, R"({"winner":4})", "take-2"});
    store->holdResult({"m2", "10.0.0.5:5230", 7, 2, R"({"winner":5})", "take-3"});
    // The high bit of a room id survives the signed column.
    store->holdResult({"m1", "10.0.0.5:5230", 0xF000000000000002ull, 2, "{}", "take-4"});
    // Held again: replaced, and last.
    store->holdResult({"m1", "10.0.0.5:5230", 7, 2, R"({"winner":"it's"})", "take-5"});
    const std::vector<std::string> m1{"10.0.0.6:5230/7/0/{\"winner\":4}/take-2", "10.0.0.5:5230/17293822569102704642/2/{}/take-4",
                                      "10.0.0.5:5230/7/2/{\"winner\":\"it's\"}/take-5"};
    EXPECT_EQ(keyOf(store->heldResults("m1")), m1);
    using Counts = std::map<std::string, std::int64_t>;
    EXPECT_EQ(store->heldElsewhere("m1"), (Counts{{"m2", 1}}));
    EXPECT_EQ(store->heldElsewhere("m3"), (Counts{{"m1", 3}, {"m2", 1}}));
    store.reset();
    store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(keyOf(store->heldResults("m1")), m1);
    store->releaseResult("m1", "10.0.0.5:5230", 7);
    store->releaseResult("m1", "10.0.0.5:5230", 8);
    store->releaseResult("m3", "10.0.0.6:5230", 7);
    EXPECT_EQ(keyOf(store->heldResults("m1")), (std::vector<std::string>{m1[0], m1[1]}));
    EXPECT_EQ(keyOf(store->heldResults("m2")), (std::vector<std::string>{"10.0.0.5:5230/7/2/{\"winner\":5}/take-3"}));
    EXPECT_TRUE(store->heldResults("m3").empty());
    EXPECT_EQ(store->heldElsewhere("m2"), (Counts{{"m1", 2}}));
    for (const auto& held : store->heldResults("m1")) EXPECT_EQ(held.holder, "m1");
}

// A master name's lock proves its master alive to every process on the database: it excludes
// every other lock of the name (another store's, and another of the same store) until its holder
// lets it go. Results move from a name to another only while that name's lock is free, with
// their identities and their order, except one of a room of a game server the taker holds too,
// which a later take-over moves once the taker's own is released.
TEST_P(StorageTest, AMasterNamesLockIsExclusiveAndOnlyAFreeNamesResultsAreTakenOver) {
    auto other = open();
    ASSERT_TRUE(other);
    std::string error;
    auto live = store->lockMasterName("m1", error);
    ASSERT_TRUE(live) << error;
    EXPECT_FALSE(other->lockMasterName("m1", error)) << "another store";
    EXPECT_EQ(error, "") << "held is no failure";
    EXPECT_FALSE(store->lockMasterName("m1", error)) << "another lock of the same store";
    EXPECT_TRUE(other->lockMasterName("m2", error)) << "another name: " << error;

    auto takesOf = [&](const std::string& holder) {
        std::vector<std::string> takes;
        for (const auto& held : other->heldResults(holder)) takes.push_back(held.take);
        return takes;
    };
    store->holdResult({"m1", "10.0.0.5:5230", 7, 1, R"({"winner":3})", "take-1"});
    store->holdResult({"m1", "10.0.0.6:5230", 8, 1, R"({"winner":4})", "take-2"});
    store->holdResult({"m3", "10.0.0.5:5230", 7, 1, R"({"winner":5})", "take-3"});
    const auto whileLive = other->takeOverHeldResults("m1", "m3");
    ASSERT_TRUE(whileLive);
    EXPECT_FALSE(whileLive->taken);
    EXPECT_EQ(takesOf("m1"), (std::vector<std::string>{"take-1", "take-2"})) << "a live name's results stay";

    live.reset();
    EXPECT_TRUE(other->lockMasterName("m1", error)) << "free once let go: " << error;
    const auto gone = other->takeOverHeldResults("m1", "m3");
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->taken);
    EXPECT_EQ(gone->moved, 1);
    EXPECT_EQ(gone->left, 1) << "m3 holds room 7 of 10.0.0.5:5230 itself";
    EXPECT_EQ(takesOf("m3"), (std::vector<std::string>{"take-2", "take-3"}));
    const auto moved = other->heldResults("m3");
    EXPECT_EQ(moved[0].holder, "m3");
    EXPECT_EQ(moved[0].gameServer, "10.0.0.6:5230");
    EXPECT_EQ(moved[0].remoteRoom, 8u);
    EXPECT_EQ(moved[0].result, R"({"winner":4})");
    other->releaseResult("m3", "10.0.0.5:5230", 7);
    const auto later = other->takeOverHeldResults("m1", "m3");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->moved, 1);
    EXPECT_EQ(later->left, 0);
    EXPECT_EQ(takesOf("m3"), (std::vector<std::string>{"take-1", "take-2"})) << "in the order first held";
    EXPECT_TRUE(takesOf("m1").empty());
}

// A master name's lock can go while its holder lives (its connection ended, its lock file
// removed): a check finds that, and takes it again when the name is free, or reports it lost
// while another holds it and takes it once that one lets go. A lock that stands stays held.
TEST_P(StorageTest, AMasterNamesLockThatWentIsFoundAndTakenAgain) {
    using Check = MasterNameLock::Check;
    auto other = open();
    ASSERT_TRUE(other);
    std::string error;
    auto live = store->lockMasterName("m1", error);
    ASSERT_TRUE(live) << error;
    EXPECT_EQ(live->check(error), Check::Held) << error;
    EXPECT_EQ(live->check(error), Check::Held) << "again: " << error;

    GetParam().loseNameLocks(location);
    auto second = other->lockMasterName("m1", error);
    ASSERT_TRUE(second) << "the name is free once its lock went: " << error;
    EXPECT_EQ(live->check(error), Check::Lost);
    EXPECT_EQ(error, "") << "held by another is no failure";
    EXPECT_EQ(live->check(error), Check::Lost) << "while the other holds it";
    second.reset();
    EXPECT_EQ(live->check(error), Check::Retaken) << error;
    EXPECT_EQ(live->check(error), Check::Held) << error;
    EXPECT_FALSE(other->lockMasterName("m1", error)) << "held again";

    GetParam().loseNameLocks(location);
    EXPECT_EQ(live->check(error), Check::Retaken) << "free at once: " << error;
    EXPECT_FALSE(other->lockMasterName("m1", error)) << "held again";
    EXPECT_EQ(error, "");
    live.reset();
    EXPECT_TRUE(other->lockMasterName("m1", error)) << "let go when destroyed: " << error;
}

// A take-over holds the gone name's lock for its one transaction: a master starting under that
// name meanwhile waits for its commit and starts, where a live master's lock refuses it at once
// (the exclusive-lock case above).
TEST_P(StorageTest, AMasterStartingDuringATakeOverOfItsNameWaitsItOut) {
    auto starter = open();
    ASSERT_TRUE(starter);
    store->holdResult({"m1", "10.0.0.5:5230", 7, 1, R"({"winner":3})", "take-1"});
    store->holdResult({"m1", "10.0.0.6:5230", 8, 1, R"({"winner":4})", "take-2"});
    auto underway = takeOverUnderway();
    ASSERT_TRUE(underway);
    std::unique_ptr<MasterNameLock> started;
    std::string error;
    std::atomic<bool> startDone{false};
    std::thread starting([&] {
        started = starter->lockMasterName("m1", error);
        startDone = true;
    });
    // The PostgreSQL start shows its wait; the SQLite one tries again in steps.
    if (std::string(GetParam().name).rfind("postgresql", 0) == 0) {
        EXPECT_TRUE(eventually([&] { return startDone || postgresNameLocked(location, "m1", "ExclusiveLock", true); }));
    }
    const auto takeover = underway->finish();
    starting.join();
    ASSERT_TRUE(takeover);
    EXPECT_TRUE(takeover->taken);
    EXPECT_EQ(takeover->moved, 2);
    EXPECT_TRUE(started) << "started once the take-over was done: " << error;
    EXPECT_EQ(error, "");
    EXPECT_FALSE(underway->taker->lockMasterName("m1", error)) << "the started master holds the name";
}

// The start's wait for a take-over is its master's to set: one longer than the usual few seconds
// outlasts a take-over that takes longer (a loaded database), and the start goes on once it is done.
TEST_P(StorageTest, AMasterStartWaitsForATakeOverAsLongAsItIsToldTo) {
    if (std::string(GetParam().name) == "sqlite")
        GTEST_SKIP() << "a take-over of the SQLite file gives up within its 2 s wait for the file, before the usual wait of a start";
    auto starter = open();
    ASSERT_TRUE(starter);
    store->holdResult({"m1", "10.0.0.5:5230", 7, 1, R"({"winner":3})", "take-1"});
    auto underway = takeOverUnderway();
    ASSERT_TRUE(underway);
    std::unique_ptr<MasterNameLock> started;
    std::string error;
    std::thread starting([&] { started = starter->lockMasterName("m1", 120, error); });
    // Past the usual wait, which would have refused the start by now.
    std::this_thread::sleep_for(std::chrono::duration<double>(DEFAULT_TAKEOVER_WAIT_SECONDS + 1));
    const auto takeover = underway->finish();
    starting.join();
    ASSERT_TRUE(takeover);
    EXPECT_TRUE(takeover->taken);
    EXPECT_TRUE(started) << "started once the take-over was done: " << error;
}

// A decided match is one write: the match under its take, its players' grants and the release
// of the take are all stored, or none of it is; and a take settles once.
TEST_P(StorageTest, ADecidedMatchIsStoredWithItsGrantsAndTheReleaseOfItsTakeOrNotAtAll) {
    const std::uint32_t a = account("a"), b = account("b");
    store->holdResult({"m1", "10.0.0.5:5230", 7, 2, "{}", "take-1"});
    store->holdResult({"m1", "10.0.0.5:5230", 8, 2, "{}", "take-2"});
    MatchResult match;
    match.roomId = 3;
    match.players = {a, b};
    match.winner = b;
    match.turns = 9;
    RankingRow rated;
    rated.rating = 1025;
    rated.wins = 1;
    const std::vector<ProgressGrant> grants{{b, R"({"xp":50})", {{"shards", {"shards", 10}}}, rated},
                                            {a, R"({"xp":20})", {{"shards", {"shards", 2}}}, std::nullopt}};
    ASSERT_EQ(store->settleMatch(match, "take-1", 4, grants), IStorage::Settled::Stored);
    auto heldTakes = [&] {
        std::vector<std::string> takes;
        for (const auto& held : store->heldResults("m1")) takes.push_back(held.take);
        return takes;
    };
    EXPECT_EQ(heldTakes(), (std::vector<std::string>{"take-2"}));
    EXPECT_TRUE(store->takeSettled("take-1"));
    EXPECT_FALSE(store->takeSettled("take-2"));
    ASSERT_EQ(store->matchesOf(a).size(), 1u);
    EXPECT_EQ(store->matchesOf(a)[0].winner, b);
    EXPECT_EQ(store->progress(b), R"({"xp":50})");
    EXPECT_EQ(store->items(a).at("shards").amount, 2);
    EXPECT_EQ(store->standingPlace(4, b), 0);
    EXPECT_FALSE(store->standingPlace(4, a));

    struct Case {
        const char* name;
        std::string take;
        std::vector<ProgressGrant> grants;
        IStorage::Settled answer;
        // Whether the store logs an error for it.
        bool failure;
    };
    const Case refused[] = {
        // The grant of an account that is not there cannot be stored.
        {"a grant that cannot be stored", "take-2",
         {{a, R"({"xp":99})", {{"shards", {"shards", 99}}}, std::nullopt}, {4242, "{}", {}, std::nullopt}},
         IStorage::Settled::Failed, true},
        // A second settle of a take (another master settled it first) is an answer, not a fault.
        {"a take settled before", "take-1", {{a, R"({"xp":99})", {{"shards", {"shards", 99}}}, std::nullopt}},
         IStorage::Settled::Already, false},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        MatchResult again = match;
        again.roomId = 4;
        logText.clear();
        EXPECT_EQ(store->settleMatch(again, c.take, 4, c.grants), c.answer);
        EXPECT_EQ(logText.find("storage") != std::string::npos, c.failure) << logText;
        EXPECT_EQ(store->matchesOf(a).size(), 1u) << "the match was stored";
        EXPECT_EQ(store->progress(a), R"({"xp":20})") << "a grant was stored";
        EXPECT_EQ(store->items(a).at("shards").amount, 2);
        EXPECT_EQ(heldTakes(), (std::vector<std::string>{"take-2"})) << "the take was released";
        EXPECT_FALSE(store->takeSettled("take-2"));
    }
    // A match of no take stores with nothing released.
    store->recordMatch(match);
    EXPECT_EQ(store->matchesOf(a).size(), 2u);
    EXPECT_EQ(heldTakes(), (std::vector<std::string>{"take-2"}));
}

// A store from before held takes had an identity: each take held then gets one of its own, and
// the latest stored match like it counts as settled from it (a restart before found it so), so
// that it is not granted again; one with no match like it, or whose text does not read, stays
// to be settled.
TEST_P(StorageTest, ATakeHeldBeforeTakesHadAnIdentityGetsOneAndKeepsTheMatchStoredLikeIt) {
    const std::uint32_t a = account("a"), b = account("b");
    MatchResult match;
    match.roomId = 1;
    match.players = {a, b};
    match.winner = b;
    match.reason = "replay";
    match.turns = 9;
    store->recordMatch(match);
    MatchResult other = match;
    other.roomId = 2;
    store->recordMatch(other);
    store.reset();
    GetParam().execute(location, GetParam().schemaBeforeTakes);
    auto held = [&](int remoteRoom, std::uint64_t room) {
        return "INSERT INTO held_results (holder, game_server, remote_room, battle_type, result) VALUES ('m1', 'gs', " +
               std::to_string(remoteRoom) + ", 1, '{\"room\":" + std::to_string(room) + ",\"players\":[" + std::to_string(a) + "," +
               std::to_string(b) + "],\"winner\":" + std::to_string(b) +
               ",\"forfeited\":0,\"reason\":\"replay\",\"turns\":9,\"heroes\":[\"\",\"\"]}');";
    };
    GetParam().execute(location, held(5, 1) + held(6, 3) +
                                     "INSERT INTO held_results (holder, game_server, remote_room, battle_type, result) "
                                     "VALUES ('m1', 'gs', 7, 1, 'not JSON');");
    store = open();
    ASSERT_TRUE(store);
    const auto takes = store->heldResults("m1");
    ASSERT_EQ(takes.size(), 3u);
    std::set<std::string> distinct;
    for (const auto& take : takes) {
        EXPECT_EQ(take.take.size(), 32u) << take.take;
        EXPECT_EQ(take.take.find_first_not_of("0123456789abcdef"), std::string::npos) << take.take;
        distinct.insert(take.take);
    }
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_TRUE(store->takeSettled(takes[0].take)) << "the match stored like it";
    EXPECT_FALSE(store->takeSettled(takes[1].take)) << "no match like it";
    EXPECT_FALSE(store->takeSettled(takes[2].take)) << "unreadable";
    EXPECT_EQ(store->matchesOf(a).size(), 2u);
    // Settled like any take held since.
    EXPECT_EQ(store->settleMatch(match, takes[1].take, 0, {}), IStorage::Settled::Stored);
    EXPECT_EQ(store->heldResults("m1").size(), 2u);
}

TEST_P(StorageTest, FriendsComeOnlyFromRequestsAndIgnoresStayPerAccount) {
    const std::uint32_t a = account("a"), b = account("b"), c = account("c"), d = account("d");
    store->addFriendRequest(c, a);
    store->addFriendRequest(b, a);
    store->addFriendRequest(c, a);  // asking again keeps the first place in line
    store->addFriendRequest(d, a);
    store->addFriendRequest(a, b);
    EXPECT_EQ(store->pendingRequestsTo(a), (std::vector<std::uint32_t>{c, b, d}));
    EXPECT_TRUE(store->hasFriendRequest(a, b));
    EXPECT_FALSE(store->hasFriendRequest(a, c));

    ASSERT_TRUE(store->addFriendship(a, b));
    EXPECT_FALSE(store->addFriendship(b, a)) << "already friends";
    EXPECT_FALSE(store->addFriendship(c, c));
    // Both directions' requests are gone; others wait on.
    EXPECT_FALSE(store->hasFriendRequest(a, b));
    EXPECT_FALSE(store->hasFriendRequest(b, a));
    EXPECT_EQ(store->pendingRequestsTo(a), (std::vector<std::uint32_t>{c, d}));
    EXPECT_TRUE(store->areFriends(a, b));
    EXPECT_TRUE(store->areFriends(b, a));
    ASSERT_TRUE(store->addFriendship(a, d));
    store->setFriendNotify(a, d, true);
    ASSERT_EQ(store->friendsOf(a).size(), 2u);
    EXPECT_EQ(store->friendsOf(a)[0].uid, b);
    EXPECT_FALSE(store->friendsOf(a)[0].notify);
    EXPECT_TRUE(store->friendsOf(a)[1].notify);
    EXPECT_FALSE(store->friendsOf(d)[0].notify) << "following is one-sided";
    store->removeFriendship(b, a);
    EXPECT_FALSE(store->areFriends(a, b));
    EXPECT_EQ(store->friendsOf(b).size(), 0u);
    EXPECT_EQ(store->friendsOf(a).size(), 1u);

    store->setIgnore(a, c, true);
    store->setIgnore(a, c, true);
    store->setIgnore(a, b, true);
    store->setIgnore(a, b, false);
    store->setIgnore(a, d, false);
    EXPECT_EQ(store->ignoresOf(a), (std::vector<std::uint32_t>{c}));
    EXPECT_TRUE(store->ignoresOf(c).empty());

    EXPECT_TRUE(store->requestable(a));
    store->setRequestable(a, false);
    EXPECT_FALSE(store->requestable(a));
    store->setRequestable(a, true);
    EXPECT_TRUE(store->requestable(a));
}

TEST_P(StorageTest, LobbyLinesArePositionedPerLobby) {
    const std::uint32_t a = account("a");
    EXPECT_EQ(store->lobbyPosition(1), 0);
    EXPECT_EQ(store->appendLobbyLine(1, a, "a", "hello"), 1);
    EXPECT_EQ(store->appendLobbyLine(2, a, "a", "elsewhere"), 1);
    EXPECT_EQ(store->appendLobbyLine(1, a, "a", "'); DELETE FROM lobby_lines; --"), 2);
    EXPECT_EQ(store->appendLobbyLine(1, a, "a", "🙂 third"), 3);
    EXPECT_EQ(store->lobbyPosition(1), 3);
    const auto lines = store->lobbyLines(1, 1, 10);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].position, 2);
    EXPECT_EQ(lines[0].message, "'); DELETE FROM lobby_lines; --");
    EXPECT_EQ(lines[1].message, "🙂 third");
    EXPECT_EQ(lines[1].uid, a);
    EXPECT_EQ(lines[1].username, "a");
    EXPECT_EQ(store->lobbyLines(1, 0, 1).size(), 1u);
    EXPECT_TRUE(store->lobbyLines(1, 3, 10).empty());
    EXPECT_EQ(store->lobbyLines(2, 0, 10).size(), 1u);
}

// Several server processes share one database: each has its own connection, and they write at
// the same moment.
TEST_P(StorageTest, StoresOpenedTogetherShareOneDatabase) {
    auto other = open();
    ASSERT_TRUE(other);
    const std::uint32_t a = account("a");
    constexpr int LINES = 40;
    std::vector<std::int64_t> positions[2];
    int made[2] = {0, 0};
    {
        std::thread first([&] {
            for (int i = 0; i < LINES; ++i) positions[0].push_back(store->appendLobbyLine(7, a, "a", "one"));
            for (int i = 0; i < LINES; ++i) made[0] += store->createAccount({"racer-" + std::to_string(i), "", "guest", "", "", {}}) ? 1 : 0;
        });
        std::thread second([&] {
            for (int i = 0; i < LINES; ++i) positions[1].push_back(other->appendLobbyLine(7, a, "a", "two"));
            for (int i = 0; i < LINES; ++i) made[1] += other->createAccount({"racer-" + std::to_string(i), "", "guest", "", "", {}}) ? 1 : 0;
        });
        first.join();
        second.join();
    }
    std::vector<std::int64_t> all(positions[0]);
    all.insert(all.end(), positions[1].begin(), positions[1].end());
    std::sort(all.begin(), all.end());
    std::vector<std::int64_t> expected(2 * LINES);
    for (int i = 0; i < 2 * LINES; ++i) expected[i] = i + 1;
    EXPECT_EQ(all, expected) << "every line has its own position, none skipped";
    EXPECT_EQ(made[0] + made[1], LINES) << "each login went to exactly one of the two";
    EXPECT_EQ(other->lobbyLines(7, 0, 100).size(), static_cast<std::size_t>(2 * LINES));
    EXPECT_TRUE(other->loginTaken("a"));
}

TEST_P(StorageTest, AReopenedStoreKeepsEverythingAndMigratesNothingAgain) {
    const std::uint32_t a = account("a", "a@example.org", "key-a");
    const std::uint32_t b = account("b");
    store->setItem(a, "gems", {"gems", 12.5});
    store->setPlayerState(a, R"({"k":1})");
    RankingRow row;
    row.rating = 1010;
    ASSERT_TRUE(store->setProgress(a, R"({"xp":5})", {}, 1, row));
    ASSERT_TRUE(store->setServiceScore("board", a, 9));
    store->addFriendRequest(b, a);
    store->setIgnore(b, a, true);
    store->appendLobbyLine(1, a, "a", "before");
    MatchResult match;
    match.roomId = 5;
    match.players = {a, b};
    match.winner = b;
    store->recordMatch(match);

    for (int reopen = 0; reopen < 2; ++reopen) {
        store.reset();
        store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->accountByServiceKey("key-a")->uid, a);
        EXPECT_EQ(store->items(a).at("gems").amount, 12.5);
        EXPECT_EQ(store->playerState(a), R"({"k":1})");
        EXPECT_EQ(store->progress(a), R"({"xp":5})");
        EXPECT_EQ(store->standingPlace(1, a), 0);
        EXPECT_EQ(store->serviceScore("board", a), 9);
        EXPECT_EQ(store->pendingRequestsTo(a), (std::vector<std::uint32_t>{b}));
        EXPECT_EQ(store->ignoresOf(b), (std::vector<std::uint32_t>{a}));
        EXPECT_EQ(store->matchesOf(a).size(), 1u);
    }
    // Numbering goes on where it stopped.
    const std::uint32_t c = account("c");
    EXPECT_GT(c, b);
    EXPECT_EQ(store->appendLobbyLine(1, a, "a", "after"), 2);
    RankingRow later;
    later.rating = 1010;
    ASSERT_TRUE(store->setProgress(c, "{}", {}, 1, later));
    EXPECT_EQ(store->standingPlace(1, c), 1) << "reached after a, before the reopen";

    // A store from a newer program is refused, not downgraded.
    store.reset();
    GetParam().claimNewerSchema(location);
    std::string error;
    EXPECT_FALSE(openStorage(location, error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, ::testing::ValuesIn(BACKENDS),
                         [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

// A server process opening the file while another holds it (setting it up, slowly on a loaded
// machine) waits for it, much longer than a call waits later.
TEST(SqliteStorage, AFileHeldLongByAnotherIsOpenedOnceItIsFree) {
    TempFolder folder;
    const std::string path = (folder.path() / "new.sqlite").string();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE; CREATE TABLE held (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string error;
    std::unique_ptr<IStorage> opened;
    std::thread opener([&] { opened = openSqliteStorage(path, error); });
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    opener.join();
    sqlite3_close(holder);
    EXPECT_TRUE(opened) << error;
}

TEST(PostgresStorage, AWriteAfterTheDatabaseRestartedIsStoredOnANewConnection) {
    auto& server = test::PostgresTestServer::shared();
    if (!server.unavailable().empty()) GTEST_SKIP() << "PostgreSQL cases skipped: " << server.unavailable();
    std::string error;
    auto store = openStorage(server.freshDatabase(), error);
    ASSERT_TRUE(store) << error;
    NewAccount made;
    made.login = "ann";
    made.service = "guest";
    const auto uid = store->createAccount(made);
    ASSERT_TRUE(uid);
    store->setPlayerState(*uid, "before");
    ASSERT_TRUE(server.restart()) << server.unavailable();
    store->setPlayerState(*uid, "after");
    EXPECT_EQ(store->playerState(*uid), "after");
    EXPECT_EQ(store->appendLobbyLine(1, *uid, "ann", "hi"), 1);
}

// What the system holds of a TCP connection's bounds against a silent network.
struct TcpBounds {
    int keepalive = 0, idle = 0, interval = 0, count = 0;
    unsigned userTimeoutMs = 0;
    bool operator==(const TcpBounds&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TcpBounds& b) {
    return os << "keepalive " << b.keepalive << " idle " << b.idle << " interval " << b.interval << " count " << b.count
              << " user timeout " << b.userTimeoutMs << " ms";
}
TcpBounds boundsOf(int socket) {
    TcpBounds bounds;
    socklen_t size = sizeof(int);
    ::getsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &bounds.keepalive, &size);
    ::getsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &bounds.idle, &size);
    ::getsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &bounds.interval, &size);
    ::getsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &bounds.count, &size);
    size = sizeof(unsigned);
    ::getsockopt(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, &bounds.userTimeoutMs, &size);
    return bounds;
}
// This process's open TCP connections to the loopback port, from the connecting side.
std::vector<int> connectionsTo(std::uint16_t port) {
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int socket = std::atoi(entry.path().filename().c_str());
        sockaddr_in peer{}, own{};
        socklen_t peerSize = sizeof peer, ownSize = sizeof own;
        if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 || peer.sin_family != AF_INET ||
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0)
            continue;
        if (ntohs(peer.sin_port) == port && ntohs(own.sin_port) != port) found.push_back(socket);
    }
    return found;
}

// Every connection the store opens over TCP (its own, a master name's lock, and both made again
// after a network fault reset them) carries keepalives and a user timeout, so that a database
// host or network gone without a word fails a query within seconds instead of holding the loop
// for as long as TCP retries. A bound the connection string sets, in either form, is kept.
TEST(PostgresStorage, EveryConnectionOverTcpIsBoundedAgainstASilentNetworkUnlessTheStringSetsItsOwn) {
    auto& server = test::PostgresTestServer::shared();
    if (!server.unavailable().empty()) GTEST_SKIP() << "PostgreSQL cases skipped: " << server.unavailable();
    auto& relay = postgresRelay();
    const std::string port = std::to_string(relay.port());
    const TcpBounds ours{1, DATABASE_KEEPALIVE_IDLE_SECONDS, DATABASE_KEEPALIVE_INTERVAL_SECONDS, DATABASE_KEEPALIVE_COUNT,
                         DATABASE_TCP_USER_TIMEOUT_MS};
    struct Case {
        const char* name;
        std::string (*connection)(const std::string& port, const std::string& database);
        TcpBounds expected;
    };
    const Case cases[] = {
        {"a URI", [](const std::string& port, const std::string& database) {
             return "postgresql://vortalis@127.0.0.1:" + port + "/" + database;
         }, ours},
        {"a URI with its own", [](const std::string& port, const std::string& database) {
             return "postgresql://vortalis@127.0.0.1:" + port + "/" + database + "?keepalives_idle=7&tcp_user_timeout=4000";
         }, {1, 7, ours.interval, ours.count, 4000}},
        {"key=value settings with their own", [](const std::string& port, const std::string& database) {
             return "host=127.0.0.1 port=" + port + " dbname=" + database + " user=vortalis keepalives_interval = 4 keepalives_count='6'";
         }, {1, ours.idle, 4, 6, ours.userTimeoutMs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string location = c.connection(port, server.createDatabase());
        std::string error;
        auto store = openPostgresStorage(location, error);
        ASSERT_TRUE(store) << error;
        auto expectBounded = [&](const char* when, std::size_t connections) {
            const auto open = connectionsTo(relay.port());
            EXPECT_EQ(open.size(), connections) << when;
            for (const int socket : open) EXPECT_EQ(boundsOf(socket), c.expected) << when;
        };
        expectBounded("the store's own", 1);
        auto lock = store->lockMasterName("m1", error);
        ASSERT_TRUE(lock) << error;
        expectBounded("with the name's lock", 2);

        relay.cut();
        awaitNoAdvisoryLocks(location);
        EXPECT_EQ(lock->check(error), MasterNameLock::Check::Retaken) << error;
        expectBounded("both made again", 2);
    }
}

TEST(StorageLocation, APasswordNeverShowsInTheLocationOrAnError) {
    struct Case {
        std::string location, shown;
    };
    for (const Case& c : {
             Case{"postgresql://game:s3cret@db.example:5432/vortalis", "postgresql://game:***@db.example:5432/vortalis"},
             Case{"postgres://game:p@ss@db/vortalis?sslmode=require", "postgres://game:***@db/vortalis?sslmode=require"},
             Case{"postgresql://game@db/vortalis?password=s3cret&sslmode=require", "postgresql://game@db/vortalis?password=***&sslmode=require"},
             Case{"postgresql:///vortalis?host=/run/pg", "postgresql:///vortalis?host=/run/pg"},
             Case{"/var/lib/vortalis/store.sqlite", "/var/lib/vortalis/store.sqlite"},
         })
        EXPECT_EQ(redactedLocation(c.location), c.shown) << c.location;

    EXPECT_TRUE(isPostgresLocation("postgresql://x/y"));
    EXPECT_TRUE(isPostgresLocation("postgres://x/y"));
    EXPECT_FALSE(isPostgresLocation("postgresql.sqlite"));

    // Nothing listens at this socket: the open fails, and says so without the password.
    TempFolder folder;
    std::string error;
    const std::string location = "postgresql://game:hunter2secret@/vortalis?host=" + folder.path().string() + "&connect_timeout=2";
    EXPECT_FALSE(openStorage(location, error));
    EXPECT_NE(error.find("cannot open the database"), std::string::npos) << error;
    EXPECT_EQ(error.find("hunter2secret"), std::string::npos) << error;
}

TEST(StorageLocation, APostgresConnectionGivesUpAfterItsTimeoutUnlessTheStringSetsOne) {
    struct Case {
        const char* name;
        std::string connection, sent;
    };
    for (const Case& c : {
             Case{"a URI without a query", "postgresql://game@db/vortalis", "postgresql://game@db/vortalis?connect_timeout=3"},
             Case{"a URI with a query", "postgres://db/v?sslmode=require", "postgres://db/v?sslmode=require&connect_timeout=3"},
             Case{"a URI with an empty query", "postgresql://db/v?", "postgresql://db/v?connect_timeout=3"},
             Case{"a URI with its own", "postgresql://db/v?sslmode=require&connect_timeout=20", "postgresql://db/v?sslmode=require&connect_timeout=20"},
             Case{"key=value settings", "host=db dbname=v", "host=db dbname=v connect_timeout=3"},
             Case{"key=value settings with their own", "host=db connect_timeout = 9", "host=db connect_timeout = 9"},
             Case{"a name that only ends in it", "host=db x_connect_timeout=9", "host=db x_connect_timeout=9 connect_timeout=3"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withConnectTimeout(c.connection, 3), c.sent);
    }
    EXPECT_EQ(parseSettings({}).settings->databaseConnectSeconds, DEFAULT_DATABASE_CONNECT_SECONDS);
    EXPECT_EQ(parseSettings({"--database-connect-timeout", "10"}).settings->databaseConnectSeconds, 10);
    for (const char* bad : {"0", "1.5", "soon"}) EXPECT_FALSE(parseSettings({"--database-connect-timeout", bad}).settings) << bad;
}

// A database host that takes the connection and then never answers: the open fails after the
// connect timeout instead of holding the server's loop. The "host" is a loopback port whose
// listener never accepts (the system completes the handshake into its backlog and nothing more
// comes), so nothing depends on the network.
TEST(StorageLocation, AHostThatNeverAnswersFailsWithinTheConnectTimeout) {
    asio::io_context io;
    asio::ip::tcp::acceptor silent(io, {asio::ip::make_address("127.0.0.1"), 0});
    const std::string location = "postgresql://game@127.0.0.1:" + std::to_string(silent.local_endpoint().port()) + "/vortalis";
    std::atomic<bool> done = false;
    std::string error;
    bool opened = true;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> took{};
    std::thread opening([&] {
        opened = openStorage(location, error, 2) != nullptr;
        took = std::chrono::steady_clock::now() - start;
        done = true;
    });
    // Generous for a loaded machine; without the timeout the open waits for minutes.
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool gaveUp = done;
    silent.close();  // unblocks an open that still waits, so the test always ends
    opening.join();
    ASSERT_TRUE(gaveUp) << "the open still waited after a minute";
    EXPECT_FALSE(opened);
    EXPECT_NE(error.find("cannot open the database"), std::string::npos) << error;
    EXPECT_GE(took.count(), 1.0) << "it gave up on the silence, not at once: " << error;
}

}  // namespace
}  // namespace vortalis::server
