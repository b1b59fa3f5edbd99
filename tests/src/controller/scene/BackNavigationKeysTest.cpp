/*
 * Sends key events to a bare dispatcher and checks what BackNavigationKeys, listening there, makes
 * of them: a step back, a request for the battle's settings, a popup closed or answered, or
 * nothing. The outcome is read from the key-down event's prevented default, from the fixture's
 * journal of scene events and from PopUpManager. A held key acts once and acts again only after
 * its key-up, so tests hold a key by leaving the release out. Popup layers are static state: they
 * are created on the game view before a popup is added and reset at the end.
 */
#include "controller/scene/BackNavigationKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/display/KeyboardEvent.h"
#include "engine/display/Stage.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/input/TextInputHub.h"
#include "minigames/interfaces/IHud.h"
#include "support/SceneFlowFixture.h"
#include "view/popup/BasePopup.h"
#include "view/popup/GenericPopup.h"
#include "view/popup/PopUpManager.h"

using namespace vortalis;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class BackNavigationKeysTest : public test::SceneFlowFixture {
protected:
    // Presses and releases a key on the stage; whether the window was told to drop it.
    bool press(std::uint32_t keyCode, bool release = true) {
        engine::KeyboardEvent down(engine::KeyboardEvent::KEY_DOWN, keyCode);
        stage.dispatchEvent(down);
        // Without the key-up the key counts as held, and a further press of it is a repeat. A test
        // that leaves it out has to send the key-up itself before the key can act again.
        if (release) {
            engine::KeyboardEvent up(engine::KeyboardEvent::KEY_UP, keyCode);
            stage.dispatchEvent(up);
        }
        // Only the key-down decides the result; what happens to the key-up is not looked at.
        return down.isDefaultPrevented();
    }
    // Keeps the journal's order, so a test can check that the scenes are set up before GO_BACK is
    // reported.
    std::vector<std::string> steps() const { return journalOf({"SCENE_INIT", "GO_BACK"}); }

    // A fixture member, so it outlives the BackNavigationKeys that each test builds on it as a
    // local.
    engine::EventDispatcher stage;
};

}  // namespace

TEST_F(BackNavigationKeysTest, EscapeAndTheBackButtonStepBack) {
    BackNavigationKeys keys(stage, scenes);
    for (std::uint32_t key : {engine::KeyCode::ESCAPE, engine::KeyCode::BACK}) {
        SCOPED_TRACE(key);
        // Each key starts from the same scene, and the journal is cleared after the change, so
        // that only what the key causes is compared.
        bus().executeChangeSceneCommand("practiceScene");
        journal->clear();
        EXPECT_TRUE(press(key));
        EXPECT_THAT(steps(), ElementsAre("SCENE_INIT mainHudScene", "SCENE_INIT playScene", "GO_BACK"));
    }
    journal->clear();
    // An ordinary letter and BACKSPACE, which is a different key from BACK, must pass through:
    // they are not prevented and move nothing.
    EXPECT_FALSE(press(engine::KeyCode::A + 1));
    EXPECT_FALSE(press(engine::KeyCode::BACKSPACE));
    EXPECT_THAT(steps(), IsEmpty());
}

TEST_F(BackNavigationKeysTest, AHeldKeyStepsBackOnce) {
    BackNavigationKeys keys(stage, scenes);
    bus().executeChangeSceneCommand("practiceScene");
    journal->clear();
    press(engine::KeyCode::ESCAPE, false);
    press(engine::KeyCode::ESCAPE, false);  // the window's key repeat
    press(engine::KeyCode::ESCAPE, true);
    // Had a repeat counted, a second step would have gone on from playScene to mainMenuScene.
    EXPECT_THAT(steps(), ElementsAre("SCENE_INIT mainHudScene", "SCENE_INIT playScene", "GO_BACK"));
    // The press before this one was released, so this one counts and goes from playScene to the
    // main menu. The journal still holds the first step, hence the narrower filter below.
    press(engine::KeyCode::ESCAPE);
    EXPECT_THAT(journalOf({"SCENE_INIT mainMenuScene"}), ElementsAre("SCENE_INIT mainMenuScene"));
}

TEST_F(BackNavigationKeysTest, TheKeyIsLeftAloneWhereThereIsNoStepBack) {
    BackNavigationKeys keys(stage, scenes);
    EXPECT_FALSE(press(engine::KeyCode::ESCAPE)) << "no scene yet";
    for (std::string_view scene : {"startScene", "mainMenuScene", "preparationScene"}) {
        SCOPED_TRACE(scene);
        bus().executeChangeSceneCommand(scene);
        journal->clear();
        EXPECT_FALSE(press(engine::KeyCode::BACK));
        EXPECT_THAT(steps(), IsEmpty());
    }
    // shopView does allow a step back, so only the lock can be what stops the key; the same press
    // works as soon as the screen is unlocked.
    bus().executeChangeSceneCommand("shopView");
    bus().lockScreen();
    journal->clear();
    EXPECT_FALSE(press(engine::KeyCode::ESCAPE)) << "mid-transition";
    bus().unlockScreen();
    EXPECT_TRUE(press(engine::KeyCode::ESCAPE));

    // After clean() the object still exists and the dispatcher still sends, but the key must no
    // longer have any effect.
    keys.clean();
    journal->clear();
    EXPECT_FALSE(press(engine::KeyCode::ESCAPE));
    EXPECT_THAT(steps(), IsEmpty());
}

// A battle is never left by the key: it asks for the battle's settings (the HUD opens them as
// its settings button would), once per press, and only while no popup is shown.
TEST_F(BackNavigationKeysTest, InABattleTheKeyAsksForTheSettings) {
    BackNavigationKeys keys(stage, scenes);
    PopUpManager::createLayerPopupManagers(*gameView);
    int asked = 0;
    // The listener captures a local counter by reference, so it has to be removed from the shared
    // bus before the test returns.
    const auto listener = bus().addEventListener(IHud::SETTINGS_KEY, [&asked] { ++asked; });
    bus().executeChangeSceneCommand("battleScene");
    journal->clear();
    EXPECT_TRUE(press(engine::KeyCode::ESCAPE, false)) << "the window must not close the game";
    press(engine::KeyCode::ESCAPE, false);  // the window's key repeat
    EXPECT_EQ(asked, 1);
    EXPECT_THAT(steps(), IsEmpty()) << "no step out of the battle";
    // Ends the hold from above. Without it the next ESCAPE would pass for a repeat and would not
    // close the popup.
    engine::KeyboardEvent up(engine::KeyboardEvent::KEY_UP, engine::KeyCode::ESCAPE);
    stage.dispatchEvent(up);

    // The settings popup is up now: the key closes it, and asks for nothing.
    auto settings = BasePopup::create<BasePopup>(nullptr);
    // Marks the popup as one the back key may close. A popup without this call takes the key and
    // stays open.
    settings->hideOnBackEvent();
    PopUpManager::addPopUp(settings, "defaultPopupLayer");
    EXPECT_TRUE(press(engine::KeyCode::ESCAPE));
    EXPECT_FALSE(PopUpManager::isPopUp(settings.get()));
    EXPECT_EQ(asked, 1);
    // With the popup gone the battle's own rule applies again, so the count goes from 1 to 2.
    EXPECT_TRUE(press(engine::KeyCode::BACK));
    EXPECT_EQ(asked, 2);
    bus().removeEventListener(listener);
    PopUpManager::reset();
}

TEST_F(BackNavigationKeysTest, OnEveryScreenAPopupTakesTheKeyBeforeTheScreen) {
    BackNavigationKeys keys(stage, scenes);
    PopUpManager::createLayerPopupManagers(*gameView);
    struct Screen {
        const char* scene;
        bool stepsBack;  // once no popup is shown
        bool takesKey;   // then
    };
    // The two flags differ only for battleScene, where the key is taken for the settings but no
    // step follows.
    const Screen screens[] = {
        {"mainMenuScene", false, false}, {"battleScene", false, true}, {"preparationScene", false, false},
        {"practiceScene", true, true},   {"shopView", true, true},     {"playScene", true, true},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.scene);
        bus().executeChangeSceneCommand(screen.scene);
        auto beneath = BasePopup::create<BasePopup>(nullptr);
        beneath->hideOnBackEvent();
        auto above = BasePopup::create<BasePopup>(nullptr);
        above->hideOnBackEvent();
        // The layers decide which popup is on top, not the order of adding: the question added
        // later to the middle layer still lies over the default one.
        PopUpManager::addPopUp(beneath, "defaultPopupLayer");
        PopUpManager::addPopUp(above, "topPopupLayer");
        // Starts with a "seen" key that the event's data does not have. Its absence afterwards
        // proves that CLOSE really arrived, which an empty starting value could not show.
        auto exit = std::make_shared<engine::Value>(engine::Value::object({{"seen", false}}));
        above->addEventListener(BasePopup::CLOSE, [exit](engine::Event& event) { *exit = event.data(); });
        journal->clear();

        EXPECT_TRUE(press(engine::KeyCode::ESCAPE, false)) << "the key is taken";
        press(engine::KeyCode::ESCAPE, false);  // the window's key repeat closes nothing more
        EXPECT_FALSE(PopUpManager::isPopUp(above.get()));
        EXPECT_TRUE(exit->isObject() && !exit->has("seen") && !exit->has(BasePopup::EXIT_BY))
            << "closed as by the back event: no answer";
        EXPECT_TRUE(PopUpManager::isPopUp(beneath.get())) << "only the top one";
        EXPECT_THAT(steps(), IsEmpty()) << "the screen stays while a popup closes";

        // A popup that wants an answer keeps the key from the popup and the screen beneath it,
        // and takes it, so that no screen's own back handling acts either.
        auto question = BasePopup::create<BasePopup>(nullptr);
        // Created without hideOnBackEvent(), which is what makes it a popup that waits for an
        // answer.
        PopUpManager::addPopUp(question, "middlePopupLayer");
        engine::KeyboardEvent up(engine::KeyboardEvent::KEY_UP, engine::KeyCode::ESCAPE);
        stage.dispatchEvent(up);
        EXPECT_TRUE(press(engine::KeyCode::BACK));
        EXPECT_TRUE(press(engine::KeyCode::ESCAPE));
        EXPECT_TRUE(PopUpManager::isPopUp(question.get()));
        EXPECT_TRUE(PopUpManager::isPopUp(beneath.get()));
        EXPECT_THAT(steps(), IsEmpty()) << "no step back from under the question";
        question->closePopup();
        EXPECT_TRUE(press(engine::KeyCode::BACK));
        EXPECT_FALSE(PopUpManager::isPopUp(beneath.get()));
        EXPECT_THAT(steps(), IsEmpty());

        // Nothing shown: the screen's own rule.
        EXPECT_EQ(press(engine::KeyCode::ESCAPE), screen.takesKey);
        // The journal was last cleared before the popups closed and was checked to hold no steps
        // since, so a GO_BACK found here comes from this last press.
        EXPECT_EQ(!journalOf({"GO_BACK"}).empty(), screen.stepsBack);
    }
    PopUpManager::reset();
}

// Enter answers the top popup only, on every screen, once per press, and never while a text field
// has the keyboard; with no popup it does nothing at all (no step back, no settings).
TEST_F(BackNavigationKeysTest, EnterAnswersOnlyTheTopPopup) {
    // The view is put on a real stage, where a text field can take the keyboard focus. The keys
    // themselves still go to the fixture's dispatcher.
    auto shown = engine::Stage::create(1024, 576);
    shown->addChild(gameView);
    BackNavigationKeys keys(stage, scenes);
    PopUpManager::createLayerPopupManagers(*gameView);
    int asked = 0;
    const auto listener = bus().addEventListener(IHud::SETTINGS_KEY, [&asked] { ++asked; });
    const auto message = [] {
        return BasePopup::create<GenericPopup>(engine::Value::object({{"header", "ERROR-HEADER"}}));
    };
    for (std::string_view scene : {"battleScene", "practiceScene"}) {
        SCOPED_TRACE(scene);
        bus().executeChangeSceneCommand(scene);
        journal->clear();
        EXPECT_FALSE(press(engine::KeyCode::ENTER)) << "nothing to answer";
        EXPECT_THAT(steps(), IsEmpty());

        auto beneath = message();
        auto above = message();
        PopUpManager::addPopUp(beneath, "defaultPopupLayer");
        PopUpManager::addPopUp(above, "topPopupLayer");
        std::vector<std::string> answers;
        // Collects each answer instead of the last one, so a repeat that answered twice would show
        // as two entries.
        above->addEventListener(BasePopup::CLOSE,
                                [&answers](engine::Event& event) { answers.push_back(event.data().get("exitBy").toText()); });
        EXPECT_TRUE(press(engine::KeyCode::ENTER, false));
        press(engine::KeyCode::ENTER, false);  // the window's key repeat answers nothing more
        EXPECT_EQ(answers, std::vector<std::string>{"ok"});
        EXPECT_TRUE(PopUpManager::isPopUp(beneath.get()));
        engine::KeyboardEvent up(engine::KeyboardEvent::KEY_UP, engine::KeyCode::ENTER);
        stage.dispatchEvent(up);

        auto field = engine::TextInput::create();
        gameView->addChild(field);
        field->setFocus();
        EXPECT_FALSE(press(engine::KeyCode::NUMPAD_ENTER)) << "the field's Enter";
        EXPECT_TRUE(PopUpManager::isPopUp(beneath.get()));
        // The focus alone held the key back: once it is cleared, the same NUMPAD_ENTER answers the
        // remaining popup.
        engine::TextInputHub::instance().clearFocus();
        field->removeFromParent();
        EXPECT_TRUE(press(engine::KeyCode::NUMPAD_ENTER));
        EXPECT_FALSE(PopUpManager::isPopUp(beneath.get()));
        EXPECT_THAT(steps(), IsEmpty());
    }
    // One of the two scenes was the battle, so this shows that Enter never stands in for the back
    // key there.
    EXPECT_EQ(asked, 0);
    bus().removeEventListener(listener);
    PopUpManager::reset();
    // The view belongs to the fixture and the stage to this test, so the view is detached before
    // the stage goes away.
    shown->removeChildren();
}
