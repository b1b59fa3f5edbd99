/*
 * Exercises AccountCache over in-memory stores: what it writes locally, what goes to the
 * credential store, and when the state is sent to the server. The fixture owns the disk and the
 * vault apart from the cache, so restart() can drop the singletons and open new ones on the same
 * contents, like a second run of the program. Time passes only through ManualScheduler::advance,
 * and RecordingServerLink collects what would have been sent. A test that needs old data plants it
 * before startCache(), then acts and looks at the disk, the vault or the sent list.
 */
#include "socialTemplate/resources/AccountCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "socialTemplate/resources/IPlayerStateServerLink.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "support/LogCapture.h"
#include "support/ResourceStoreFixture.h"
#include "utils/FlashCookies.h"

using namespace vortalis;
using testing::ElementsAre;

namespace {

// Delayed calls that run only when the test moves time on.
class ManualScheduler {
public:
    // The returned function keeps a pointer to this object, so the scheduler has to outlive the
    // cache that uses it. Each queued call is due at the current time plus its delay.
    AccountCache::DelayedCallScheduler scheduler() {
        return [this](std::function<void()> call, double delay) -> AccountCache::Cancel {
            auto entry = std::make_shared<Entry>(Entry{_now + delay, std::move(call), false});
            _entries.push_back(entry);
            // Shares ownership of the entry, so cancelling still works after the call has run,
            // when it changes nothing.
            return [entry] { entry->cancelled = true; };
        };
    }
    // Runs due calls one at a time and starts the scan again after each, because a call may queue
    // another that falls due within the same span. A check that queues itself again every second
    // thus runs three times in advance(3).
    void advance(double seconds) {
        const double until = _now + seconds;
        for (bool ran = true; ran;) {
            ran = false;
            for (std::size_t i = 0; i < _entries.size(); ++i) {
                // Copied, because the call may add to _entries, and a growing vector would leave a
                // reference into it dangling.
                auto entry = _entries[i];
                if (entry->cancelled || entry->due > until) continue;
                // The clock stands at the due time during the call, so a call due at 1 that queues
                // another with delay 1 gets 2, however far the test advances.
                _now = entry->due;
                // Marked before the call, so the entry is neither run again nor counted as pending
                // while its own code runs.
                entry->cancelled = true;
                entry->call();
                ran = true;
                break;
            }
        }
        // The clock reaches the target even when nothing was due, so two advances of 0.5 add up to
        // one second.
        _now = until;
    }
    // Entries are never removed from the list, so those that have run or been cancelled are
    // skipped here.
    std::size_t pending() const {
        std::size_t n = 0;
        for (const auto& entry : _entries) n += entry->cancelled ? 0 : 1;
        return n;
    }

private:
    struct Entry {
        double due;
        std::function<void()> call;
        // Also set once the call has run, so it means "not to be run any more".
        bool cancelled;
    };
    double _now = 0;
    std::vector<std::shared_ptr<Entry>> _entries;
};

class RecordingServerLink : public IPlayerStateServerLink {
public:
    bool hasMasterServer() const override { return connected; }
    // Stored as JSON text at the time of the call, so later changes to the value cannot alter the
    // record.
    void saveUserState(const engine::Value& state) override { sent.push_back(engine::Json::stringify(state)); }
    bool connected = false;
    std::vector<std::string> sent;
};

// The local store and the credential store live on "disks" that survive restart().
class AccountCacheTest : public testing::Test {
protected:
    // Opens the stores but does not start the cache, so a test can first plant data as an earlier
    // run would have left it.
    AccountCacheTest() { openStores(); }
    ~AccountCacheTest() override {
        // The cache goes first, while the stores, the bus and the scheduler it was given still
        // exist. The providers are taken away last, so the next test starts without them.
        AccountCache::resetInstance();
        FlashCookies::reset();
        engine::LocalStorage::setProvider(nullptr);
        engine::CredentialStorage::setProvider(nullptr);
    }

    void openStores() {
        AccountCache::resetInstance();
        FlashCookies::reset();
        // The store objects are new but sit on the same disk and vault: what was written stays,
        // and what lived only in memory is gone.
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>(disk));
        engine::CredentialStorage::setProvider(std::make_shared<engine::MemoryCredentialStore>(vault));
        // Comes after the storage provider is set, so that the cookies open on this test's disk.
        FlashCookies::init("Vrt_Account");
    }
    // As after quitting and starting the program again.
    AccountCache& restart() {
        openStores();
        return startCache();
    }
    AccountCache& startCache() {
        AccountCache& cache = AccountCache::instance();
        // Stored volumes are read and inline secrets moved during init(), so planted data has to
        // be on disk before this call.
        cache.init(&bus, scheduler.scheduler());
        cache.serverLink(server);
        return cache;
    }
    // Everything the local store holds on disk, as text.
    std::string localStoreOnDisk() const {
        // The file bears the name given to FlashCookies::init. Before the first write there is no
        // file, and the result is empty text.
        auto found = disk->files.find("Vrt_Account");
        return found == disk->files.end() ? std::string() : found->second;
    }
    static engine::Value parse(const char* json) { return engine::Json::parse(json).value; }

    test::LogCapture log;
    engine::EventDispatcher bus;
    std::shared_ptr<engine::MemoryLocalStorage::Disk> disk = std::make_shared<engine::MemoryLocalStorage::Disk>();
    std::shared_ptr<engine::MemoryCredentialStore::Vault> vault = std::make_shared<engine::MemoryCredentialStore::Vault>();
    ManualScheduler scheduler;
    std::shared_ptr<RecordingServerLink> server = std::make_shared<RecordingServerLink>();
};

}  // namespace

TEST_F(AccountCacheTest, AFirstRunIsANewUserWithDefaultVolumesAndTheFlagSurvives) {
    AccountCache& cache = startCache();
    EXPECT_TRUE(cache.isNewUser());
    EXPECT_TRUE(cache.enabled());
    // The stored flag already says "false" while isNewUser() still says true for this run; the
    // stored value counts from the next start.
    EXPECT_EQ(FlashCookies::data(AccountCache::NEW_USER).toText(), "false");
    EXPECT_EQ(cache.soundsTransform()->volume, 1);
    EXPECT_EQ(cache.musicTransform()->volume, 1);
    EXPECT_EQ(cache.voTransform()->volume, 0.75);
    EXPECT_FALSE(cache.tutorialShown());
    // Nothing is flushed before the restart, so the setter itself has to write to disk.
    cache.tutorialShown(true);

    AccountCache& again = restart();
    EXPECT_FALSE(again.isNewUser());
    // A new user starts with saving enabled, a known one with it off.
    EXPECT_FALSE(again.enabled());
    EXPECT_TRUE(again.tutorialShown());
}

TEST_F(AccountCacheTest, StoredVolumesComeBackBeforeAnyLogin) {
    // Written before the cache exists, as if left by an earlier run. The three values differ from
    // the defaults 1, 1 and 0.75, so a default used by mistake would show.
    FlashCookies::setData(AccountCache::ACCOUNT_DATA, parse(R"({"volume": {"sounds": 0.5, "music": 0.2, "vo": 1}})"));
    AccountCache& cache = startCache();
    EXPECT_EQ(cache.soundsTransform()->volume, 0.5);
    EXPECT_EQ(cache.musicTransform()->volume, 0.2);
    EXPECT_EQ(cache.voTransform()->volume, 1);
}

TEST_F(AccountCacheTest, SecretsLiveOnlyInTheCredentialStore) {
    AccountCache& cache = startCache();
    const engine::Value email = parse(R"({"email": "ann@example.org", "pass": "hunter2"})");
    cache.setServiceData(AccountCache::SERVICE_EMAIL, email);
    // A numeric secret, which must come back after the restart as a number and not as text.
    cache.setServiceData(AccountCache::SERVICE_GUEST, parse(R"({"pass": 481516})"));
    // This record is a plain number and not an object, so there is no secret to split off.
    cache.setServiceData(AccountCache::SERVICE_PREVIOUS_SESSION, 17);

    EXPECT_TRUE(email.has("pass")) << "the caller's record keeps its secret";
    EXPECT_EQ(localStoreOnDisk().find("hunter2"), std::string::npos);
    EXPECT_EQ(localStoreOnDisk().find("481516"), std::string::npos);
    // Just the secret is held back; the rest of the record does go to the local store.
    EXPECT_NE(localStoreOnDisk().find("ann@example.org"), std::string::npos);
    EXPECT_FALSE(log.anywhereContains("hunter2"));

    AccountCache& again = restart();
    EXPECT_EQ(engine::Json::stringify(again.getServiceData(AccountCache::SERVICE_EMAIL)),
              R"({"email":"ann@example.org","pass":"hunter2"})");
    EXPECT_EQ(engine::Json::stringify(again.getServiceData(AccountCache::SERVICE_GUEST)), R"({"pass":481516})");
    EXPECT_EQ(again.getServiceData(AccountCache::SERVICE_PREVIOUS_SESSION).toNumber(), 17);
    EXPECT_TRUE(again.getServiceData(AccountCache::SERVICE_FACEBOOK).isNull()) << "never stored";
}

TEST_F(AccountCacheTest, ClearingAServiceForgetsItsSecret) {
    AccountCache& cache = startCache();
    cache.setServiceData(AccountCache::SERVICE_GUEST, parse(R"({"pass": "g-1"})"));
    cache.setServiceData(AccountCache::SERVICE_EMAIL, parse(R"({"email": "a@b.c", "pass": "old"})"));
    // The settings popup's logout.
    cache.setServiceData(AccountCache::SERVICE_PREVIOUS_SESSION, 0);
    cache.setServiceData(AccountCache::SERVICE_GUEST, nullptr);
    // A record written without a secret has none afterwards.
    cache.setServiceData(AccountCache::SERVICE_EMAIL, parse(R"({"email": "a@b.c"})"));

    EXPECT_TRUE(cache.getServiceData(AccountCache::SERVICE_GUEST).isNull());
    EXPECT_FALSE(cache.getServiceData(AccountCache::SERVICE_EMAIL).has("pass"));
    // An empty vault shows that both secrets were deleted, not merely left out of the records read
    // back.
    EXPECT_TRUE(vault->entries.empty());
}

TEST_F(AccountCacheTest, AnInlineSecretOfAnEarlierVersionMovesAtInit) {
    FlashCookies::setData(AccountCache::LOGIN_DATA,
                          parse(R"({"guest": {"pass": "legacy-secret"}, "facebook": {"serviceId": "f1", "login": "ann"},
                                    "previousSession": 1})"));
    // Confirms the starting point: the secret is on disk in clear, or the check after init would
    // pass without proving anything.
    ASSERT_NE(localStoreOnDisk().find("legacy-secret"), std::string::npos);

    AccountCache& cache = startCache();
    EXPECT_EQ(localStoreOnDisk().find("legacy-secret"), std::string::npos) << "moved at init, not at the next write";
    EXPECT_EQ(engine::Json::stringify(cache.getServiceData(AccountCache::SERVICE_GUEST)), R"({"pass":"legacy-secret"})");
    // This record has no pass, so it must come through the move unchanged.
    EXPECT_EQ(engine::Json::stringify(cache.getServiceData(AccountCache::SERVICE_FACEBOOK)),
              R"({"serviceId":"f1","login":"ann"})");
}

TEST_F(AccountCacheTest, ASecretTheCredentialStoreRefusesIsNeverWrittenInClear) {
    FlashCookies::setData(AccountCache::LOGIN_DATA, parse(R"({"guest": {"pass": "legacy-secret"}})"));
    // Meant for two writes: the move of the old secret at init and the storing of "fresh" below.
    // After the restart the store accepts writes again.
    vault->failingWrites = 2;
    AccountCache& cache = startCache();
    // The migration keeps the only copy rather than lose the account, and says so without it.
    EXPECT_EQ(engine::Json::stringify(cache.getServiceData(AccountCache::SERVICE_GUEST)), R"({"pass":"legacy-secret"})");
    EXPECT_TRUE(log.anywhereContains("could not be moved to the credential store"));

    // Unlike the old secret, a new one that is refused has no copy on disk, so it is held in
    // memory for this run and not written in clear.
    cache.setServiceData(AccountCache::SERVICE_EMAIL, parse(R"({"email": "a@b.c", "pass": "fresh"})"));
    EXPECT_EQ(localStoreOnDisk().find("fresh"), std::string::npos);
    EXPECT_EQ(cache.getServiceData(AccountCache::SERVICE_EMAIL).get("pass").toText(), "fresh") << "kept for the run";
    EXPECT_FALSE(log.anywhereContains("fresh"));
    EXPECT_FALSE(log.anywhereContains("legacy-secret"));

    // Starting again repeats the move, which is how the secret left on disk finally reaches the
    // credential store.
    AccountCache& again = restart();
    EXPECT_EQ(localStoreOnDisk().find("legacy-secret"), std::string::npos) << "moved once the store takes it";
    EXPECT_EQ(again.getServiceData(AccountCache::SERVICE_GUEST).get("pass").toText(), "legacy-secret");
}

TEST_F(AccountCacheTest, TheStateGoesToTheServerOnlyAfterALoginReplyAndWhileEnabled) {
    // Supplies the resource store whose contents go into the saved state, and the config item that
    // holds the badge id.
    test::StoreFixture world(R"([
        {"typeId": "shards", "behavior_list": {"Collectible": true, "Currency": true}},
        {"typeId": "config", "behavior_list": {"Config": {}}}])");
    AccountCache& cache = startCache();
    // The cache asks these functions for their records when it builds the state; the results
    // appear in it as "tutorial" and "userInteraction".
    cache.tutorialRecordSource([] { return engine::Value::object({{"level", 2}}); });
    cache.userInteractionRecordSource([] { return engine::Value::object({{"firstShop", true}}); });
    world.store->addResourceItem(world.store->getResourceItemByTypeId("shards"), 50);
    ResourceManager::config()->badgeID("b7");

    struct Step { const char* name; bool connected; bool afterLogin; bool enabled; bool sent; };
    // The rows run on one cache and build on each other: once a row has applied a login reply, it
    // stays applied for the rows after it.
    const Step steps[] = {
        {"new user before any login reply", true, false, true, false},
        {"no master-server connection", false, true, true, false},
        {"after a login reply, connected", true, true, true, true},
        {"disabled after the reply", true, true, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        server->connected = step.connected;
        if (step.afterLogin) cache.onLoginReplyApplied();
        // Comes after onLoginReplyApplied(), which itself turns saving on; in the other order the
        // last row would be enabled again and would send.
        cache.enabled(step.enabled);
        // Cleared after the switches are set, so that the count covers the forced flush alone.
        server->sent.clear();
        cache.forceFlushData();
        EXPECT_EQ(server->sent.size(), step.sent ? 1u : 0u);
        EXPECT_FALSE(cache.getCookieData().isNullish()) << "the local copy is always written";
    }

    // The last row left the cache disabled. This call enables it again, which is why the next
    // flush is sent.
    cache.onLoginReplyApplied();
    server->sent.clear();
    cache.forceFlushData();
    ASSERT_EQ(server->sent.size(), 1u);
    EXPECT_EQ(server->sent[0], R"({"resources":{},"tutorial":{"level":2},"userInteraction":{"firstShop":true},)"
                               R"("volume":{"sounds":1,"music":1,"vo":0.75},"badgeID":"b7","oneClickCast":false})")
        << "a player holding only counters has no item records";
    // The local copy and the state sent are the same text, key order included.
    EXPECT_EQ(engine::Json::stringify(cache.getCookieData()), server->sent[0]);

    // Logout empties the store before the next login: nothing reaches the server meanwhile.
    cache.onLogout();
    world.store->removeAllAndRecreateFromBackup();
    server->sent.clear();
    // The link still reports a connection, so it is the logout that holds the state back.
    cache.forceFlushData();
    EXPECT_TRUE(server->sent.empty());
}

TEST_F(AccountCacheTest, ItemRecordsAreSavedUnderTheirUids) {
    test::StoreFixture world(R"([{"typeId": "config", "behavior_list": {"Config": {}}}])");
    AccountCache& cache = startCache();
    world.store->addResourceItemByDesc(world.store->getResourceDescriptionByTypeId("config"));
    // The record is filed under the item's uid, config_1, and not under its type id, config.
    EXPECT_EQ(engine::Json::stringify(cache.dumpData().get("resources")), R"({"config_1":{"c::DataComponent":{"gToBuy":[]}}})");
}

TEST_F(AccountCacheTest, WhileEnabledADirtyStateIsSavedAtTheNextOnceASecondCheck) {
    AccountCache& cache = startCache();  // a new user: enabled, checking
    cache.onLoginReplyApplied();
    server->connected = true;
    // Runs the checks due at 1, 2 and 3 seconds, each on an unchanged state.
    scheduler.advance(3);
    EXPECT_TRUE(server->sent.empty()) << "nothing changed, nothing saved";

    engine::Event change("RESOURCE_AMOUNT_CHANGED");
    // Calls the handler directly, so the test does not depend on how the event reaches the cache.
    cache.onResourceAmountChangedHandler(change);
    EXPECT_TRUE(cache.dirty());
    // The next check is due at 4 seconds and this stops at 3.5, so the change waits; the second
    // half step reaches it.
    scheduler.advance(0.5);
    EXPECT_TRUE(server->sent.empty());
    scheduler.advance(0.5);
    EXPECT_EQ(server->sent.size(), 1u);
    EXPECT_FALSE(cache.dirty());

    cache.enabled(false);
    // Disabling cancels the check that was queued, rather than letting it run once more and find
    // nothing to do.
    EXPECT_EQ(scheduler.pending(), 0u);
    cache.onResourceComponentChangedHandler(change);
    EXPECT_FALSE(cache.dirty()) << "changes are not marked while disabled";
}

#if VORTALIS_DEVELOPMENT_BUILD
TEST_F(AccountCacheTest, DeletingThePlayerMakesTheNextStartAFirstRunButKeepsTheSignIns) {
    AccountCache& cache = startCache();
    cache.setServiceData(AccountCache::SERVICE_GUEST, parse(R"({"pass": "g-1"})"));
    // Puts a state on disk first, so that the deletion has something to remove.
    cache.forceFlushData();
    cache.deletePlayer();
    EXPECT_FALSE(cache.enabled());
    // Differs from enabled(false), which leaves no queued check behind.
    EXPECT_EQ(scheduler.pending(), 1u) << "the pending check is left running";
    EXPECT_TRUE(cache.getCookieData().isNull());

    AccountCache& again = restart();
    EXPECT_TRUE(again.isNewUser());
    // The sign-in records are kept apart from the player's state, so the restarted cache still has
    // the guest secret.
    EXPECT_EQ(again.getServiceData(AccountCache::SERVICE_GUEST).get("pass").toText(), "g-1");
}

TEST_F(AccountCacheTest, APastedStateReplacesTheLocalCopyAndStopsSaving) {
    AccountCache& cache = startCache();
    cache.forceSaveData(engine::Value());
    EXPECT_TRUE(cache.enabled()) << "no state changes nothing";
    cache.forceSaveData(parse(R"({"volume": {"sounds": 0.1}})"));
    EXPECT_FALSE(cache.enabled());
    // The value is read back from disk after a restart. With saving off, the running cache did not
    // overwrite the pasted state with its own volumes.
    EXPECT_EQ(restart().soundsTransform()->volume, 0.1);
}
#endif
