// The battle's questions (concede, leave the tutorial) on a real battle: they belong to the
// battle they were asked in, so its end takes them down, and a late answer acts on nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "command/ConcedeCommand.h"
#include "command/SkipTutorialCommand.h"
#include "tests/support/MatchFlowFixture.h"
#include "view/popup/BasePopup.h"
#include "view/popup/GenericPopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/QueuePopupManager.h"

namespace vortalis::test {
namespace {

class BattleQuestionTest : public MatchFlowFixture {
protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        commands.registerCommand(CommandConfig::SKIP_TUTORIAL_COMMAND, [this] {
            return std::make_shared<SkipTutorialCommand>(
                [this](const engine::Value& data, std::function<void(const std::string&)> answer) {
                    asked.push_back(data.get("header").toText());
                    pendingSkip = std::move(answer);
                    return [this] { ++skipsTakenDown; };
                });
        });
    }
    void TearDown() override {
        PopUpManager::reset();
        MatchFlowFixture::TearDown();
    }

    std::shared_ptr<BattleSceneController> startTutorial(const std::string& level = "level-tutorial-07") {
        runCommand(CommandConfig::TUTORIAL_COMMAND, engine::Value::object({{"tutorialLevelId", level}}));
        return liveHost();
    }
    void askToSkip() {
        CustomEventDispatcher::instance().executeCommand(CommandConfig::SKIP_TUTORIAL_COMMAND, engine::Value::object());
    }
    void askToConcede() {
        CustomEventDispatcher::instance().executeCommand(CommandConfig::CONCEDE_COMMAND, engine::Value::object({{"from", "battle"}}));
    }
    // How often the way to the play screen was asked for since the mark.
    long playScreenRequests(std::size_t since) const {
        return std::count(requests.begin() + static_cast<std::ptrdiff_t>(since), requests.end(),
                          "changeSceneCommand playScene");
    }
    void endBattle(bool won) {
        CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", won}}));
    }

    std::vector<std::string> asked;
    std::function<void(const std::string&)> pendingSkip;
    int skipsTakenDown = 0;
};

TEST_F(BattleQuestionTest, OnlyAnOkOnTheOpenQuestionLeavesTheTutorialForThePlayScreen) {
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        bool leaves;
    };
    const Case cases[] = {
        {"ok", {"ok"}, true},
        {"cancel", {"cancel"}, false},
        {"closed by the back action", {""}, false},
        {"a popup that answers twice leaves once", {"ok", "ok"}, true},
        {"an OK after a cancel of the same popup", {"cancel", "ok"}, false},
    };
    auto host = startTutorial();
    ASSERT_TRUE(host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        const std::size_t mark = requests.size();
        askToSkip();
        ASSERT_EQ(asked, std::vector<std::string>{"END-GAME-TUTORIAL-CONFIRM-HEADER"});
        for (const auto& exitBy : c.answers) pendingSkip(exitBy);
        EXPECT_EQ(playScreenRequests(mark), c.leaves ? 1 : 0);
        // The battle is left by the scene change only; keep the next case in a battle.
        if (c.leaves) host = startTutorial();
        ASSERT_TRUE(host);
    }
}

TEST_F(BattleQuestionTest, ALateOkOnLeavingTheTutorialLeadsNowhere) {
    struct Case {
        const char* name;
        // What happens while the question is open.
        std::function<void()> meanwhile;
        // Whether a newer question is open afterwards (it then still counts).
        bool askedAgain;
    };
    const Case cases[] = {
        {"the tutorial battle ended", [this] { endBattle(true); }, false},
        {"the tutorial moved on to its next battle",
         [this] {
             endBattle(true);
             startTutorial("level-tutorial-02");
         },
         false},
        {"a newer question replaced it", [this] { askToSkip(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startTutorial());
        skipsTakenDown = 0;
        askToSkip();
        const auto late = pendingSkip;
        c.meanwhile();
        EXPECT_EQ(skipsTakenDown, 1) << "the open question is taken down";
        std::size_t mark = requests.size();
        late("ok");
        EXPECT_EQ(playScreenRequests(mark), 0);
        if (c.askedAgain) {
            mark = requests.size();
            pendingSkip("ok");
            EXPECT_EQ(playScreenRequests(mark), 1);
        }
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
    }
}

TEST_F(BattleQuestionTest, WithoutARunningBattleNothingIsAsked) {
    askToSkip();
    askToConcede();
    auto host = startTutorial();
    ASSERT_TRUE(host);
    endBattle(false);
    askToSkip();
    askToConcede();
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(pendingConfirmation);
}

// The game's own question popup on the game's popup layers: a battle that ends while the
// concede question is open leaves nothing of it on screen, and the result's popups are not
// kept waiting behind it.
TEST_F(BattleQuestionTest, TheConcedeQuestionClosesWhenTheBattleEndsMeanwhile) {
    PopUpManager::createLayerPopupManagers(*gameView);
    commands.registerCommand(CommandConfig::CONCEDE_COMMAND,
                             [] { return std::make_shared<ConcedeCommand>(GenericPopup::question); });
    const auto layer = PopUpManager::getLayerPopupManager(PopUpManager::DEFAULT_POPUP_LAYER);
    ASSERT_TRUE(layer);
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "the player won meanwhile" : "the player lost meanwhile");
        auto host = enterBattle(practiceConfig());
        ASSERT_TRUE(host);
        askToConcede();
        auto question = std::dynamic_pointer_cast<GenericPopup>(layer->shownPopUp());
        ASSERT_TRUE(question);
        endBattle(won);
        ASSERT_TRUE(host->battleManager()->gameEnded());
        EXPECT_TRUE(question->isCleaned());
        EXPECT_TRUE(layer->isEmpty()) << "nothing of the question is left on screen";
        EXPECT_EQ(PopUpManager::topPopUp(), nullptr);
        const engine::Value* report = link->lastCall("CompleteBotMatch");
        ASSERT_TRUE(report);
        EXPECT_EQ(report->get("concede").toBoolean(), false) << "the result stands";
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
    }
}

}  // namespace
}  // namespace vortalis::test
