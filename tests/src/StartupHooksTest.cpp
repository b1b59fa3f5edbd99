// The platform hooks of the start-up: payments at "preInit", push notifications at the first
// "SHOW_SECOND_SCENE", and the phone edition's network check through the device services.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "config/AppSettings.h"
#include "manager/LocalNotificationManager.h"
#include "manager/NotificationManager.h"
#include "manager/payments/PaymentsManager.h"
#include "platform/PlatformServices.h"
#include "support/PlatformDoubles.h"

namespace vortalis::test {
namespace {

// Starts the program with doubles in place of the device and push services and writes what happens
// on one timeline, so that a single comparison checks both the order and the number of events.
// SetUp hands over the current doubles; a test then chooses the platform and the network type, and
// only after that calls startRecording, which starts the program and runs its first frames. Later
// steps come from the device double or the event bus, each followed by a few more frames before
// the timeline is looked at again.
class StartupHooks : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        disk->files["Vrt_Account"] = R"({"TUTORIAL_SHOWN":true,"NEW_USER":"false"})";
        AppSettings::setOverride(AppSettings::PUSH_APP_ID, "3f2c9a10-7d4e-4b8a-9c21-5e6f7a8b9c0d");
        AppSettings::setOverride(AppSettings::PUSH_SENDER_NUMBER, "123456789012");
        PlatformServices::deviceServices(device);
        PlatformServices::pushService(push);
    }

    // Starts with the pre-initialisation, the bus's internet-lost requests and the main menu
    // recorded on one timeline; the pre-initialisation ends at once.
    void startRecording() {
        auto& line = timeline;
        start([this, &line](ControllerFactory&, CommandFactory& commands) {
            // The payments state is read while the command runs, so the entry "payments started"
            // shows that payments were up before the pre-initialisation, not merely by the end of
            // the start.
            register_(commands, "preInitCommand", [&line](const engine::Value& args) {
                line.push_back(std::string("preInitCommand, payments ") +
                               (PaymentsManager::instance().started() ? "started" : "not started"));
                args.get("callback").call({args.get("callbackParam")});
            });
        });
        auto& bus = CustomEventDispatcher::instance();
        // Captures this and not the double, so the count comes from the push double held when the
        // scene arrives. A count of 1 in the entry means the set-up had already been made when
        // this listener ran.
        bus.addEventListener("SCENE_INIT", [this, &line](engine::Event& event) {
            line.push_back("scene " + event.data().toText() + ", push set-ups " + std::to_string(push->setups.size()));
        });
        for (const char* type : {"showInternetLostPopup", "hideInternetLostPopup"})
            bus.addEventListener(type, [&line, name = std::string(type)] { line.push_back(name); });
        frames(3);
    }

    std::shared_ptr<DeviceServicesDouble> device = std::make_shared<DeviceServicesDouble>();
    std::shared_ptr<PushServiceDouble> push = std::make_shared<PushServiceDouble>();
    std::vector<std::string> timeline;
};

TEST_F(StartupHooks, PaymentsStartAtPreInitAndPushNotificationsOnceAtTheSecondScene) {
    struct Case {
        const char* name;
        const char* platform;
        int network;
        std::vector<std::string> timeline;
        int networkReads;
    };
    // The desktop case has no network and still reaches the menu with 0 reads, so a check made
    // there would show. The phone case gets the hide message ahead of the pre-initialisation
    // although no loss was shown before it.
    const Case cases[] = {
        {"the desktop never asks the network", "standalone", IDeviceServices::NETWORK_NONE,
         {"preInitCommand, payments started", "scene mainMenuScene, push set-ups 1"}, 0},
        {"a phone with a network", "mobile", IDeviceServices::NETWORK_WIFI,
         {"hideInternetLostPopup", "preInitCommand, payments started", "scene mainMenuScene, push set-ups 1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order counts: restart, then fresh doubles so that no counts carry over from the
        // former case, then SetUp by hand to register them. The platform and the network type must
        // be set before startRecording.
        restart();
        device = std::make_shared<DeviceServicesDouble>();
        push = std::make_shared<PushServiceDouble>();
        SetUp();
        timeline.clear();
        AppSettings::setOverride(AppSettings::PLATFORM, c.platform);
        device->type = c.network;
        startRecording();
        EXPECT_EQ(timeline, c.timeline);
        EXPECT_EQ(device->typeReads, c.networkReads);
        EXPECT_EQ(device->starts, c.networkReads) << "the device services start with the phone's first check";

        // Asked for again (the tutorial's way back, a second "proceedToMainScene"): nothing more.
        CustomEventDispatcher::instance().dispatchEventWith(
            "updateGameManager", false, engine::Value::object({{"actionName", "proceedToMainScene"}}));
        frames(2);
        // The desktop stays at 2 timeline entries and the phone at 3, so a repeated
        // pre-initialisation or scene would show in the size even if the push service were left
        // alone.
        EXPECT_EQ(push->setups.size(), 1u);
        EXPECT_EQ(timeline.size(), c.timeline.size());
    }
}

// With no network at the phone's check the start waits at "preInit" behind the internet-lost
// message; the network's return starts it once; after the first scene a loss changes nothing.
TEST_F(StartupHooks, APhoneWithoutANetworkWaitsForItsReturn) {
    AppSettings::setOverride(AppSettings::PLATFORM, "mobile");
    device->type = IDeviceServices::NETWORK_NONE;
    startRecording();
    EXPECT_EQ(timeline, (std::vector<std::string>{"showInternetLostPopup"}));
    EXPECT_TRUE(program->mainClass().internetLostShown());
    EXPECT_FALSE(PaymentsManager::instance().started());

    device->change(IDeviceServices::NETWORK_NONE, false);
    frames(2);
    EXPECT_EQ(timeline.size(), 2u) << "still none: the message again, nothing started";
    EXPECT_EQ(device->starts, 1) << "started once, at the first check";

    device->change(IDeviceServices::NETWORK_MOBILE);
    frames(3);
    // The two waiting messages stay on the timeline and the network's return adds three entries, 2
    // + 3 = 5, with the message hidden before the pre-initialisation runs.
    EXPECT_EQ(timeline, (std::vector<std::string>{"showInternetLostPopup", "showInternetLostPopup",
                                                  "hideInternetLostPopup", "preInitCommand, payments started",
                                                  "scene mainMenuScene, push set-ups 1"}));
    EXPECT_FALSE(program->mainClass().internetLostShown());

    // Holds the 5 entries reached so far; a loss and a return after the menu must add neither
    // message.
    const auto before = timeline.size();
    device->change(IDeviceServices::NETWORK_NONE, false);
    device->change(IDeviceServices::NETWORK_WIFI);
    frames(2);
    EXPECT_EQ(timeline.size(), before);
    EXPECT_FALSE(program->mainClass().internetLostShown());
    EXPECT_EQ(doubles["preInitCommand"]->executions.size(), 1u);
}

}  // namespace
}  // namespace vortalis::test
