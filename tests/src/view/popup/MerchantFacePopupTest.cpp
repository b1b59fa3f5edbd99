// The overlay at the end of a tutorial battle: which words and buttons each level gets, where each
// button leads, and that it fades in on the tutorial clock and empties itself after a tap.
#include "view/popup/MerchantFacePopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "socialTemplate/localization/Text.h"
#include "support/PixelTesting.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/PopUpManager.h"

using namespace vortalis;

namespace {

class MerchantFace : public test::GameDataPopupFixture {
protected:
    void TearDown() override {
        MerchantFacePopup::setCurrentLevel({});
        test::GameDataPopupFixture::TearDown();
    }
    std::shared_ptr<MerchantFacePopup> lay(const engine::Value& data) {
        auto overlay = MerchantFacePopup::create(data);
        EXPECT_TRUE(PopUpManager::addOverAllLayers(overlay));
        stepTutorial(0.5);
        return overlay;
    }
    void stepTutorial(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += FRAME) {
            JugglerController::instance().tutorial()->advanceTime(FRAME);
            frame();
        }
    }
    static std::vector<std::string> labels(const MerchantFacePopup& overlay) {
        std::vector<std::string> out;
        for (const auto& button : overlay.buttons()) out.push_back(button->label());
        return out;
    }
};

}  // namespace

TEST_F(MerchantFace, EachTutorialEndGetsItsWordsAndButtons) {
    struct Case {
        const char* name;
        engine::Value data;
        const char* header;
        std::vector<std::string> buttons;  // left to right
        std::vector<double> centres;
    };
    const Case cases[] = {
        {"the short tutorial", engine::Value::object({{"shortTutorial", true}, {"levelTypeId", "level-tutorial-07"}}),
         "Your first duel", {"Let's Go!", "Main Menu"}, {256, 768}},
        {"the last lesson", engine::Value::object({{"levelTypeId", "level-tutorial-06"}}), "You are ready",
         {"Main Menu"}, {512}},
        {"another lesson", engine::Value::object({{"levelTypeId", "level-tutorial-02"}}), "Lesson over",
         {"Main Menu", "Continue"}, {256, 768}},
        {"no data at all", engine::Value(), "Lesson over", {"Main Menu", "Continue"}, {256, 768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto overlay = lay(c.data);
        ASSERT_TRUE(overlay->header() && overlay->body());
        EXPECT_EQ(overlay->header()->text(), c.header);
        EXPECT_EQ(overlay->body()->text().find("KEY#"), std::string::npos);
        EXPECT_FALSE(overlay->body()->text().empty());
        EXPECT_EQ(labels(*overlay), c.buttons);
        for (std::size_t i = 0; i < overlay->buttons().size() && i < c.centres.size(); ++i) {
            const auto bounds = overlay->buttons()[i]->getBounds(nullptr);
            EXPECT_NEAR(bounds.x + bounds.width / 2, c.centres[i], 1);
            EXPECT_NEAR(bounds.bottom(), 576, 1) << "on the stage's bottom edge";
        }
        if (c.header == std::string("Lesson over") && c.data.isObject()) {
            const auto picture = draw("merchantFace");
            // The round portrait at the top middle, dimmed game below, white words.
            EXPECT_GT(test::countNear(picture, 462, 0, 562, 100, {232, 192, 96, 255}, 60), 20) << "the portrait's rim";
            EXPECT_GT(test::countNear(picture, 212, 130, 812, 210, {255, 255, 255, 255}, 60), 200) << "the header";
            EXPECT_GT(test::countNear(picture, 262, 288, 762, 420, {255, 255, 255, 255}, 60), 200) << "the body";
        }
        overlay->clear();
    }
}

// A lost battle ends on the same overlay as a won one (its variant follows the level alone), and
// the merchant's message after the tutorial comes also to a player who left it early: none of
// these words may claim a win or a lesson learnt.
TEST_F(MerchantFace, TheWordsAfterATutorialBattleHoldWhetherItWasWonLostOrLeft) {
    const char* keys[] = {"tut-shortTutorialCompleteHeader", "tut-shortTutorialCompleteBody", "tut-levelCompleteHeader",
                          "tut-levelCompleteBody", "TUTORIAL-COMPLETE-POPUP-MESSAGE"};
    const char* claims[] = {"Well fought", "Well played", "You know", "you won", "You won", "victory", "Victory"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const std::string text = Text::byKey(key);
        EXPECT_EQ(text.find("KEY#"), std::string::npos);
        for (const char* claim : claims) EXPECT_EQ(text.find(claim), std::string::npos) << text;
    }
}

TEST_F(MerchantFace, EachButtonLeadsOnAndEmptiesTheOverlay) {
    std::string progress = "level-tutorial-03";
    MerchantFacePopup::setCurrentLevel([&] { return progress; });
    {
        auto overlay = lay(engine::Value::object({{"levelTypeId", "level-tutorial-02"}}));
        auto commands = recordCommands();
        // The level the progress names at the tap, not at the end of the battle.
        progress = "level-tutorial-02";
        tapOn(*overlay->buttons()[1]);
        ASSERT_EQ(commands->names, std::vector<std::string>{"TUTORIAL_COMMAND"});
        EXPECT_EQ(commands->data[0].get("tutorialLevelId").toText(), "level-tutorial-02");
        EXPECT_TRUE(overlay->isCleared());
        EXPECT_EQ(overlay->numChildren(), 0);
        EXPECT_TRUE(overlay->buttons().empty());
        EXPECT_TRUE(overlay->parent()) << "it stays where it was put";
    }
    {
        auto overlay = lay(engine::Value::object({{"shortTutorial", true}}));
        auto commands = recordCommands();
        tapOn(*overlay->buttons()[1]);  // "Main Menu" on the right
        EXPECT_EQ(commands->names,
                  (std::vector<std::string>{"changeOverlaySceneCommand", "changeSceneCommand", "pushStateCommand"}));
        EXPECT_EQ(commands->data[0].get("sceneName").toText(), "mainHudScene");
        EXPECT_EQ(commands->data[1].get("sceneName").toText(), "playScene") << "the play screen, not the main menu";
        EXPECT_EQ(commands->data[2].get("status").toText(), "inMenu");
        EXPECT_TRUE(overlay->isCleared());
    }
}

TEST_F(MerchantFace, ItFadesInOnTheTutorialClockAndHoldsEveryTouch) {
    auto overlay = MerchantFacePopup::create(engine::Value::object({{"levelTypeId", "level-tutorial-01"}}));
    PopUpManager::addOverAllLayers(overlay);
    ASSERT_EQ(overlay->numChildren(), 2);
    EXPECT_EQ(overlay->getChildAt(0)->alpha(), 0);
    step(1);  // the menu clock does not move it
    EXPECT_EQ(overlay->getChildAt(1)->alpha(), 0);
    stepTutorial(MerchantFacePopup::FADE_TIME + 0.05);
    EXPECT_EQ(overlay->getChildAt(0)->alpha(), 1);
    EXPECT_EQ(overlay->getChildAt(1)->alpha(), 1);
    // A touch away from its buttons lands on the dim, not on what lies beneath.
    EXPECT_EQ(stage->hitTest({100, 300})->parent(), overlay->getChildAt(0).get());
}
