// The tutorial's road headless: "TUTORIAL_COMMAND" opens the level's battle against the computer,
// the battle is played to its end, the end reports a win and puts up the merchant's overlay,
// whose buttons lead on.
#include <gtest/gtest.h>

#include "command/EndGameCommand.h"
#include "command/SkipTutorialCommand.h"
#include "events/CustomEventDispatcher.h"
#include "manager/TutorialManager.h"
#include "minigames/players/spells/Spell.h"
#include "minigames/tutorial/TutorialCard.h"
#include "minigames/tutorial/TutorialController.h"
#include "minigames/tutorial/TutorialStepFactory.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "minigames/LayoutHelper.h"
#include "minigames/tutorial/CustomTextField.h"
#include "socialTemplate/localization/Text.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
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
    if (won) { EXPECT_EQ(link->lastCall("TutorialCompletion")->get("id").toText(), "level-tutorial-07"); }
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

// The welcome card's close button asks to leave the tutorial and leaves the card in place; the
// answer is the confirmation's business. The cards after it have none.
TEST_F(TutorialRoadTest, TheWelcomeCardsCloseButtonAsksToSkipTheTutorial) {
    auto host = startTutorial("level-tutorial-07");
    ASSERT_TRUE(host && host->tutorial());
    TutorialController& coach = *host->tutorial();
    ASSERT_TRUE(runUntil([&] { return coach.shownCard() != nullptr; }, 3));
    auto welcome = std::dynamic_pointer_cast<TutorialCard>(coach.shownCard());
    ASSERT_TRUE(welcome && welcome->closeButton());
    const engine::Rectangle close = welcome->closeButton()->getBounds(coach.layer().get());
    EXPECT_EQ(close.x, 15) << "at the screen's top left";
    EXPECT_EQ(close.y, 15);
    welcome->closeButton()->dispatchEventWith(engine::Event::TRIGGERED);
    EXPECT_EQ(countRequests(CommandConfig::SKIP_TUTORIAL_COMMAND), 1);
    step(1);
    EXPECT_EQ(coach.shownCard(), welcome) << "the card stays";
    EXPECT_TRUE(coach.paused());
    welcome->pressOk();
    ASSERT_TRUE(runUntil([&] { return coach.shownCard() && coach.shownCard() != welcome; }, 15));
    EXPECT_FALSE(std::dynamic_pointer_cast<TutorialCard>(coach.shownCard())->closeButton()) << "the skills card";
}

// The question whether to leave stands alone over the battle: the welcome card, whose own text
// and OK would read through it, is hidden while it is asked. Any answer but OK, or the question
// taken down, brings the same card back as it was; an OK leaves with the card still hidden.
TEST_F(TutorialRoadTest, TheLeaveQuestionHidesTheCardUntilItIsAnswered) {
    std::function<void(const std::string&)> answer;
    commands.registerCommand(CommandConfig::SKIP_TUTORIAL_COMMAND, [&] {
        return std::make_shared<SkipTutorialCommand>(
            [&](const engine::Value&, std::function<void(const std::string&)> answered) {
                answer = std::move(answered);
                return ConfirmedCommand::Withdraw([&] { answer = nullptr; });
            });
    });
    auto host = startTutorial("level-tutorial-07");
    ASSERT_TRUE(host && host->tutorial());
    TutorialController& coach = *host->tutorial();
    ASSERT_TRUE(runUntil([&] { return coach.shownCard() != nullptr; }, 3));
    auto welcome = std::dynamic_pointer_cast<TutorialCard>(coach.shownCard());
    ASSERT_TRUE(welcome && welcome->closeButton() && welcome->textField());
    // Whether the player sees the object: it and every parent up to the game's root view drawn.
    const auto seen = [](engine::DisplayObject& object) {
        for (engine::DisplayObject* at = &object; at; at = at->parent())
            if (!at->visible() || at->alpha() <= 0) return false;
        return true;
    };
    step(3);  // the card fully in
    ASSERT_TRUE(seen(*welcome->textField()));
    ASSERT_TRUE(seen(*welcome->okButton()));

    struct AnswerCase { const char* name; const char* exitBy; };
    const AnswerCase cases[] = {
        {"cancel", "cancel"},
        {"the back action", ""},
        {"taken down unanswered", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        welcome->closeButton()->dispatchEventWith(engine::Event::TRIGGERED);
        ASSERT_TRUE(answer) << "the question is asked";
        EXPECT_FALSE(seen(*welcome->textField())) << "the card's text under the question";
        EXPECT_FALSE(seen(*welcome->okButton())) << "the card's OK under the question's";
        EXPECT_TRUE(coach.covered());
        if (c.exitBy) {
            answer(c.exitBy);
        } else {
            // A second request takes the open question down before it asks again.
            welcome->closeButton()->dispatchEventWith(engine::Event::TRIGGERED);
            EXPECT_TRUE(coach.covered()) << "asked again";
            answer("cancel");
        }
        step(1);
        EXPECT_EQ(coach.shownCard(), welcome) << "the same card";
        EXPECT_TRUE(seen(*welcome->textField()));
        EXPECT_TRUE(seen(*welcome->okButton()));
        EXPECT_EQ(welcome->textField()->alpha(), 1);
        answer = nullptr;
    }
    welcome->closeButton()->dispatchEventWith(engine::Event::TRIGGERED);
    ASSERT_TRUE(answer);
    answer("ok");
    EXPECT_EQ(countRequests("changeSceneCommand playScene"), 1) << "the tutorial is left";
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
    EXPECT_EQ(stepsTriggered().back(), "SWAP_COMPLETE") << "the card goes on once it has faded";
    step(TutorialCard::FADE_TIME + FRAME);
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

// A script's own text stands in the coach's text box, with its continue button while the next
// step waits for the player; a tap on the box goes on only once the box has stood a moment.
TEST_F(TutorialRoadTest, AScriptsOwnTextHoldsTheBattleUntilThePlayerGoesOn) {
    auto host = enterBattle(practiceConfig());
    ASSERT_TRUE(host && host->battleStarted());
    auto container = engine::Sprite::create();
    auto coach = std::make_shared<TutorialController>(std::string("firstLevel"), std::vector<std::string>{});
    coach->init(host->minigame()->engine(), container.get(), host->minigame(), true);
    ASSERT_TRUE(runUntil([&] { return coach->textBoxVisible(); }, 3));
    EXPECT_FALSE(coach->shownCard()) << "no card of its own";
    EXPECT_EQ(coach->textField()->text(), Text::byKey("tut-firstLevel-01"));
    EXPECT_TRUE(coach->continueButton()->visible());
    EXPECT_TRUE(coach->paused());
    EXPECT_TRUE(coach->locked());
    // The box stands on the screen's centre with no spotlight; its button at the bottom right.
    const engine::Rectangle button = coach->continueButton()->getBounds(coach->layer().get());
    EXPECT_EQ(button.x, LayoutHelper::getStageWidth() - 193);
    EXPECT_EQ(button.y, LayoutHelper::getStageHeight() - 74);

    auto touchBox = [&] {
        engine::Touch touch;
        touch.phase = engine::TouchPhase::Ended;
        touch.target = coach->textBox()->getChildAt(0);  // its anchor
        engine::TouchEvent event({touch});
        touch.target->dispatchEvent(event);
    };
    touchBox();
    EXPECT_TRUE(coach->paused()) << "a tap as the box comes up is not read as going on";
    step(1.3);
    touchBox();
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

namespace vortalis::test {
namespace {

TEST_F(TutorialRoadTest, TheHintListsBuiltAreTheBuildableOnesNamed) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::optional<std::vector<std::string>> built;  // none: no map at all
    };
    const Case cases[] = {
        {"no names", {}, std::nullopt},
        {"the situational set", std::vector<std::string>(TutorialManager::SITUATIONAL_TUTORIAL_NAMES.begin(),
                                                         TutorialManager::SITUATIONAL_TUTORIAL_NAMES.end()),
         std::vector<std::string>{"bombCreated", "powerBlockCreated", "powerBlockMatch"}},
        {"the pre-register set",
         std::vector<std::string>(TutorialManager::PRE_REGISTER_SITUATIONAL_TUTORIAL_NAMES.begin(),
                                  TutorialManager::PRE_REGISTER_SITUATIONAL_TUTORIAL_NAMES.end()),
         std::vector<std::string>{"preRegisterPowerBlockCreated", "preRegisterPowerBlockMatch", "preRegisterSpellCharged"}},
        {"only names without a list", {"amplifierSwap", "powerBlockSwap"}, std::vector<std::string>{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lists = TutorialStepFactory::createparallelSteps(c.names);
        ASSERT_EQ(lists.has_value(), c.built.has_value());
        if (!lists) continue;
        std::vector<std::string> built;
        for (const auto& [name, steps] : *lists) {
            built.push_back(name);
            EXPECT_FALSE(steps.empty());
        }
        EXPECT_EQ(built, *c.built);
    }
    // The pre-register copies start as their own lists do.
    const auto lists = TutorialStepFactory::createparallelSteps({"powerBlockCreated", "preRegisterPowerBlockCreated"});
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->at("powerBlockCreated").front()->stepName(), "LONG_MATCH|4|none");
    EXPECT_EQ(lists->at("preRegisterPowerBlockCreated").front()->stepName(), "LONG_MATCH|4|none");
}

// A coach with hint lists over a battle on the player's turn, with no script of its own.
class HintListsTest : public TutorialRoadTest {
protected:
    void SetUp() override {
        TutorialRoadTest::SetUp();
        TutorialManager::resetInstance();
        host = enterBattle(practiceConfig());
        ASSERT_TRUE(host && host->battleStarted());
        ASSERT_TRUE(runUntil([&] {
            const auto& current = host->battleManager()->playerManager()->currentPlayer();
            return current && current->userControlled() && !host->minigame()->anyActionsInProgress();
        }, 60));
        coach = std::make_shared<TutorialController>(std::nullopt, TutorialManager::instance().getSituationalStepIds(std::nullopt));
        coach->init(host->minigame()->engine(), container.get(), host->minigame(), true);
    }
    void TearDown() override {
        if (coach) coach->clean();
        TutorialRoadTest::TearDown();
    }
    // The coach runs a script of its own instead of the hint lists.
    void coachWith(TutorialSteps script) {
        coach->clean();
        coach = std::make_shared<TutorialController>(std::move(script));
        coach->init(host->minigame()->engine(), container.get(), host->minigame(), true);
    }
    void raise(std::string_view name, engine::Value data = {}) {
        TutorialEvent event(name, std::move(data));
        host->minigame()->engine()->eventDispatcher()->dispatchEvent(event);
    }
    std::string cardText() const {
        auto card = std::dynamic_pointer_cast<TutorialCard>(coach->shownCard());
        return card ? card->text() : std::string();
    }
    bool remains(std::string_view name) const {
        const auto& names = TutorialManager::instance().remainingSituationalNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    NodeList& cells() const { return host->minigame()->engine()->engineSettings()->nodesList(); }
    // The battle may have forged power gems already: they become plain gems of their colour.
    void clearPowerGems() {
        for (const auto& cell : cells()) {
            if (cell && cell->block() && cell->block()->hasProperty(TutorialController::MATCH_ACTION))
                host->minigame()->engine()->replaceBlock(cell->block(), "block-" + cell->block()->type());
        }
    }

    std::shared_ptr<BattleSceneController> host;
    std::shared_ptr<engine::Sprite> container = engine::Sprite::create();
    std::shared_ptr<TutorialController> coach;
};

// A match of four on the player's turn: the coach holds the battle on the matched cells, and
// after the player's continue lights the power gems; the list runs once and is shown for good.
TEST_F(HintListsTest, AMatchOfFourStartsItsHintOnceAndLightsTheMatchedCells) {
    engine::Value matched = engine::Value::array();
    for (int i = 0; i < 4; ++i) matched.push(engine::Value(double(cells()[i]->id())));
    raise("LONG_MATCH|5|none", matched);  // no list waits for it
    EXPECT_FALSE(coach->currentStep());
    raise("LONG_MATCH|4|none", matched);
    EXPECT_TRUE(coach->paused());
    EXPECT_TRUE(coach->locked());
    EXPECT_EQ(cardText(), Text::byKey("tut-powerBlockCreated-01"));
    ASSERT_EQ(coach->cutOuts().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const engine::Point at = coach->layer()->globalToLocal(cells()[i]->block()->globalCoordinates());
        EXPECT_TRUE(coach->cutOuts()[i].contains(at)) << "a lit area on matched cell " << i;
    }
    EXPECT_FALSE(remains("powerBlockCreated")) << "shown for good as it starts";
    EXPECT_TRUE(remains("bombCreated"));

    // The board has one power gem; the second card lights it alone, and only it stays movable.
    clearPowerGems();
    const BlockPtr power = host->minigame()->engine()->replaceBlock(cells()[10]->block(), "block-airPower");
    ASSERT_TRUE(power);
    std::dynamic_pointer_cast<TutorialCard>(coach->shownCard())->pressOk();
    step(TutorialCard::FADE_TIME + FRAME);
    EXPECT_FALSE(coach->paused());
    step(0.2);
    EXPECT_FALSE(coach->paused()) << "the group turns into its gem first";
    step(0.1);
    EXPECT_TRUE(coach->paused());
    EXPECT_EQ(cardText(), Text::byKey("tut-powerBlockCreated-02"));
    ASSERT_EQ(coach->cutOuts().size(), 1u);
    EXPECT_TRUE(coach->cutOuts()[0].contains(coach->layer()->globalToLocal(power->globalCoordinates())));
    EXPECT_FALSE(power->isFrozen());
    EXPECT_TRUE(cells()[0]->block()->isFrozen());
    std::dynamic_pointer_cast<TutorialCard>(coach->shownCard())->pressOk();
    step(TutorialCard::FADE_TIME + FRAME);
    EXPECT_FALSE(coach->currentStep()) << "the list is over";
    EXPECT_FALSE(coach->paused());

    raise("LONG_MATCH|4|none", matched);
    EXPECT_FALSE(coach->currentStep()) << "a list runs once a battle";
    raise("LONG_MATCH|5|notInline", matched);
    EXPECT_EQ(cardText(), Text::byKey("tut-bombCreated-01"));
}

// Once the board settles on the player's turn with a match for a power gem in it, the coach
// lights that move and leaves it to the player: nothing is held or locked.
TEST_F(HintListsTest, ASettledBoardWithAPowerGemMatchStartsItsHint) {
    clearPowerGems();
    raise("ACTIONS_COMPLETE");
    EXPECT_FALSE(coach->currentStep()) << "no power gem yet";
    auto& refill = *host->minigame()->engine()->engineSettings()->refillLogic();
    const auto move = refill.getMovesCreatingGroupsOfTypeAndGroup("air", 3);
    ASSERT_GE(move.size(), 2u);
    BlockPtr still;
    for (const auto& gem : move[1])
        if (std::find(move[0].begin(), move[0].end(), gem) == move[0].end()) still = gem;
    ASSERT_TRUE(still);
    const BlockPtr power = host->minigame()->engine()->replaceBlock(still, "block-airPower");
    ASSERT_TRUE(power);
    raise("ACTIONS_COMPLETE");
    EXPECT_EQ(cardText(), Text::byKey("tut-powerBlockMatch-01"));
    EXPECT_FALSE(coach->paused());
    EXPECT_FALSE(coach->locked());
    const engine::Point at = coach->layer()->globalToLocal(power->globalCoordinates());
    EXPECT_TRUE(std::any_of(coach->cutOuts().begin(), coach->cutOuts().end(), [&](const auto& area) { return area.contains(at); }))
        << "the power gem's cell is lit";
    EXPECT_FALSE(remains("powerBlockMatch"));
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis::test {
namespace {

// One step lighting a spotlight on the settled board, with a text and a lock, then a continue.
TutorialSteps spotlightScript(std::string_view highlight) {
    auto lit = std::make_shared<TutorialStep>("ACTIONS_COMPLETE");
    lit->addCommand("MASK");
    lit->addCommand("LOCK");
    lit->addHighlight(highlight);
    lit->setText("Swap <font color='0xFFD24A'>these two</font>.");
    return {lit, std::make_shared<TutorialStep>("CONTINUE")};
}

class CoachSpotlightTest : public HintListsTest {
protected:
    // An amplifier beside a power gem, the only special gems on the board.
    void placePair() {
        clearPowerGems();
        auto& engine = *host->minigame()->engine();
        for (const auto& cell : cells())
            if (cell && cell->block() && cell->block()->hasProperty("MATCH_ALL"))
                engine.replaceBlock(cell->block(), "block-air");
        // Two cells a swap joins, away from the board's first ones.
        const MoveList swaps = engine.engineSettings()->refillLogic()->getAvailableSwaps();
        ASSERT_GT(swaps.size(), 10u);
        amplifier = engine.replaceBlock(swaps[10][0], "block-amplifier");
        power = engine.replaceBlock(swaps[10][1], "block-firePower");
        ASSERT_TRUE(amplifier && power);
        BlockList onBoard;
        for (const auto& cell : cells())
            if (cell && cell->block()) onBoard.push_back(cell->block());
        engine.engineSettings()->logicManager()->resetBoard(onBoard);
    }
    bool lit(const BlockPtr& gem) const {
        const engine::Point at = coach->layer()->globalToLocal(gem->globalCoordinates());
        return std::any_of(coach->cutOuts().begin(), coach->cutOuts().end(), [&](const auto& area) { return area.contains(at); });
    }
    int frozenGems() const {
        int frozen = 0;
        for (const auto& cell : cells()) frozen += cell && cell->block() && cell->block()->isFrozen();
        return frozen;
    }
    BlockPtr amplifier, power;
};

// The pair lights exactly its two gems, in either order of the properties, and only they stay
// movable; with no such pair nothing is lit and nothing frozen.
TEST_F(CoachSpotlightTest, TheSwapPairLightsExactlyItsTwoGems) {
    placePair();
    for (const char* highlight : {"HIGHLIGHT_SWAP_PAIR:MATCH_ALL:MATCH_ACTION", "HIGHLIGHT_SWAP_PAIR:MATCH_ACTION:MATCH_ALL"}) {
        SCOPED_TRACE(highlight);
        coachWith(spotlightScript(highlight));
        raise("ACTIONS_COMPLETE");
        ASSERT_TRUE(coach->dimVisible());
        ASSERT_EQ(coach->cutOuts().size(), 2u);
        EXPECT_TRUE(lit(amplifier));
        EXPECT_TRUE(lit(power));
        EXPECT_FALSE(amplifier->isFrozen());
        EXPECT_FALSE(power->isFrozen());
        EXPECT_EQ(frozenGems(), int(cells().size()) - 2) << "every other gem is frozen";
        EXPECT_TRUE(coach->locked()) << "the step's own lock comes after the spotlight";
    }
    coachWith(spotlightScript("HIGHLIGHT_SWAP_PAIR:MATCH_ALL:MATCH_ALL"));
    raise("ACTIONS_COMPLETE");
    EXPECT_TRUE(coach->dimVisible());
    EXPECT_TRUE(coach->cutOuts().empty());
    EXPECT_EQ(frozenGems(), 0);
}

// A resize builds the last spotlight again where the lit gems now stand in the coach's layer
// (the layer moves with the stage's shift), keeps the step's lock and freeze, covers the new
// screen with the dim and puts the text box's button at the new corner.
TEST_F(CoachSpotlightTest, TheSpotlightFollowsAResize) {
    placePair();
    coachWith(spotlightScript("HIGHLIGHT_SWAP_PAIR:MATCH_ALL:MATCH_ACTION"));
    raise("ACTIONS_COMPLETE");
    ASSERT_EQ(coach->cutOuts().size(), 2u);
    ASSERT_TRUE(coach->textBoxVisible());
    const auto before = coach->cutOuts();

    LayoutHelper::setStageSize(1366, 768);
    CustomEventDispatcher::instance().dispatchEventWith(engine::Event::RESIZE);
    EXPECT_EQ(coach->layer()->x(), -LayoutHelper::getShiftX());
    ASSERT_TRUE(coach->dimVisible());
    ASSERT_EQ(coach->cutOuts().size(), 2u);
    EXPECT_NE(coach->cutOuts()[0].x, before[0].x) << "the layer moved, so must the lit areas";
    EXPECT_TRUE(lit(amplifier));
    EXPECT_TRUE(lit(power));
    EXPECT_TRUE(coach->locked());
    EXPECT_FALSE(power->isFrozen());
    EXPECT_EQ(frozenGems(), int(cells().size()) - 2);
    // The layer stands where the screen does (the battle's container carries the shift back).
    const engine::Rectangle button = coach->continueButton()->getBounds(coach->layer().get());
    EXPECT_EQ(button.x, 1366 - 193);
    EXPECT_EQ(button.y, 768 - 74);
    // The text box stands clear of the lit gems.
    const engine::Rectangle anchor = coach->textBox()->getChildAt(0)->getBounds(coach->layer().get());
    for (const auto& area : coach->cutOuts()) EXPECT_FALSE(area.intersects(anchor));
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis::test {
namespace {

// The text box over a spotlight starts near the bottom and climbs in steps of 70 until its anchor
// is clear of every lit area: a lit gem where the first height lies sends it one step up.
TEST_F(CoachSpotlightTest, TheTextBoxClimbsClearOfTheSpotlight) {
    clearPowerGems();
    const double height = LayoutHelper::getStageHeight();
    const engine::Point first{double(LayoutHelper::getCenterX()), height - 260};
    BlockPtr under;
    for (const auto& cell : cells()) {
        if (!cell || !cell->block()) continue;
        // In the coach's layer, which stands where the screen does.
        const engine::Point at = coach->layer()->globalToLocal(cell->block()->globalCoordinates());
        if (std::abs(at.x - first.x) < 30 && std::abs(at.y - first.y) < 30) under = cell->block();
    }
    ASSERT_TRUE(under) << "a gem stands where the box would first go";
    const BlockPtr power = host->minigame()->engine()->replaceBlock(under, "block-firePower");
    ASSERT_TRUE(power);
    auto lit = std::make_shared<TutorialStep>("ACTIONS_COMPLETE");
    lit->addCommand("MASK");
    lit->addHighlight("HIGHLIGHT_GEM_PROP:MATCH_ACTION");
    lit->setText("A power gem.");
    coachWith({lit});
    raise("ACTIONS_COMPLETE");
    ASSERT_EQ(coach->cutOuts().size(), 1u);
    ASSERT_TRUE(coach->textBoxVisible());
    EXPECT_EQ(coach->textBox()->y(), height - 260 - 70);
    EXPECT_EQ(coach->textBox()->x(), first.x);
    EXPECT_FALSE(coach->continueButton()->visible()) << "no continue step follows";
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis::test {
namespace {

// A tap on the text box's continue button goes on once: the box's own tap handling, which the
// touch reaches on its way up, leaves it to the button.
TEST_F(CoachSpotlightTest, TheContinueButtonGoesOnOnce) {
    auto text = std::make_shared<TutorialStep>("ACTIONS_COMPLETE");
    text->setText("Read this.");
    coachWith({text, std::make_shared<TutorialStep>("CONTINUE"), std::make_shared<TutorialStep>("CONTINUE")});
    raise("ACTIONS_COMPLETE");
    ASSERT_TRUE(coach->continueButton()->visible());
    step(1.5);  // long past the box's guard time
    auto button = coach->continueButton();
    button->validate();
    const engine::Point centre = button->localToGlobal({button->width() / 2, button->height() / 2});
    auto target = button->hitTest(button->globalToLocal(centre));
    ASSERT_TRUE(target);
    for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
        engine::Touch touch;
        touch.phase = phase;
        touch.globalX = centre.x;
        touch.globalY = centre.y;
        touch.target = target->shared_from_this();
        engine::TouchEvent event({touch});
        target->dispatchEvent(event);
    }
    EXPECT_EQ(coach->pointer(), 2u) << "one continue, not two";
}

}  // namespace
}  // namespace vortalis::test
