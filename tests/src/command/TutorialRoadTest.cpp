// The tutorial's road headless: "TUTORIAL_COMMAND" opens the level's battle against the computer,
// the battle is played to its end, the end reports a win and puts up the merchant's overlay,
// whose buttons lead on.
#include <gtest/gtest.h>

#include "command/EndGameCommand.h"
#include "manager/TutorialManager.h"
#include "minigames/players/spells/Spell.h"
#include "minigames/tutorial/TutorialCard.h"
#include "minigames/tutorial/TutorialController.h"
#include "socialTemplate/localization/Text.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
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

    // The coach holds the battle on its welcome card until the player goes on.
    ASSERT_TRUE(runUntil([&] { return host->tutorial()->shownCard() != nullptr; }, 3));
    EXPECT_EQ(stepsTriggered(), std::vector<std::string>{"GAME_INIT"});
    EXPECT_TRUE(host->tutorial()->paused());
    EXPECT_TRUE(host->tutorial()->locked());
    step(5);
    EXPECT_EQ(stepsTriggered().size(), 1u) << "nothing moves while the card waits";

    ASSERT_TRUE(followTheCoach(*host)) << "the battle did not end";
    const bool won = players[1]->health() <= 0;
    const std::vector<std::string> script = {"GAME_INIT", "CONTINUE",         "GAME_START", "CONTINUE", "SWAP_START",
                                             "SPELL_READY", "AFTER_CAST_SPELL", "DAMAGE",     "CONTINUE", "CONTINUE"};
    EXPECT_EQ(stepsTriggered(), script);
    EXPECT_FALSE(host->tutorial()->paused()) << "the script ends with the battle running";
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

TEST_F(TutorialRoadTest, SpotlightsLightTheHintedMoveAndADelayStepRunsOnTheTutorialClock) {
    TutorialManager::resetInstance();
    auto host = startTutorial("level-tutorial-01");
    ASSERT_TRUE(host && host->tutorial());
    TutorialController& coach = *host->tutorial();
    ASSERT_TRUE(runUntil([&] { return coach.shownCard() != nullptr; }, 3));
    EXPECT_FALSE(coach.dimVisible()) << "a mask without a highlight draws no spotlight";
    std::dynamic_pointer_cast<TutorialCard>(coach.shownCard())->pressOk();
    // The first turn starts while the opening match still falls; once the board has settled
    // the blade-gem move is lit (three gems and the one to swap, each on its cell), the arrow
    // points at it and the rest of the board is frozen.
    ASSERT_TRUE(runUntil([&] { return stepsTriggered().size() == 3; }, 10));
    EXPECT_EQ(stepsTriggered().back(), "GAME_START");
    ASSERT_TRUE(runUntil([&] { return !coach.cutOuts().empty(); }, 10));
    EXPECT_FALSE(host->minigame()->anyActionsInProgress());
    EXPECT_TRUE(coach.dimVisible());
    EXPECT_GE(coach.cutOuts().size(), 3u);
    for (const auto& area : coach.cutOuts()) {
        EXPECT_EQ(area.width, 68);
        EXPECT_EQ(area.height, 72);
        double nearest = 1e9;
        for (const auto& cell : host->minigame()->engine()->engineSettings()->nodesList()) {
            if (!cell || !cell->block()) continue;
            const engine::Point at = coach.layer()->globalToLocal(cell->block()->globalCoordinates());
            nearest = std::min(nearest, std::hypot(at.x - (area.x + area.width / 2), at.y - (area.y + area.height / 2)));
        }
        EXPECT_LT(nearest, 6) << "a lit area sits on a gem, not across cells";
    }
    EXPECT_TRUE(coach.arrowVisible());
    EXPECT_FALSE(coach.locked()) << "the lit move is the player's to make";
    int frozen = 0;
    for (const auto& cell : host->minigame()->engine()->engineSettings()->nodesList())
        frozen += cell && cell->block() && cell->block()->isFrozen();
    EXPECT_GT(frozen, 40);

    // The player makes the move; the script waits on its card, then on one and a half seconds.
    ASSERT_TRUE(runUntil([&] {
        playUserSwaps(*host);
        return stepsTriggered().size() == 5;
    }, 10));
    EXPECT_EQ(stepsTriggered().back(), "SWAP_COMPLETE");
    EXPECT_TRUE(coach.paused());
    std::dynamic_pointer_cast<TutorialCard>(coach.shownCard())->pressOk();
    EXPECT_EQ(stepsTriggered().back(), "CONTINUE");
    EXPECT_FALSE(coach.paused());
    step(1.4);
    EXPECT_EQ(stepsTriggered().size(), 6u);
    step(0.2);
    EXPECT_EQ(stepsTriggered().back(), "DELAY");
    EXPECT_TRUE(coach.paused());
}

TEST_F(TutorialRoadTest, LeavingABattleTheCoachHoldsResumesItAndOtherBattlesHaveAnIdleCoach) {
    std::vector<std::string> heard;
    for (const char* name : {"pause", "resume"})
        CustomEventDispatcher::instance().addEventListener(name, [&heard, name](engine::Event&) { heard.push_back(name); });
    auto host = startTutorial("level-tutorial-07");
    ASSERT_TRUE(host && host->tutorial());
    ASSERT_TRUE(runUntil([&] { return host->tutorial()->paused(); }, 3));
    controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "resume"}));

    // A practice battle while hint lists remain: a coach is made but never started.
    host = enterBattle(practiceConfig());
    ASSERT_TRUE(host && host->tutorial());
    step(3);
    EXPECT_FALSE(host->tutorial()->currentStep());
    EXPECT_FALSE(host->tutorial()->locked());
    EXPECT_FALSE(host->minigame()->isTutorialActive());
}

TEST_F(TutorialRoadTest, AScriptsOwnTextHoldsTheBattleUntilThePlayerGoesOn) {
    auto host = enterBattle(practiceConfig());
    ASSERT_TRUE(host && host->battleStarted());
    auto container = engine::Sprite::create();
    auto coach = std::make_shared<TutorialController>(std::string("firstLevel"), std::vector<std::string>{});
    coach->init(host->minigame()->engine(), container.get(), host->minigame(), true);
    ASSERT_TRUE(runUntil([&] { return coach->shownCard() != nullptr; }, 3));
    auto card = std::dynamic_pointer_cast<TutorialCard>(coach->shownCard());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->text(), Text::byKey("tut-firstLevel-01"));
    EXPECT_TRUE(coach->paused());
    EXPECT_TRUE(coach->locked());
    card->pressOk();
    EXPECT_FALSE(coach->paused());
    EXPECT_FALSE(coach->locked());
    EXPECT_EQ(coach->currentStep(), nullptr) << "the list is over";
    coach->clean();
    EXPECT_EQ(container->numChildren(), 0);
}

// The defence lesson: the earth move charges the defensive spell, its cast raises the shield,
// and the coach goes on when the shield has reached the bar, to the end of its script.
TEST_F(TutorialRoadTest, TheDefenceLessonGoesOnWhenTheShieldReachesTheBar) {
    auto host = startTutorial("level-tutorial-03");
    ASSERT_TRUE(host && host->tutorial());
    const auto& player = host->battleManager()->playerManager()->playerList().front();
    ASSERT_TRUE(std::any_of(player->spells().begin(), player->spells().end(),
                            [](const auto& spell) { return spell->abilityUseType() == "defensive"; }));
    ASSERT_TRUE(followTheCoach(*host, 1800, "defensive")) << "the battle did not end";
    // The rest of the script waits for the dummy's turn, which a quick player may never give it.
    const std::vector<std::string> lesson = {"GAME_START",     "CONTINUE",     "SWAP_START", "SPELL_READY",
                                             "PRE_CAST_SPELL", "SHIELD_READY", "CONTINUE"};
    const std::vector<std::string> triggered = stepsTriggered();
    ASSERT_GE(triggered.size(), lesson.size());
    EXPECT_EQ(std::vector<std::string>(triggered.begin(), triggered.begin() + lesson.size()), lesson);
}

// A level's seed is chosen so that the move its first spotlight hints at is on the first board.
TEST_F(TutorialRoadTest, TheFirstBoardOffersTheMoveTheScriptHintsAt) {
    const std::pair<const char*, const char*> hints[] = {{"level-tutorial-07", "air"},  {"level-tutorial-01", "swords"},
                                                         {"level-tutorial-02", "air"},  {"level-tutorial-03", "earth"},
                                                         {"level-tutorial-04", "water"}};
    for (const auto& [level, type] : hints) {
        SCOPED_TRACE(level);
        auto host = startTutorial(level);
        ASSERT_TRUE(host && host->battleStarted());
        const auto& refill = host->minigame()->engine()->engineSettings()->refillLogic();
        EXPECT_FALSE(refill->getMovesCreatingGroupsOfTypeAndGroup(type, 3).empty());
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
