// The popup base: where its buttons go, what each way of closing answers, easy close, the back
// event, the show sound, and the generic popup's defaults.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/UnseededRandom.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Label.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "support/DescriptionTesting.h"
#include "support/PopupSceneFixture.h"
#include "utils/sounds/ISoundAssetSource.h"
#include "view/popup/BasePopup.h"
#include "view/popup/GenericPopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/QueuePopupManager.h"

using namespace vortalis;

namespace {

class PopupBase : public test::PopupSceneFixture {
protected:
    // Builds a popup from its settings as JSON, with no data and an empty layout name, puts it on
    // the default layer and runs one frame before handing it back. The caller has to close it, or
    // it stays on the layer that the next popup needs.
    std::shared_ptr<BasePopup> show(std::string_view settings, bool easyClose = false) {
        auto popup = BasePopup::create<BasePopup>(std::make_shared<PopupBehavior>(test::json(settings)),
                                                  engine::Value(), std::string(), easyClose);
        PopUpManager::addPopUp(popup, "defaultPopupLayer");
        frame();
        return popup;
    }
    // The exit data of the popup's "close", or undefined when none came.
    static std::shared_ptr<engine::Value> watchClose(const std::shared_ptr<BasePopup>& popup) {
        // The listener shares ownership of this value, so it can still be written after this
        // function returns. It starts undefined and becomes an object on closing, which lets a
        // test tell "still open" from "closed without an answer". Call it before the action that
        // closes the popup.
        auto exit = std::make_shared<engine::Value>();
        popup->addEventListener(BasePopup::CLOSE, [exit](engine::Event& event) { *exit = event.data(); });
        return exit;
    }
    // The random source is global to the process, so a fixed draw set by a test is removed here
    // before the next test can inherit it.
    void TearDown() override {
        engine::UnseededRandom::setSource({});
        test::PopupSceneFixture::TearDown();
    }
};

struct ButtonCase {
    const char* name;
    const char* settings;
    // The number of children expected in the popup's OK container, its close-button corner and its
    // footer, in that order.
    std::size_t ok, close, footerCancel;
};
const ButtonCase kButtonCases[] = {
    {"OK only", R"({"okBtnText": "BUTTON-OK"})", 1, 0, 0},
    {"cancel in the close-button corner", R"({"cancelBtnText": "BUTTON-CANCEL"})", 0, 1, 0},
    {"cancel in the footer", R"({"cancelBtnText": "BUTTON-CANCEL", "footerCancel": true})", 0, 0, 1},
    {"cancel and the cross share the corner", R"({"cancelBtnText": "BUTTON-CANCEL", "useHeaderX": true})", 0, 2, 0},
    {"no keys, no buttons", R"({})", 0, 0, 0},
};

}  // namespace

TEST_F(PopupBase, PutsEachButtonInItsCornerAndEachAnswersItsExit) {
    for (const auto& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        auto popup = show(c.settings);
        EXPECT_EQ(popup->buttonsContainer()->numChildren(), c.ok);
        EXPECT_EQ(popup->closeButtonContainer()->numChildren(), c.close);
        EXPECT_EQ(popup->cancelButtonsContainer()->numChildren(), c.footerCancel);
        // The two button lists must together hold as many buttons as the three containers, so no
        // button is shown without being listed, or listed without being shown.
        ASSERT_EQ(popup->okButtons().size() + popup->cancelButtons().size(), c.ok + c.close + c.footerCancel);
        for (const auto& button : popup->cancelButtons()) {
            EXPECT_TRUE(button->styleNameList().contains("CLOSE_LABELED_BUTTON"));
        }
        // Every button closes the popup with its answer, by a real tap.
        const bool ok = !popup->okButtons().empty();
        // With nothing to tap, the popup is closed by hand so that the next row starts with the
        // layer free.
        if (popup->buttons().empty() && popup->cancelButtons().empty()) {
            popup->closePopup();
            continue;
        }
        auto exit = watchClose(popup);
        // Cancel buttons are taken from the back of the list, where the cross stands when it
        // shares the corner. That row therefore tests the cross, which must answer "cancel" like
        // the labelled button.
        tapOn(ok ? *popup->okButtons().front() : *popup->cancelButtons().back());
        EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), ok ? "ok" : "cancel");
        EXPECT_TRUE(popup->isCleaned());
        EXPECT_EQ(popup->parent(), nullptr);
    }
}

TEST_F(PopupBase, ShowsTheLocalisedHeaderAndMessageInTheirContainers) {
    auto popup = show(R"({"header": "ERROR-HEADER", "message": "ERROR-DB", "okBtnText": "BUTTON-OK"})");
    ASSERT_TRUE(popup->headerField());
    // The settings hold localisation keys, and the fields must show the texts those keys stand
    // for.
    EXPECT_EQ(popup->headerField()->text(), "Something went wrong");
    ASSERT_EQ(popup->messageLabels().size(), 1u);
    EXPECT_EQ(popup->messageLabels()[0]->text(), "The game's data could not be saved. Please try again.");
    EXPECT_EQ(popup->messageLabels()[0]->parent(), popup->descContainer().get());
    EXPECT_EQ(popup->okButtons()[0]->label(), "OK");
    EXPECT_DOUBLE_EQ(popup->width(), 1024);
    EXPECT_DOUBLE_EQ(popup->height(), 576);
    popup->closePopup();
}

TEST_F(PopupBase, TheBackEventClosesWithoutAnAnswerAndAnnouncesTheType) {
    auto popup = show(R"({"popupType": "refreshPopup", "okBtnText": "BUTTON-OK"})");
    // Closing on the back event is something a popup is asked to do, so this has to come before
    // GO_BACK is dispatched.
    popup->hideOnBackEvent();
    auto exit = watchClose(popup);
    std::string closedType = "none";
    CustomEventDispatcher::instance().addEventListener(
        BasePopup::POPUP_CLOSED, [&](engine::Event& event) { closedType = event.data().get("popupType").toText(); });
    CustomEventDispatcher::instance().dispatchEventWith(BasePopup::GO_BACK);
    ASSERT_TRUE(exit->isObject()) << "closed";
    // The exit data is an object but lacks the EXIT_BY key. Checking that it is an object first
    // matters, since an undefined value would lack the key too.
    EXPECT_FALSE(exit->has(BasePopup::EXIT_BY));
    EXPECT_EQ(closedType, "refreshPopup");
    // A second close reaches no listener and announces "".
    *exit = engine::Value();
    popup->closePopup();
    EXPECT_TRUE(exit->isUndefined());
    EXPECT_EQ(closedType, "");
}

// This popup has no OK button at all, yet easy close answers "ok": the answer comes from the touch
// itself and not from whatever lies under it.
TEST_F(PopupBase, EasyCloseAnswersOkOnTheFirstTouchAnywhereBeforeAButtonCanTakeIt) {
    auto popup = show(R"({"cancelBtnText": "BUTTON-CANCEL", "footerCancel": true})", true);
    auto exit = watchClose(popup);
    bool reachedStage = false;
    stage->addEventListener(engine::TouchEvent::TOUCH, [&] { reachedStage = true; });
    // On the cancel button itself: easy close wins, and the touch goes no further.
    const auto cancel = centreOf(*popup->cancelButtons().front());
    // Only the press is sent before the checks, so the popup must close when the touch begins,
    // without waiting for the release that a button's tap needs.
    press(cancel.x, cancel.y);
    EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "ok");
    EXPECT_FALSE(reachedStage);
    release(cancel.x, cancel.y);

    auto elsewhere = show(R"({"okBtnText": "BUTTON-OK"})", true);
    auto second = watchClose(elsewhere);
    tap(500, 40);
    EXPECT_EQ(second->get(BasePopup::EXIT_BY).toText(), "ok");
}

TEST_F(PopupBase, DisablesOnlyTheButtonsItIsAskedTo) {
    auto popup = show(R"({"okBtnText": "BUTTON-OK", "cancelBtnText": "BUTTON-CANCEL", "useHeaderX": true})");
    // The switches are for subclasses; reach them as one would.
    struct Access : BasePopup {
        using BasePopup::disableButtons;
        using BasePopup::enableButtons;
    };
    // Naming the methods through Access gets past their access level, but the pointers formed are
    // still to members of BasePopup. They can thus be applied to this popup, which is not an
    // Access.
    auto& base = static_cast<BasePopup&>(*popup);
    (base.*(&Access::disableButtons))(false, true, false);
    // The call above passed true only as its second argument, and that one governs the OK button.
    // The cancel buttons must not change with it.
    EXPECT_FALSE(popup->okButtons()[0]->isEnabled());
    for (const auto& button : popup->cancelButtons()) EXPECT_TRUE(button->isEnabled());
    (base.*(&Access::enableButtons))(true, true, true);
    (base.*(&Access::disableButtons))(true, true, true);
    // The cross is the last of the cancel buttons and the labelled cancel the first. Even with all
    // three switches set, only the labelled one is disabled, so the popup can still be closed by
    // its cross.
    const auto& cross = popup->cancelButtons().back();
    EXPECT_EQ(cross->name(), "closeCross");
    EXPECT_TRUE(cross->isEnabled()) << "the cross is not one of the built buttons";
    EXPECT_FALSE(popup->cancelButtons().front()->isEnabled());
    popup->closePopup();
}

TEST_F(PopupBase, PlaysOneOfTheThreeSpotlightSoundsAsItFirstShows) {
    // Records which sound of which group the popup asks for.
    struct AskedSounds : ISoundAssetSource {
        std::map<std::string, int> asked;
        std::shared_ptr<engine::SoundData> getSound(std::string_view assetId,
                                                    std::string_view groupKey) const override {
            // The interface makes getSound const, so the count is written through a cast. That is
            // well defined because the object itself is created non-const below.
            const_cast<AskedSounds*>(this)->asked[std::string(groupKey) + "/" + std::string(assetId)]++;
            return nullptr;
        }
    };
    auto sounds = std::make_shared<AskedSounds>();
    SoundManager::instance().setAssetSource(sounds);
    // The draws sit on both sides of each third: 0.0 and 0.2 give the first sound, 0.34, 0.5 and
    // 0.66 the second, 0.7 and 0.99 the third. This is where the counts 2, 3 and 2 below come
    // from.
    for (double draw : {0.0, 0.2, 0.34, 0.5, 0.66, 0.7, 0.99}) {
        // Set before the popup is shown, because the sound is picked as it first appears.
        engine::UnseededRandom::setSource([draw] { return draw; });
        auto popup = show(R"({})");
        popup->closePopup();
    }
    // Comparing the whole map also rules out a request for any other sound, and a second request
    // from the same popup.
    EXPECT_EQ(sounds->asked, (std::map<std::string, int>{{"common/TutorialSpotlight1", 2},
                                                         {"common/TutorialSpotlight2", 3},
                                                         {"common/TutorialSpotlight3", 2}}));
}

TEST_F(PopupBase, AGenericPopupTakesItsDataAsItsDescription) {
    auto data = test::json(R"({"header": "ERROR-HEADER", "message": "ERROR-DB"})");
    auto popup = BasePopup::create<GenericPopup>(data);
    EXPECT_EQ(data.get("okBtnText").toText(), "BUTTON-OK") << "written into the caller's object";
    PopUpManager::addPopUp(popup);
    EXPECT_EQ(popup->okButtons().size(), 1u);
    EXPECT_EQ(popup->headerField()->text(), "Something went wrong");
    popup->closePopup();

    // A null okBtnText is not the same as a missing one: the missing key above was filled in with
    // the default, while an explicit null is kept and means no OK button.
    auto noOk = BasePopup::create<GenericPopup>(test::json(R"({"message": "ERROR-DB", "okBtnText": null})"));
    PopUpManager::addPopUp(noOk);
    EXPECT_TRUE(noOk->okButtons().empty());
    noOk->closePopup();
}

// The question a command asks: it waits behind the popup shown now (the battle's settings, whose
// concede asks it), then shows whole, and each way of closing answers once.
TEST_F(PopupBase, AConfirmationShowsAfterThePopupBeforeItAndAnswersOnce) {
    struct Case {
        const char* name;
        std::function<void(GenericPopup&)> close;
        // The text the callback receives. It is empty for the back action, which closes the popup
        // without an exit answer.
        const char* answer;
    };
    const Case cases[] = {
        {"its OK", [this](GenericPopup& popup) { tapOn(*popup.okButtons().front()); }, "ok"},
        {"its cancel", [this](GenericPopup& popup) { tapOn(*popup.cancelButtons().front()); }, "cancel"},
        {"the back action",
         [](GenericPopup&) { CustomEventDispatcher::instance().dispatchEventWith(BasePopup::GO_BACK); }, ""},
    };
    const auto layer = PopUpManager::getLayerPopupManager("defaultPopupLayer");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This popup occupies the layer first, so the confirmation has to wait in the queue until
        // it is closed.
        auto before = show(R"({"okBtnText": "BUTTON-OK"})");
        std::vector<std::string> answers;
        auto popup = GenericPopup::confirm(
            test::json(R"({"header": "END-GAME-CONCEDE-CONFIRM-HEADER", "message": "END-GAME-CONCEDE-CONFIRM-MESSAGE",
                "okBtnText": "BUTTON-OK", "cancelBtnText": "BUTTON-CANCEL", "useHeaderX": false, "footerCancel": true})"),
            [&](const std::string& exitBy) { answers.push_back(exitBy); });
        // confirm() returns its popup at once, though it is not on show yet; the layer still
        // reports the earlier one.
        EXPECT_EQ(layer->shownPopUp(), before);
        before->closePopup();
        ASSERT_EQ(layer->shownPopUp(), popup);
        frame();
        ASSERT_EQ(popup->okButtons().size(), 1u);
        ASSERT_EQ(popup->cancelButtons().size(), 1u);
        EXPECT_EQ(popup->headerField()->text(), "Concede the duel?");
        ASSERT_FALSE(popup->messageLabels().empty());
        // A point at the very top of the stage, away from the buttons. A popup with easy close
        // would answer "ok" here.
        tap(512, 6);
        EXPECT_EQ(layer->shownPopUp(), popup) << "a click away from its buttons answers nothing";
        EXPECT_TRUE(answers.empty());
        c.close(*popup);
        // The popup is already closed by now. Closing it again must not call the callback a second
        // time, so the list below still holds one answer.
        popup->closePopup();
        EXPECT_EQ(answers, std::vector<std::string>{c.answer});
        EXPECT_TRUE(layer->isEmpty());
    }
}

// The desktop's keys answer the popup on top only where that cannot do what the player did not
// mean: Escape closes what closes on the back event, presses a close cross, or acknowledges a
// message whose one control is its OK; Enter presses OK only where OK is the one control or the
// opener said it is harmless. "stays" means the key leaves the popup up, "none" that it closed
// without an answer (as the back event closes).
struct KeyCase {
    const char* name;
    const char* data;
    // Whether the test calls hideOnBackEvent() on the popup before showing it.
    bool closesOnBack;
    const char* escape;
    const char* enter;
};
// The rows also fix which rule wins. The tutorial popup has a cross and closes on the back event,
// and Escape gives "none" and not "cancel", so the back event comes before the cross. A lone
// cancel button is pressed by neither key, even with okOnEnter set.
const KeyCase kKeyCases[] = {
    {"a message to acknowledge", R"({"header": "ERROR-HEADER", "okBtnText": "BUTTON-OK"})", false, "ok", "ok"},
    {"the concede question", R"({"header": "END-GAME-CONCEDE-CONFIRM-HEADER", "okBtnText": "BUTTON-OK",
        "cancelBtnText": "BUTTON-CANCEL", "useHeaderX": false, "footerCancel": true})", true, "none", "stays"},
    {"leaving the tutorial, harmless on Enter", R"({"header": "END-GAME-TUTORIAL-CONFIRM-HEADER",
        "okBtnText": "BUTTON-OK", "useHeaderX": true, "okOnEnter": true})", true, "none", "ok"},
    {"a close cross and an OK", R"({"okBtnText": "BUTTON-OK", "useHeaderX": true})", false, "cancel", "stays"},
    {"a question whose cancel acts", R"({"okBtnText": "BUTTON-OK", "cancelBtnText": "BUTTON-CANCEL",
        "footerCancel": true})", false, "stays", "stays"},
    {"okOnEnter needs an OK", R"({"okBtnText": null, "cancelBtnText": "BUTTON-CANCEL", "okOnEnter": true})", false,
     "stays", "stays"},
    {"no controls at all", R"({"okBtnText": null})", false, "stays", "stays"},
};

TEST_F(PopupBase, TheKeysAnswerOnlyWhereTheyCanDoNoHarm) {
    for (const auto& c : kKeyCases) {
        // Each key gets a popup of its own, since an answer closes the popup it was given to.
        for (const bool enter : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (enter ? ", Enter" : ", Escape"));
            auto popup = BasePopup::create<GenericPopup>(test::json(c.data));
            if (c.closesOnBack) popup->hideOnBackEvent();
            PopUpManager::addPopUp(popup);
            frame();
            auto exit = watchClose(popup);
            const bool answered = enter ? popup->answerEnterKey() : popup->answerBackKey();
            const std::string expected = enter ? c.enter : c.escape;
            // The return value says whether the key was used, and must agree with what happened to
            // the popup.
            EXPECT_EQ(answered, expected != "stays");
            if (expected == "stays") {
                EXPECT_TRUE(exit->isUndefined());
                EXPECT_TRUE(PopUpManager::isPopUp(popup.get()));
                // The key left the popup up, so it is closed by hand to free the layer for the
                // next case.
                popup->closePopup();
                continue;
            }
            ASSERT_TRUE(exit->isObject()) << "closed";
            // An exit without EXIT_BY reads as null and is turned into "none", the word the table
            // uses for it.
            EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toTextOrNull().value_or("none"), expected);
        }
    }
}

// Only what the player can see and use counts: an OK still fading in (the duel result's comes
// in last) or disabled is pressed by no key, and the message with one shown OK and a second,
// hidden control is still one to acknowledge.
TEST_F(PopupBase, AKeyPressesOnlyAControlThePlayerCanUse) {
    auto popup = BasePopup::create<GenericPopup>(test::json(R"({"okBtnText": "BUTTON-OK"})"));
    PopUpManager::addPopUp(popup);
    frame();
    const auto& ok = popup->okButtons().front();
    // Alpha is the only thing changed here: the button is still enabled, and it is still refused
    // to both keys. None of the refusals up to the last step may close the popup, as the same one
    // is used throughout.
    ok->setAlpha(0);
    EXPECT_FALSE(popup->answerBackKey());
    EXPECT_FALSE(popup->answerEnterKey());
    ok->setAlpha(1);
    ok->setEnabled(false);
    EXPECT_FALSE(popup->answerEnterKey());
    ok->setEnabled(true);
    auto exit = watchClose(popup);
    // With the button opaque and enabled again the same key works, which shows that the refusals
    // came from its state and not from the popup's settings.
    EXPECT_TRUE(popup->answerEnterKey());
    EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "ok");

    auto withHidden = BasePopup::create<GenericPopup>(
        test::json(R"({"okBtnText": "BUTTON-OK", "cancelBtnText": "BUTTON-CANCEL", "footerCancel": true})"));
    PopUpManager::addPopUp(withHidden);
    frame();
    // backKeyAnswer() and enterKeyAnswer() only tell what a key would do, so the popup stays open
    // and can be asked again after a change.
    EXPECT_EQ(withHidden->backKeyAnswer(), BasePopup::KeyAnswer::None);
    // Hiding the cancel button leaves OK as the one control the player can see. The answer goes
    // from None to Ok because visible controls are counted at the time of asking, not when the
    // popup is built.
    withHidden->cancelButtons().front()->setVisible(false);
    EXPECT_EQ(withHidden->backKeyAnswer(), BasePopup::KeyAnswer::Ok);
    EXPECT_EQ(withHidden->enterKeyAnswer(), BasePopup::KeyAnswer::Ok);
    withHidden->closePopup();
}

// The log names a popup made in code by the type id its opener gives, else by its header's key:
// never by the "noType" every such popup shares.
TEST_F(PopupBase, ThePopupsMadeInCodeHaveANameInTheLog) {
    // Both a type id and a header are given here, so this checks that the type id comes first. The
    // next two popups drop one source each, down to the shared fallback.
    auto named = BasePopup::create<GenericPopup>(test::json(R"({"typeId": "concedeConfirm", "header": "ERROR-HEADER"})"));
    EXPECT_EQ(named->typeIdForLog(), "concedeConfirm");
    auto unnamed = BasePopup::create<GenericPopup>(test::json(R"({"header": "ERROR-HEADER"})"));
    EXPECT_EQ(unnamed->typeIdForLog(), "ERROR-HEADER");
    auto bare = BasePopup::create<GenericPopup>(test::json(R"({})"));
    EXPECT_EQ(bare->typeIdForLog(), "noType");
    // These popups were never added to a layer, so they are disposed of directly instead of being
    // closed.
    for (auto* popup : {named.get(), unnamed.get(), bare.get()}) popup->dispose();
}

TEST_F(PopupBase, ALayoutMissingItsContainersStillGivesAWorkingPopup) {
    // The layout has no children, so every container or field the popup looks up by name is absent
    // from it.
    auto layout = test::json(R"({"type": "movie clip", "name": "bare", "width": 1024, "height": 768, "children": []})");
    auto store = CustomAssetManager::create(1.0);
    store->addObject("barePopup", layout);
    // The store has to be registered before the popup is created, since the popup is given only
    // the layout's name and finds it through the asset manager.
    GameAssetManager::instance().setAssetManager("bareGroup", store);
    auto popup = BasePopup::create<BasePopup>(
        std::make_shared<PopupBehavior>(test::json(R"({"okBtnText": "BUTTON-OK", "header": "ERROR-HEADER"})")),
        engine::Value(), "barePopup");
    PopUpManager::addPopUp(popup);
    EXPECT_EQ(popup->getSkinChild("buttonsContainer"), nullptr);
    EXPECT_NE(popup->buttonsContainer()->parent(), nullptr) << "an empty group on the panel instead";
    // The OK button is still built and placed in the substitute group, whereas a missing header
    // field is left out with no substitute.
    EXPECT_EQ(popup->buttonsContainer()->numChildren(), 1u);
    EXPECT_EQ(popup->headerField(), nullptr) << "no header field: no header shown";
    auto exit = watchClose(popup);
    // The button is triggered directly, so the check does not depend on where a popup without a
    // proper layout places it.
    popup->okButtons()[0]->trigger();
    EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "ok");
}
