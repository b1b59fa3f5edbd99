/*
 * Checks how the controller factory creates, holds and drops controllers, using a stub that counts
 * its own constructions and cleanings. The fixture registers a creator for two names, and the
 * tests then ask for controllers, clean them by name or by instance, and compare the counts with
 * the list of active controllers. The counts live outside the stubs, so they can still be read
 * once the factory has let a controller go. A name has to be registered before a request for it
 * yields anything.
 */
#include "controller/ControllerFactory.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/ControllerConfig.h"
#include "support/LogCapture.h"

using vortalis::BaseView;
using vortalis::ControllerConfig;
using vortalis::ControllerFactory;
using vortalis::IController;

namespace {

struct Counters {
    int constructed = 0;
    int cleaned = 0;
};

class CountingController : public IController {
public:
    // Counting in the constructor makes the number of creator runs visible, even for an instance
    // that no test keeps.
    explicit CountingController(Counters& counters) : _counters(counters) { ++_counters.constructed; }
    void init(const engine::Value&) override {}
    void setSceneAsset(std::shared_ptr<engine::Image>) override {}
    void transitionComplete() override {}
    void reconnect() override {}
    void cleanBeforeTransition() override {}
    std::shared_ptr<BaseView> currentView() const override { return nullptr; }
    void clean() override {
        ++_counters.cleaned;
        if (onClean) onClean();
    }
    double transintonIn() override { return 0; }
    double transintonOut() override { return 0; }

    // Runs inside clean(), after the count went up, so a test can call back into the factory while
    // a cleaning is under way. Empty unless a test sets it.
    std::function<void()> onClean;

private:
    // A reference, so instances made with the same Counters add to one total. The Counters must
    // still exist whenever clean() runs.
    Counters& _counters;
};

class ControllerFactoryTest : public testing::Test {
protected:
    // Only these two names get a creator. GAME_SETTINGS_CONTROLLER is left out, and a test below
    // relies on that.
    ControllerFactoryTest() {
        factory.registerController(ControllerConfig::MAIN_MENU_CONTROLLER,
                                   [this] { return std::make_shared<CountingController>(mainMenu); });
        factory.registerController(ControllerConfig::SCENE_CONTROLLER,
                                   [this] { return std::make_shared<CountingController>(scene); });
    }
    // The unchecked downcast holds because the fixture's creators make nothing but
    // CountingController. A null result stays null.
    std::shared_ptr<CountingController> get(std::string_view name) {
        return std::static_pointer_cast<CountingController>(factory.getControllerByName(name));
    }

    // Members are destroyed in reverse order, so the factory goes before the counters that its
    // controllers refer to. Keep it declared last.
    Counters mainMenu;
    Counters scene;
    ControllerFactory factory;
};

TEST_F(ControllerFactoryTest, SameInstanceUntilCleanedThenANewOne) {
    auto first = factory.getControllerByName("MainMenuController");
    EXPECT_EQ(first, factory.getControllerByName("MainMenuController"));
    EXPECT_EQ(mainMenu.constructed, 1);

    factory.cleanControllerByName("MainMenuController");
    EXPECT_EQ(mainMenu.cleaned, 1);
    auto second = factory.getControllerByName("MainMenuController");
    // The first instance is still held here, so the new one cannot reuse its address and pass for
    // it.
    EXPECT_NE(first, second);
    EXPECT_EQ(mainMenu.constructed, 2);  // the constructor runs again
    EXPECT_EQ(mainMenu.cleaned, 1);

    factory.cleanControllerByName("MainMenuController");
    factory.cleanControllerByName("MainMenuController");  // slot already empty
    EXPECT_EQ(mainMenu.cleaned, 2);
}

TEST_F(ControllerFactoryTest, UnregisteredNamesYieldNothingAndStoreNothing) {
    // The second name differs from a registered one only in its first letter, so the lookup must
    // respect case.
    for (std::string_view name : {ControllerConfig::GAME_SETTINGS_CONTROLLER, std::string_view("mainMenuController"),
                                  std::string_view("")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(factory.getControllerByName(name), nullptr);
        factory.cleanControllerByName(name);
    }
    // A failed lookup must not leave a null entry behind in the list.
    EXPECT_TRUE(factory.getActiveControllers().empty());
}

TEST_F(ControllerFactoryTest, CleaningANeverRequestedNameConstructsNothing) {
    factory.cleanControllerByName("MainMenuController");
    EXPECT_EQ(mainMenu.constructed, 0);
    EXPECT_EQ(mainMenu.cleaned, 0);
}

TEST_F(ControllerFactoryTest, ActiveControllersAreTheHeldInstances) {
    EXPECT_TRUE(factory.getActiveControllers().empty());
    auto sceneController = factory.getControllerByName("SceneController");
    auto menu = factory.getControllerByName("MainMenuController");
    EXPECT_THAT(factory.getActiveControllers(), testing::UnorderedElementsAre(sceneController, menu));
    factory.cleanControllerByName("MainMenuController");
    EXPECT_THAT(factory.getActiveControllers(), testing::ElementsAre(sceneController));
}

TEST_F(ControllerFactoryTest, CleanControllerByInstance) {
    vortalis::test::LogCapture log;
    auto menu = factory.getControllerByName("MainMenuController");
    auto outsider = std::make_shared<CountingController>(mainMenu);  // built outside the factory

    // The outsider shares the mainMenu counts, so a zero below shows that neither it nor the held
    // menu was cleaned.
    factory.cleanController(outsider);
    factory.cleanController(nullptr);
    EXPECT_EQ(mainMenu.cleaned, 0);

    factory.cleanController(menu);
    EXPECT_EQ(mainMenu.cleaned, 1);
    EXPECT_THAT(log.output(), testing::Contains("Cleaning controller MainMenuController"));
    EXPECT_NE(factory.getControllerByName("MainMenuController"), menu);
}

// The slot may be emptied only after clean() has returned. Were it emptied first, the request from
// inside would build a second controller and the constructed count would be 2 instead of 1.
TEST_F(ControllerFactoryTest, RequestFromInsideCleanStillGetsTheInstanceBeingCleaned) {
    auto menu = get("MainMenuController");
    std::shared_ptr<IController> seenDuringClean;
    menu->onClean = [&] { seenDuringClean = factory.getControllerByName("MainMenuController"); };
    factory.cleanControllerByName("MainMenuController");
    EXPECT_EQ(seenDuringClean, menu);
    EXPECT_EQ(mainMenu.constructed, 1);
    EXPECT_TRUE(factory.getActiveControllers().empty());
}

TEST_F(ControllerFactoryTest, RegisteringAgainDropsTheInstanceWithoutCleaning) {
    auto old = factory.getControllerByName("MainMenuController");
    Counters replacement;
    factory.registerController("MainMenuController", [&] { return std::make_shared<CountingController>(replacement); });
    EXPECT_TRUE(factory.getActiveControllers().empty());
    EXPECT_NE(factory.getControllerByName("MainMenuController"), old);
    EXPECT_EQ(mainMenu.cleaned, 0);
    // The instance came from the new creator: its own Counters went from 0 to 1.
    EXPECT_EQ(replacement.constructed, 1);
}

}  // namespace
