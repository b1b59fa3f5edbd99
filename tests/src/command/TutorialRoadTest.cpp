// The tutorial's road headless: "TUTORIAL_COMMAND" opens the level's battle against the computer,
// the battle is played to its end, the end reports a win and puts up the merchant's overlay,
// whose buttons lead on.
#include <gtest/gtest.h>

#include "command/EndGameCommand.h"
#include "manager/TutorialManager.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/MatchFlowFixture.h"
#include "engine/ui/controls/Button.h"
#include "view/popup/MerchantFacePopup.h"

namespace vortalis::test {
namespace {

class TutorialRoadTest : public MatchFlowFixture {
protected:
    std::shared_ptr<BattleSceneController> startTutorial(const std::string& level) {
        runCommand(CommandConfig::TUTORIAL_COMMAND, engine::Value::object({{"tutorialLevelId", level}}));
        return liveHost();
    }
    // The battle's first board, as cell types in cell order.
    static std::string boardOf(BattleSceneController& host) {
        std::string board;
        for (const auto& cell : host.minigame()->engine()->engineSettings()->nodesList())
            board += cell && cell->block() ? cell->block()->type() + " " : std::string("- ");
        return board;
    }
};

TEST_F(TutorialRoadTest, TheShortTutorialIsABattleAgainstTheComputerEndingOnTheMerchant) {
    link->tutorialLevel = "";
    auto host = startTutorial("level-tutorial-07");
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->battleStarted());
    EXPECT_EQ(countRequests("changeSceneCommand battleScene"), 1);
    const auto& players = host->battleManager()->playerManager()->playerList();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_TRUE(players[0]->userControlled());
    EXPECT_TRUE(players[1]->AIController());
    EXPECT_EQ(host->battleManager()->playerManager()->currentPlayer(), players[0]) << "the user moves first";

    ASSERT_TRUE(playToTheEnd(*host)) << "the battle did not end";
    const bool won = players[1]->health() <= 0;
    EXPECT_EQ(link->lastCall("TutorialCompletion") != nullptr, won);
    if (won) EXPECT_EQ(link->lastCall("TutorialCompletion")->get("id").toText(), "level-tutorial-07");
    EXPECT_EQ(link->count("tutorial won level-tutorial-07"), 0) << "the short tutorial moves no progress";
    EXPECT_EQ(link->lastCall("CompleteBotMatch"), nullptr);

    step(2.9);
    EXPECT_EQ(link->count("popup MerchantFacePopup"), 0) << "never before three seconds";
    step(0.2);
    ASSERT_EQ(link->count("popup MerchantFacePopup"), 1);
    const engine::Value data = link->popups.back().data;
    EXPECT_TRUE(data.get("shortTutorial").toBoolean());
    EXPECT_EQ(data.get("levelTypeId").toText(), "level-tutorial-07");

    // The overlay's "Main Menu" goes to the play screen, from where the main menu is one step.
    auto overlay = MerchantFacePopup::create(data);
    ASSERT_EQ(overlay->buttons().size(), 2u);
    overlay->buttons()[1]->dispatchEventWith(engine::Event::TRIGGERED);
    EXPECT_EQ(countRequests("changeSceneCommand playScene"), 1);
}

TEST_F(TutorialRoadTest, ANumberedLevelWonMovesTheProgressOnALostOneDoesNot) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        link->journal.clear();
        auto host = startTutorial("level-tutorial-02");
        ASSERT_TRUE(host && host->battleStarted());
        runCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", win}}));
        EXPECT_EQ(link->count("tutorial won level-tutorial-02"), win ? 1 : 0);
        EXPECT_EQ(link->count("server MS TutorialCompletion"), win ? 1 : 0);
        step(3.1);
        ASSERT_EQ(link->count("popup MerchantFacePopup"), 1);
        EXPECT_FALSE(link->popups.back().data.get("shortTutorial").toBoolean());
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
    }
}

TEST_F(TutorialRoadTest, EveryTutorialLevelDealsTheSameFirstBoardOnEveryRun) {
    for (std::string_view level : TutorialManager::TUTORIAL_LEVELS_SEQUENTIAL) {
        SCOPED_TRACE(level);
        std::string first;
        for (int run = 0; run < 2; ++run) {
            platformRandom = Random(777 + run * 31);  // the device's own draws differ
            auto host = startTutorial(std::string(level));
            ASSERT_TRUE(host && host->battleStarted());
            const std::string board = boardOf(*host);
            if (run == 0) first = board;
            else EXPECT_EQ(board, first);
            controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        }
    }
}

}  // namespace
}  // namespace vortalis::test
