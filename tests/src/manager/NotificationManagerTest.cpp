/*
 * Checks the push side: when init sets the push service up, how a notification's payload turns
 * into one pending challenge, and what reaches the log. The fixture supplies valid settings, a
 * signed-in player and a service double, but leaves init to each test so that a case can spoil one
 * condition first. Init hands its handlers to the double; the tests call those handlers as the
 * platform would, and `checkPending` then passes the stored challenge on as an event.
 */
#include "manager/NotificationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/AppSettings.h"
#include "engine/core/Json.h"
#include "platform/PlatformServices.h"
#include "server/RemoteUserData.h"
#include "support/LogCapture.h"
#include "support/PlatformDoubles.h"

namespace vortalis {
namespace {

// The form of both values matters, since init checks it: a full UUID and exactly 12 digits. The
// failing cases drop the last group of the id and end the sender in a letter.
constexpr const char* kAppId = "3f2c9a10-7d4e-4b8a-9c21-5e6f7a8b9c0d";
constexpr const char* kSender = "123456789012";

class PushNotifications : public ::testing::Test {
protected:
    void SetUp() override {
        NotificationManager::resetInstance();
        AppSettings::setOverride(AppSettings::PUSH_APP_ID, kAppId);
        AppSettings::setOverride(AppSettings::PUSH_SENDER_NUMBER, kSender);
        RemoteUserData::userLogin = "Ann";
        RemoteUserData::userId = "4412";
        PlatformServices::pushService(push);
    }
    void TearDown() override {
        PlatformServices::reset();
        NotificationManager::resetInstance();
        AppSettings::reset();
        RemoteUserData::reset();
    }
    NotificationManager& manager() { return NotificationManager::instance(); }
    // What checkPending hands over, as "uid mode type username" lines.
    std::vector<std::string> handedOver() {
        std::vector<std::string> lines;
        // The listener is there for this one call only, so the result holds just what this
        // `checkPending` handed over and not what an earlier or later one did.
        auto id = manager().addEventListener(NotificationManager::PENDING_OFFLINE_CHALLENGE, [&](engine::Event& event) {
            const auto& d = event.data();
            lines.push_back(d.get("uid").toText() + " " + d.get("mode").toText() + " " + d.get("type").toText() + " " +
                            d.get("username").toText());
        });
        manager().checkPending();
        // The lambda writes to the local `lines` by reference, so it has to be removed before the
        // function returns.
        manager().removeEventListener(id);
        return lines;
    }
    void notify(const std::string& payload, const char* kind = "received") {
        // The handler exists only after a successful init. A failed assertion leaves this helper
        // alone, not the calling test, but it does keep the empty handler from being called.
        ASSERT_TRUE(push->handlers.notification) << "push was not set up";
        push->handlers.notification(kind, payload, 1, "Challenge!");
    }

    test::LogCapture log;
    // Shared with PlatformServices, so the test can still read and drive the double after handing
    // it over.
    std::shared_ptr<test::PushServiceDouble> push = std::make_shared<test::PushServiceDouble>();
};

TEST_F(PushNotifications, InitSetsUpOnlyWhenPushIsSupportedAvailableEnabledAndConfigured) {
    struct Case {
        const char* name;
        void (*arrange)(test::PushServiceDouble&);
        const char* line;  // what the log says; empty: set up
    };
    // Each case spoils one condition and names a piece of the log line it must cause. The last one
    // spoils nothing, and its empty text marks it as the case that sets up.
    const Case cases[] = {
        {"unsupported", [](test::PushServiceDouble& p) { p.isSupported = false; }, "not supported"},
        {"not available", [](test::PushServiceDouble& p) { p.isAvailable = false; }, "Notifications are not available!"},
        {"turned off by the player", [](test::PushServiceDouble& p) { p.isEnabled = false; }, "Notifications are disabled!"},
        {"an app id that is no UUID",
         [](test::PushServiceDouble&) { AppSettings::setOverride(AppSettings::PUSH_APP_ID, "3f2c9a10-7d4e-4b8a-9c21"); },
         "pushAppId"},
        {"a sender that is not 12 digits",
         [](test::PushServiceDouble&) { AppSettings::setOverride(AppSettings::PUSH_SENDER_NUMBER, "12345678901x"); },
         "pushSenderNumber"},
        {"everything in place", [](test::PushServiceDouble&) {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationManager::resetInstance();
        // The settings are put back for each case because the two format cases override them;
        // without this the bad app id would still be there when the sender is tested.
        AppSettings::setOverride(AppSettings::PUSH_APP_ID, kAppId);
        AppSettings::setOverride(AppSettings::PUSH_SENDER_NUMBER, kSender);
        // A new double for each case, since `arrange` changes its flags and `setups` and `tags`
        // would carry over.
        push = std::make_shared<test::PushServiceDouble>();
        PlatformServices::pushService(push);
        c.arrange(*push);
        // Cleared so that a line logged by an earlier case cannot satisfy this one.
        log.clear();
        manager().init();
        if (*c.line) {
            EXPECT_TRUE(push->setups.empty());
            EXPECT_FALSE(manager().pushEnabled());
            EXPECT_TRUE(log.anywhereContains(c.line));
            continue;
        }
        // Comparing the whole list also proves that setup ran exactly once.
        EXPECT_EQ(push->setups, (std::vector<std::string>{std::string(kAppId) + " " + kSender + " false"}));
        // The tags come from the login data that SetUp stored, so the player must be known before
        // init runs.
        EXPECT_EQ(push->tags, (IPushService::Tags{{"username", "Ann"}, {"userid", "4412"}}));
        EXPECT_TRUE(log.anywhereContains("Push notifications enabled"));
    }
    // No platform layer at all (this desktop): nothing to set up, and nothing breaks.
    NotificationManager::resetInstance();
    PlatformServices::pushService(nullptr);
    manager().init();
    EXPECT_FALSE(manager().pushEnabled());
}

TEST_F(PushNotifications, AChallengeNotificationBecomesThePendingChallengeHandedOverOnce) {
    manager().init();
    struct Case {
        const char* name;
        const char* payload;
        const char* pending;  // "" when nothing is pending
    };
    // The fields are found under `custom.a`, at the top or under `a`. Numbers may come as text, so
    // mode "2" reads as 2, and a missing name becomes "Opponent". The large sender is 4294967296 +
    // 5, which wraps to 5 in 32 bits.
    const Case cases[] = {
        {"fields under custom.a, no sender name", R"({"custom":{"a":{"sender":17,"mode":1,"type":2}}})", "17 1 2 Opponent"},
        {"fields at the top, the sender as text", R"({"sender":"42","mode":1,"type":1,"senderName":"Bo"})", "42 1 1 Bo"},
        {"fields under a", R"({"a":{"sender":9,"mode":"2","type":2,"senderName":"Cy"}})", "9 2 2 Cy"},
        {"a number beyond 32 bits wraps, a word is 0", R"({"sender":4294967301,"mode":"fast","type":2})", "5 0 2 Opponent"},
        {"no type", R"({"sender":17,"mode":1})", ""},
        {"not JSON", "sender=17&mode=1&type=2", ""},
        {"JSON that is not an object", R"([{"sender":17,"mode":1,"type":2}])", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notify(c.payload);
        const auto lines = handedOver();
        if (*c.pending) EXPECT_EQ(lines, (std::vector<std::string>{c.pending}));
        else EXPECT_TRUE(lines.empty());
        // Handing over clears the pending challenge, so a second call finds nothing.
        EXPECT_TRUE(handedOver().empty()) << "handed over at most once";
    }

    // Two before the menu shows: the later wins; a notification that resumed the app counts too.
    notify(R"({"sender":1,"mode":1,"type":1,"senderName":"First"})");
    notify(R"({"sender":2,"mode":1,"type":2,"senderName":"Second"})", "resumed");
    EXPECT_EQ(handedOver(), (std::vector<std::string>{"2 1 2 Second"}));
    // One without the three fields leaves a pending one as it was.
    notify(R"({"sender":3,"mode":1,"type":2})");
    notify(R"({"custom":{"sender":4}})");
    EXPECT_EQ(handedOver(), (std::vector<std::string>{"3 1 2 Opponent"}));
}

TEST_F(PushNotifications, TheDeviceTokenIsNeverLogged) {
    // Init must come first, because the token handlers called below are filled in by the setup.
    manager().init();
    push->handlers.tokenRegistered("token-8c1f55e2");
    push->handlers.tokenFailed("14", "no network");
    EXPECT_FALSE(log.anywhereContains("token-8c1f55e2"));
    // A failure is logged with its code and message; only the token itself stays out.
    EXPECT_TRUE(log.anywhereContains("Push token registration failed: 14 no network"));
}

}  // namespace
}  // namespace vortalis
