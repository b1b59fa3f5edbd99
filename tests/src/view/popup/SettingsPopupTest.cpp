// The settings popup: its labels by edition and opener, the live volumes, the one mute, the ways
// out, the one-time report, and that every close saves the player state.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "config/AppConstants.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/ToggleButton.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "support/PopupSceneFixture.h"
#include "support/ResourceStoreFixture.h"
#include "utils/FlashCookies.h"
#include "utils/ui/StickySlider.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"
#include "view/popup/QueuePopupManager.h"
#include "view/popup/SettingsPopup.h"

using namespace vortalis;

namespace {

// Opens the settings popup from different screens and platforms, then drags, taps and closes it as
// a player would. Results are read from the places the popup writes to: the live sound transforms
// in AccountCache, the mute state in SoundManager, the recorded commands and the saved cookie
// data. SetUp gives each test memory-backed storage and the descriptions from the repository, and
// open sets the platform before it builds the popup. Much of this state is static or held in
// singletons, so TearDown puts the platform, the hooks and the storage back.
class Settings : public test::PopupSceneFixture {
protected:
    void SetUp() override {
        test::PopupSceneFixture::SetUp();
        // The reset drops what an earlier test left, and the memory provider is in place before
        // init, so the account data of a test starts empty and stays out of lasting storage.
        FlashCookies::reset();
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>());
        FlashCookies::init("Vrt_Account");
        AccountCache::instance().init(&CustomEventDispatcher::instance());
        std::ifstream file(test::repositoryRoot() + "content/descriptions.json");
        std::stringstream text;
        // A file that can't be opened raises no error here: the stream just yields empty text, and
        // the trouble shows later, when the store or a popup is built from it.
        text << file.rdbuf();
        store = std::make_unique<test::StoreFixture>(text.str());
        commands = recordCommands();
    }
    // The hooks are static and the tests' lambdas hold references to their local variables, so a
    // hook left in place would write to a dead variable when a later test triggers it. The storage
    // provider goes last, after the base fixture and the cookies have finished with it.
    void TearDown() override {
        AppConstants::platform = std::string(AppConstants::PLATFORM_WEB);
        SettingsPopup::setLogSubmitter({});
        SettingsPopup::setApplicationExit({});
        SettingsPopup::setFullScreenSwitch({});
        store.reset();
        test::PopupSceneFixture::TearDown();
        FlashCookies::reset();
        engine::LocalStorage::setProvider(nullptr);
    }
    // Sets the platform first, because the labels and the full screen button depend on it. A type
    // id that yields no settings popup is reported as a failure and returned as null; ASSERT_TRUE
    // can't be used in a function that returns a value. The step lets the scene advance before a
    // test touches the popup.
    std::shared_ptr<SettingsPopup> open(std::string_view from, std::string_view platform = AppConstants::PLATFORM_WEB) {
        AppConstants::platform = std::string(platform);
        auto popup = std::dynamic_pointer_cast<SettingsPopup>(
            PopupFactory::createPopupByTypeId("popup-settings", engine::Value::object({{"from", std::string(from)}})));
        EXPECT_TRUE(popup);
        if (!popup) return nullptr;
        PopUpManager::addPopUp(popup);
        step(0.1);
        return popup;
    }
    // Reads the stored record, not the live transform, so it shows a new volume only once the
    // popup has saved it.
    double savedVolume(std::string_view key) const {
        return AccountCache::instance().getCookieData().get("volume").get(key).toNumber();
    }
    // Drags along the slider's track from one fraction of its width to another.
    void drag(const engine::Slider& slider, double from, double to) {
        const auto bounds = slider.getBounds(nullptr);
        const double y = bounds.y + bounds.height / 2;
        press(bounds.x + bounds.width * from, y);
        // The move goes through the halfway point, so the slider sees motion before the end is
        // reached. With a track 300 wide, a drag from 0.5 to 0 presses at 150, passes 75 and is
        // released at 0, counted from the left edge.
        move(bounds.x + bounds.width * (from + to) / 2, y);
        move(bounds.x + bounds.width * to, y);
        release(bounds.x + bounds.width * to, y);
    }

    // Held by pointer so that TearDown can release it before the base fixture goes.
    std::unique_ptr<test::StoreFixture> store;
    std::shared_ptr<CommandLog> commands;
};

// One opener and platform with the labels expected there. The fullScreen flag says whether the
// button exists, not whether full screen is on.
struct LabelCase {
    const char* from;
    std::string_view platform;
    const char* quit;
    const char* ok;
    bool fullScreen;
};
// From the main menu the platform decides: Steam quits where the others log out, and mobile has no
// full screen button. From the other screens the opener decides the quit label, and no row there
// has a full screen button.
const LabelCase kLabels[] = {
    {"mainMenu", AppConstants::PLATFORM_STEAM, "Quit", "OK", true},
    {"mainMenu", AppConstants::PLATFORM_WEB, "Log out", "OK", true},
    {"mainMenu", AppConstants::PLATFORM_MOBILE, "Log out", "OK", false},
    {"battle", AppConstants::PLATFORM_WEB, "Concede", "Return to game", false},
    {"preparationView", AppConstants::PLATFORM_STEAM, "Concede", "Return to game", false},
    {"tutorial", AppConstants::PLATFORM_WEB, "Leave tutorial", "Return to game", false},
};

}  // namespace

TEST_F(Settings, ItsButtonsSayWhatLeavingDoesFromWhereItWasOpened) {
    for (const auto& c : kLabels) {
        SCOPED_TRACE(std::string(c.from) + " on " + std::string(c.platform));
        auto popup = open(c.from, c.platform);
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->quitButton()->label(), c.quit);
        EXPECT_EQ(popup->okButton()->label(), c.ok);
        // The style follows the length of the label: the short "OK" takes the normal button and
        // "Return to game" the small one. Wrapping c.ok in a string compares the characters, not
        // the pointers.
        EXPECT_TRUE(popup->okButton()->styleNameList().contains(std::string(c.ok) == "OK" ? "MENU_NEXT_BUTTON"
                                                                                          : "MENU_NEXT_SMALL_BUTTON"));
        EXPECT_EQ(popup->fullScreenButton() != nullptr, c.fullScreen);
        ASSERT_TRUE(popup->submitLogsButton());
        EXPECT_EQ(popup->submitLogsButton()->label(), "Submit Logs");
        popup->closePopup();
    }
}

TEST_F(Settings, TheSlidersSetTheVolumesLiveAndMusicIsNeverSilent) {
    auto popup = open("mainMenu");
    auto& cache = AccountCache::instance();
    drag(*popup->musicSlider(), 0.5, 0.0);
    EXPECT_DOUBLE_EQ(popup->musicSlider()->value(), 0);
    // The slider itself reaches 0, but the music volume stops at its minimum. The sound group
    // below has no such floor and does reach 0.
    EXPECT_DOUBLE_EQ(cache.musicTransform()->volume, SettingsPopup::MIN_MUSIC_VOLUME);
    drag(*popup->soundSlider(), 0.5, 0.0);
    EXPECT_DOUBLE_EQ(cache.soundsTransform()->volume, 0);
    drag(*popup->voiceSlider(), 0.2, 1.0);
    EXPECT_DOUBLE_EQ(cache.voTransform()->volume, 1);
    // The value follows the finger while it moves.
    const auto bounds = popup->soundSlider()->getBounds(nullptr);
    const double y = bounds.y + bounds.height / 2;
    press(bounds.x + bounds.width * 0.1, y);
    const double first = popup->soundSlider()->value();
    move(bounds.x + bounds.width * 0.6, y);
    // Checked before the release, so a value set only on letting go would fail. The 30 is in the
    // slider's own units, which are much larger than the 0 to 1 of the volumes.
    EXPECT_GT(popup->soundSlider()->value(), first + 30);
    release(bounds.x + bounds.width * 0.6, y);

    tapOn(*popup->backButton());
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
    // What is stored is the volume after the floor was applied, not the slider's 0, and voice
    // comes back as 1 from the drag to the right end.
    EXPECT_NEAR(savedVolume("music"), SettingsPopup::MIN_MUSIC_VOLUME, 1e-9) << "saved on close";
    EXPECT_NEAR(savedVolume("vo"), 1, 1e-9);
}

TEST_F(Settings, OneToggleMutesAllThreeGroupsAndLocksTheSliders) {
    auto popup = open("mainMenu");
    tapOn(*popup->muteToggle());
    for (std::string_view group : {"music", "sounds", "vo"})
        EXPECT_TRUE(SoundManager::instance().isMute(group)) << group;
    EXPECT_EQ(popup->muteToggle()->label(), "Sound on");
    for (const auto& slider : {popup->musicSlider(), popup->soundSlider(), popup->voiceSlider()}) {
        EXPECT_FALSE(slider->isEnabled());
        EXPECT_FALSE(slider->showThumb());
    }
    const double before = popup->soundSlider()->value();
    // On a live slider this drag would end at nine tenths of the track, so an unchanged value
    // shows that the touches were ignored.
    drag(*popup->soundSlider(), 0.1, 0.9);
    EXPECT_DOUBLE_EQ(popup->soundSlider()->value(), before) << "a disabled slider ignores touches";
    popup->closePopup();

    // Opened while the music is muted: the toggle shows it and the other groups follow.
    SoundManager::instance().mute(engine::Value::object({{"group", "sounds"}, {"mute", "mute_off"}}));
    // Music and voice are still muted from the first popup, because the mute lives in SoundManager
    // and outlasts it. Only sounds was switched back on, and opening the popup has to bring it in
    // line again.
    auto again = open("mainMenu");
    EXPECT_TRUE(again->muteToggle()->isSelected());
    EXPECT_TRUE(SoundManager::instance().isMute("sounds"));
    tapOn(*again->muteToggle());
    for (std::string_view group : {"music", "sounds", "vo"})
        EXPECT_FALSE(SoundManager::instance().isMute(group)) << group;
    EXPECT_TRUE(again->musicSlider()->showThumb());
    again->closePopup();
}

TEST_F(Settings, LeavingRunsTheCommandOfWhereItWasOpened) {
    auto battle = open("battle");
    tapOn(*battle->quitButton());
    // The whole list is compared here, which also proves that nothing else ran. Later steps look
    // at the last name only, since the log keeps growing through the test.
    ASSERT_EQ(commands->names, (std::vector<std::string>{"concedeGameCommand"}));
    EXPECT_EQ(commands->data[0].get("from").toText(), "battle");
    EXPECT_FALSE(PopUpManager::isPopUp(battle.get()));

    auto tutorial = open("tutorial");
    tapOn(*tutorial->quitButton());
    EXPECT_EQ(commands->names.back(), "skipTutorialCommand");

    // A linked email makes this player more than a guest, so quitting logs out at once, with no
    // confirmation between, and clears the email data.
    AccountCache::instance().setServiceData("email", engine::Value::object({{"email", "a@b.cd"}}));
    auto menu = open("mainMenu");
    tapOn(*menu->quitButton());
    EXPECT_EQ(commands->names.back(), "logoutCommand");
    EXPECT_TRUE(AccountCache::instance().getServiceData("email").isNullish());

    bool exited = false;
    // The hook takes the place of the real exit, so the test can see the request and go on
    // running.
    SettingsPopup::setApplicationExit([&] { exited = true; });
    auto steam = open("mainMenu", AppConstants::PLATFORM_STEAM);
    tapOn(*steam->quitButton());
    EXPECT_TRUE(exited);
    steam->closePopup();
}

TEST_F(Settings, AGuestLogsOutOnlyThroughTheWipeConfirmation) {
    // No email is linked here, unlike in the test above, so the player counts as a guest and
    // leaving has to be confirmed first.
    AccountCache::instance().setServiceData("previousSession", 1);
    auto popup = open("mainMenu");
    tapOn(*popup->quitButton());
    ASSERT_TRUE(popup->wipeConfirmation());
    // The confirmation is shown on another layer, which lets the settings popup stay open while
    // the player decides.
    EXPECT_TRUE(PopUpManager::getLayerPopupManager("topPopupLayer")->shownPopUp() == popup->wipeConfirmation());
    EXPECT_TRUE(commands->names.empty());
    tapOn(*popup->wipeConfirmation()->cancelButtons().front());
    EXPECT_TRUE(commands->names.empty());
    EXPECT_TRUE(PopUpManager::isPopUp(popup.get())) << "still logged in, still open";

    tapOn(*popup->quitButton());
    tapOn(*popup->wipeConfirmation()->okButtons().front());
    // Exactly one entry after two taps on quit: the cancelled attempt has added nothing.
    EXPECT_EQ(commands->names, (std::vector<std::string>{"logoutCommand"}));
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
    EXPECT_EQ(AccountCache::instance().getServiceData("previousSession").toNumber(), 0);
}

TEST_F(Settings, TheReportIsSentOnceOnTheReleaseAfterThePress) {
    int sent = 0;
    SettingsPopup::setLogSubmitter([&](const std::string&) { ++sent; });
    auto popup = open("mainMenu");
    // The test keeps its own pointer, since the popup gives up the button once the report is sent
    // and the parent check below still needs the object.
    const auto button = popup->submitLogsButton();
    const auto centre = centreOf(*button);
    press(centre.x, centre.y);
    EXPECT_EQ(sent, 0) << "not on the press";
    release(centre.x, centre.y);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(popup->submitLogsButton(), nullptr);
    EXPECT_EQ(button->parent(), nullptr);
    // One tap where the button was and one elsewhere, to show that no later release sends the
    // report again.
    tap(centre.x, centre.y);
    tap(100, 300);
    EXPECT_EQ(sent, 1);

    int switched = 0;
    SettingsPopup::setFullScreenSwitch([&] { ++switched; });
    // The press alone only prepares the switch. The release comes at a different point on purpose,
    // as it need not hit the button.
    press(centreOf(*popup->fullScreenButton()).x, centreOf(*popup->fullScreenButton()).y);
    EXPECT_EQ(switched, 0);
    release(300, 300);
    EXPECT_EQ(switched, 1) << "the next release anywhere";
    popup->closePopup();
}

TEST_F(Settings, TheBackEventClosesItAndItDraws) {
    auto popup = open("mainMenu", AppConstants::PLATFORM_STEAM);
    const auto picture = draw("settings");
    ASSERT_FALSE(picture.isEmpty());
    // The range from 312 to 712 is centred on 512, the middle of the 1024 wide stage. Counting
    // near-white pixels proves that text was drawn without tying the test to exact glyph shapes.
    EXPECT_GT(test::countNear(picture, 312, 30, 712, 100, {255, 255, 255, 255}, 60), 200) << "the title";
    const auto quit = popup->quitButton()->getBounds(nullptr);
    EXPECT_LT(quit.x, 40);
    EXPECT_GT(quit.bottom(), 576 - 40) << "bottom left";
    const auto ok = popup->okButton()->getBounds(nullptr);
    EXPECT_GT(ok.right(), 1024 - 40);
    const auto music = popup->musicSlider()->getBounds(nullptr);
    EXPECT_GT(music.width, 300) << "the slider takes its placeholder's size";
    // Sent through the shared dispatcher and not to the popup, so this passes only if the open
    // popup listens there.
    CustomEventDispatcher::instance().dispatchEventWith(BasePopup::GO_BACK);
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
}
