/*
 * Checks how launch links fill a referral record, what run tags look like, and how the running
 * program reacts to bus events and to changes of the window's focus. The link and tag tests call
 * static functions of MainClass and need no program. The MainClassRun tests first call start(),
 * which builds a headless program, then drive it through the shared event dispatcher or
 * App::handleEvent and read the result from MainClass, App and the fixture's records.
 */
#include "MainClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartupFixture.h"
#include "engine/crypto/Base64.h"

namespace vortalis::test {
namespace {

struct LaunchCase {
    const char* name;
    // All links of a case go into the same record; the fields below are what it must hold after
    // the last one.
    std::vector<std::string> links;  // read in order into one launch record
    const char* ref;
    int refuid;
    bool befriend;
};

// A refuid of -1 marks a link without a query, 0 a query that names no valid referrer. The default
// tag is expected only where no ref and no valid referrer came: refuid=7 alone leaves ref empty,
// while refuid=4x2 counts as 0 and gives the default.
const LaunchCase kLaunchCases[] = {
    {"referral, referrer and befriending", {"vortalis://open?ref=YWJj&refuid=42&f=y"}, "abc", 42, true},
    {"no query: the default tag", {"vortalis://open"}, "corvel", -1, false},
    {"only f=n: the default tag, no befriending", {"vortalis://open?f=n"}, "corvel", 0, false},
    {"a later key of the same name wins", {"vortalis://x?refuid=1&refuid=7"}, "", 7, false},
    {"a referrer id that is no number counts as none", {"vortalis://x?refuid=4x2"}, "corvel", 0, false},
    {"a later link keeps what it does not replace", {"vortalis://x?ref=YWJj&f=y", "vortalis://x?refuid=5"}, "abc", 5, true},
};

TEST(MainClassLaunch, LinksFillTheReferralRecord) {
    for (const auto& c : kLaunchCases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so that nothing carries over from the row before.
        LaunchData data;
        for (const auto& link : c.links) MainClass::readLaunchParameters(link, data);
        EXPECT_EQ(data.ref, c.ref);
        EXPECT_EQ(data.refuid, c.refuid);
        EXPECT_EQ(data.reffriend, c.befriend);
    }
}

TEST(MainClassLaunch, RunTagsAreEightHexadecimalCapitals) {
    bool sawF = false;
    for (int i = 0; i < 400; ++i) {
        const std::string tag = MainClass::makeRunTag();
        ASSERT_EQ(tag.size(), 8u);
        EXPECT_EQ(tag.find_first_not_of("0123456789ABCDEF"), std::string::npos) << tag;
        sawF = sawF || tag.find('F') != std::string::npos;
    }
    // 400 tags hold 3200 digits. With evenly drawn digits a run without a single F is practically
    // impossible, so this catches a range that stops at E.
    EXPECT_TRUE(sawF);
}

class MainClassRun : public StartupFixture {};

TEST_F(MainClassRun, TheSplashGoesOnceAndTheInternetLostMessageShowsOnce) {
    start();
    int completes = 0;
    program->mainClass().addEventListener(MainClass::COMPLETE, [&] { ++completes; });
    auto& bus = CustomEventDispatcher::instance();
    bus.dispatchEventWith("removeSplashScreen");
    // The second request finds the splash already gone and must not raise COMPLETE again.
    bus.dispatchEventWith("removeSplashScreen");
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(program->mainClass().splashShown());

    // Hiding what was never shown must not bring up a box.
    bus.dispatchEventWith("hideInternetLostPopup");
    EXPECT_TRUE(failureBoxes.empty());
    bus.dispatchEventWith("showInternetLostPopup");
    bus.dispatchEventWith("showInternetLostPopup");
    EXPECT_EQ(failureBoxes.size(), 1u);
    EXPECT_TRUE(program->mainClass().internetLostShown());
    bus.dispatchEventWith("hideInternetLostPopup");
    EXPECT_FALSE(program->mainClass().internetLostShown());
}

// The phone edition pauses when it loses the foreground: the clocks stop and the bus holds its
// events; on return the held events come first, in order, and the frame rate is back.
TEST_F(MainClassRun, ThePhoneEditionPausesAndResumesInOrder) {
    // Set before start(), so that the program is already created as the phone edition.
    AppSettings::setOverride(AppSettings::PLATFORM, "mobile");
    std::vector<std::string> seen;
    start([&](ControllerFactory&, CommandFactory& commands) {
        // Presence commands and bus events go into one list, so that their order can be compared
        // at the end.
        register_(commands, "pushStateCommand", [&](const engine::Value& args) {
            seen.push_back("presence " + args.get("status").toText());
        });
    });
    auto& app = program->app();
    auto& bus = CustomEventDispatcher::instance();
    bus.addEventListener("held", [&] { seen.push_back("held event"); });

    SDL_Event focus{};
    focus.type = SDL_APP_WILLENTERBACKGROUND;
    app.handleEvent(focus);
    EXPECT_TRUE(program->mainClass().isPaused());
    EXPECT_FALSE(app.isStarted());
    EXPECT_EQ(app.frameRate(), 0.1);
    const double clockBefore = app.juggler()->elapsedTime();
    bus.dispatchEventWith("held");
    // Three frames would move a running clock by 0.05 seconds.
    frames(3);
    EXPECT_EQ(app.juggler()->elapsedTime(), clockBefore);

    focus.type = SDL_APP_DIDENTERFOREGROUND;
    app.handleEvent(focus);
    EXPECT_FALSE(program->mainClass().isPaused());
    EXPECT_TRUE(app.isStarted());
    EXPECT_EQ(app.frameRate(), 60);
    // The held event comes between the two presence commands: it was not delivered during the
    // pause, and it arrives before the restore is announced.
    EXPECT_EQ(seen, (std::vector<std::string>{"presence suspended", "held event", "presence restore"}));
}

TEST_F(MainClassRun, TheDesktopEditionNeverPauses) {
    start();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    program->app().handleEvent(focus);
    EXPECT_FALSE(program->mainClass().isPaused());
    EXPECT_TRUE(program->app().isStarted());
}

}  // namespace
}  // namespace vortalis::test
