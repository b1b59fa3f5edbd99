// The play and practice screens: the configurations their tiles build, what each tile runs,
// the play screen's entry popups, a practice press turned into a battle against the computer,
// and both screens drawn.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/GameConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/hud/MainHudController.h"
#include "controller/play/MenuScreens.h"
#include "controller/play/PlayConfigs.h"
#include "controller/play/PlayViewController.h"
#include "controller/play/PracticeBattleStarter.h"
#include "controller/play/PracticeViewController.h"
#include "engine/core/Json.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "support/LogCapture.h"
#include "support/MenuScreenFixture.h"
#include "support/PixelTesting.h"
#include "view/common/TwoLabelsButton.h"
#include "view/play/PlayView.h"
#include "view/play/PracticeView.h"

using namespace vortalis;
using vortalis::test::countNear;

namespace {

// Comparing serialised text lets a single equality cover the whole value: a missing key, an extra
// key, or a null where a string was expected all change the text, which a series of get() checks
// would not notice.
std::string jsonOf(const engine::Value& value) { return engine::Json::stringify(value); }

// One row of the configuration table. The maker is a captureless lambda held as a function
// pointer, so nothing is built while the static table is initialised; the configuration comes into
// being when the test calls make(), after the fixture's set-up has run.
struct ConfigCase {
    const char* name;
    std::shared_ptr<GameConfig> (*make)();
    const char* expected;
};
// The first number given to quickFight and the number given to practice become battleType and pick
// the level: 2 goes with level-multiplayer-time, 1 with level-multiplayer-moves. The second number
// of quickFight becomes battleMode, so (2, 0) gives mode 0, while both practice rows come out with
// mode 1. An empty opponent id is written as null, not as an empty string.
const ConfigCase kConfigs[] = {
    {"trials", [] { return PlayConfigs::trials(); },
     R"({"gameType":"multiPlayer","levelTypeId":"level-multiplayer-time","battleType":2,"battleMode":1,"trial":true})"},
    {"timed quick fight", [] { return PlayConfigs::quickFight(2, 0); },
     R"({"gameType":"multiPlayer","levelTypeId":"level-multiplayer-time","battleType":2,"battleMode":0,"aiTypeId":null,"fightType":"quickFight","login":"Ann"})"},
    {"moves quick fight", [] { return PlayConfigs::quickFight(1, 1); },
     R"({"gameType":"multiPlayer","levelTypeId":"level-multiplayer-moves","battleType":1,"battleMode":1,"aiTypeId":null,"fightType":"quickFight","login":"Ann"})"},
    {"timed practice", [] { return PlayConfigs::practice(2, "bot-tide"); },
     R"({"gameType":"multiPlayer","levelTypeId":"level-multiplayer-time","battleType":2,"battleMode":1,"aiTypeId":"bot-tide","practice":true})"},
    {"moves practice without an opponent", [] { return PlayConfigs::practice(1, ""); },
     R"({"gameType":"multiPlayer","levelTypeId":"level-multiplayer-moves","battleType":1,"battleMode":1,"aiTypeId":null,"practice":true})"},
};

// Adds to the menu fixture what both screens need: opening a controller on the main menu layer, a
// record of bus events kept apart from the recorded commands, and a search for heroes in the game
// data.
class PlayScreens : public test::MenuScreenFixture {
protected:
    // Both screens are opened in one order: init, then the scene asset, and after that the view
    // goes onto its layer. The short step advances the stage before a test reads tiles or taps
    // them. The controller comes back under its own type, so the caller can reach its view.
    template <class Controller>
    std::shared_ptr<Controller> open(std::shared_ptr<Controller> controller) {
        controller->init();
        controller->setSceneAsset(nullptr);
        root->addViewToLayer("mainMenuLayer", controller->currentView());
        step(0.1);
        return controller;
    }
    // The events raised on the bus, by name, in order.
    std::vector<std::string> busEvents;
    // The listener outlives this call, so it keeps its own std::string of the name; the
    // string_view might point at text that is gone by the time an event arrives. Each entry is the
    // name, a space and the event's data as JSON, and the tests count the entries.
    void recordBus(std::string_view name) {
        CustomEventDispatcher::instance().addEventListener(name, [this, n = std::string(name)](engine::Event& event) {
            busEvents.push_back(n + " " + jsonOf(event.data()));
        });
    }
    // Returns the first description whose hero matches both words and is no critter. The empty
    // string means there is none, so callers assert that the result isn't empty before they use it
    // as a type id.
    std::string heroWith(std::string_view control, std::string_view difficulty) const {
        for (const auto& description : store->store->getAllDescriptions()) {
            // Descriptions of other resources may have no hero behaviour, so the pointer is tested
            // before its fields are read.
            const auto& hero = description->heroBehavior();
            if (hero && hero->control() == control && hero->difficulty() == difficulty && !hero->critter())
                return description->typeId();
        }
        return {};
    }
};

TEST_F(PlayScreens, TheTilesBuildTheExactConfigurations) {
    for (const auto& c : kConfigs) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonOf(c.make()->gameData()), c.expected);
    }
}

// One tile and what pressing it must do. The commands are compared as a whole list, so order and
// extra commands count. An empty scene means the tile makes no scene change, and status is the
// challenge manager's status right after the press.
struct TileCase {
    const char* name;
    std::size_t index;
    const char* label;
    std::vector<std::string> commands;
    const char* scene;
    const char* status;
};

TEST_F(PlayScreens, EachPlayTileRunsItsRoadByTapAndByKeyboard) {
    const TileCase cases[] = {
        {"learn", 0, "Learn", {"TUTORIAL_COMMAND"}, "", "inMenu"},
        // Its status goes through the state command (the trials tile's own test).
        {"trials", 1, "Trials", {"pushStateCommand", "changeOverlaySceneCommand", "changeSceneCommand"}, "preparationScene",
         "inMenu"},
        {"practice", 2, "Practice", {"changeSceneCommand"}, "practiceScene", "inMenu"},
        {"timed", 3, "Timed", {"changeOverlaySceneCommand", "changeSceneCommand"}, "preparationScene", "inBattle"},
        {"moves", 4, "Moves", {"changeOverlaySceneCommand", "changeSceneCommand"}, "preparationScene", "inBattle"},
    };
    // Registered once, outside the loops: a further call for each round would add another
    // listener, and one event would then be counted several times.
    recordBus("quickFightCancel");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool byKeyboard : {false, true}) {
            SCOPED_TRACE(byKeyboard ? "keyboard" : "tap");
            // The status is static and survives from round to round. Without this reset, the
            // inBattle left by the timed tile's tap would satisfy the check for its keyboard round
            // even if that press had set nothing.
            ChallengeManager::status = std::string(ChallengeManager::IN_MENU);
            auto controller = open(std::make_shared<PlayViewController>());
            const auto& tiles = controller->view()->tiles();
            ASSERT_EQ(tiles.size(), 5u);
            EXPECT_EQ(tiles[c.index]->label(), c.label);
            // Recording starts after the screen is open, since opening it can send commands of its
            // own; the list then holds what the press sent and nothing earlier. The bus record is
            // emptied at the same point for the same reason.
            auto commands = recordCommands();
            busEvents.clear();
            if (byKeyboard) {
                // Focus starts in front of the first tile, so a tile needs one Tab more than its
                // index: Learn at 0 takes one, Moves at 4 takes five. Enter then presses the
                // focused tile.
                for (std::size_t i = 0; i <= c.index; ++i) key(engine::KeyCode::TAB);
                key(engine::KeyCode::ENTER);
            } else {
                tapOn(*tiles[c.index]);
            }
            EXPECT_EQ(commands->names, c.commands);
            EXPECT_EQ(ChallengeManager::status, c.status) << "set before the scene changes";
            // This tests the first character, so the empty scene of the learn row skips the check.
            // In the other rows the scene change is the last command, hence back().
            if (*c.scene) { EXPECT_EQ(commands->data.back().get("sceneName").toText(), c.scene); }
            if (c.index == 0) {
                EXPECT_EQ(commands->data[0].get("tutorialLevelId").toText(), "level-tutorial-01");
            }
            // Indexes 3 and 4 are the two quick fights. Their first command is the overlay change
            // and their last carries the configuration, which is read back out of the scene data
            // as the next scene would read it.
            if (c.index >= 3) {
                EXPECT_EQ(commands->data[0].get("previousScene").toText(), "MainHudController") << "the side bar goes";
                auto config = GameConfig::fromSceneData(commands->data.back());
                ASSERT_TRUE(config);
                EXPECT_EQ(config->gameData().get("battleType").toInt32(), c.index == 3 ? 2 : 1);
                EXPECT_EQ(config->gameData().get("fightType").toText(), "quickFight");
            }
            // The count works in both directions: tiles 0 to 2 must raise the cancel event exactly
            // once, and the two quick-fight tiles must not raise it at all.
            EXPECT_EQ(busEvents.size(), c.index < 3 ? 1u : 0u) << "learn, trials and practice leave a quick-fight queue";
            controller->clean();
        }
    }
}

// Follows the trials tile through its three commands. Their data is stored in the same order as
// their names: index 0 is the state push with the new status, 1 the overlay change, 2 the scene
// change with the configuration.
TEST_F(PlayScreens, TheTrialsTileLeavesTheQueueThenGoesToThePreparationWithATrial) {
    recordBus("quickFightCancel");
    auto controller = open(std::make_shared<PlayViewController>(true));
    const auto& trials = controller->view()->tiles()[1];
    EXPECT_EQ(trials->label(), "Trials");
    auto commands = recordCommands();
    tapOn(*trials);
    EXPECT_EQ(busEvents.size(), 1u);
    EXPECT_EQ(commands->names, (std::vector<std::string>{"pushStateCommand", "changeOverlaySceneCommand",
                                                         "changeSceneCommand"}));
    EXPECT_EQ(commands->data[0].get("battleType").toInt32(), 2);
    EXPECT_EQ(commands->data[0].get("status").toText(), "inBattle");
    auto config = GameConfig::fromSceneData(commands->data[2]);
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->gameData().get("trial").toBoolean());
    controller->clean();
}

// Both reward managers get their data before the screen opens, and the recorder starts before it
// too, unlike in the tile tests, because here the commands sent by opening the screen are the ones
// under test.
TEST_F(PlayScreens, TheFirstMenuScreenOfASignInShowsTheRewardsThenTheMerchantOnce) {
    DailyRewardManager::instance().init(
        test::json(R"({"total": 7, "cur": 1, "displayreward": true, "allrewards": [{"reward1": "shards", "ramt1": 20}]})"));
    LoginRewardManager::instance().init(test::json(R"([[{"itemid": "shards", "amount": 50}]])"));
    auto commands = recordCommands();
    auto first = open(std::make_shared<PlayViewController>());
    ASSERT_GE(commands->names.size(), 2u);
    EXPECT_EQ(commands->data[0].get("controllerName").toText(), "PreloaderController");
    EXPECT_EQ(commands->data[1].get("status").toText(), "inMenu");
    // Draining also empties the layer. The empty list for the second screen therefore means that
    // it queued nothing itself, although the managers still hold the data given above.
    EXPECT_EQ(drainDefaultLayer(), (std::vector<std::string>{"popup-dailyRewardShardsPopup", "popup-shardsRewardPopup",
                                                             "popup-tutorialComplete"}));
    first->clean();
    auto second = open(std::make_shared<PlayViewController>());
    EXPECT_EQ(drainDefaultLayer(), std::vector<std::string>{});
    second->clean();
}

// The press and its effect are separate: the tile raises challengeAiRequest on the bus, and the
// starter that MenuScreens::install puts in place answers it with the overlay and scene commands.
// Both halves are checked for each tile, then the starter is removed to show which commands were
// its own.
TEST_F(PlayScreens, APracticePressRaisesTheRequestAndTheStarterOpensThePreparationScreen) {
    const std::string easy = heroWith("ai", "easy");
    ASSERT_FALSE(easy.empty()) << "the game data holds an easy computer hero";
    ControllerFactory factory;
    MenuScreens::install(factory);
    recordBus("challengeAiRequest");
    auto controller = open(std::make_shared<PracticeViewController>());
    const auto& tiles = controller->view()->tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->label(), "Timed practice");
    EXPECT_EQ(tiles[1]->label(), "Moves practice");
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The event record and the command recorder start anew for each tile, so the exact counts
        // and indexes below hold on the second round as well.
        busEvents.clear();
        auto commands = recordCommands();
        tapOn(*tiles[i]);
        ASSERT_EQ(busEvents.size(), 1u);
        ASSERT_EQ(commands->names, (std::vector<std::string>{"pushStateCommand", "changeOverlaySceneCommand",
                                                             "changeSceneCommand"}));
        EXPECT_EQ(commands->data[0].get("status").toText(), "inBattle");
        EXPECT_EQ(commands->data[0].get("battleType").toInt32(), i == 0 ? 2 : 1);
        EXPECT_EQ(commands->data[1].get("previousScene").toText(), "MainHudController") << "the side bar goes";
        EXPECT_EQ(commands->data[2].get("sceneName").toText(), "preparationScene");
        auto config = GameConfig::fromSceneData(commands->data[2]);
        ASSERT_TRUE(config);
        const auto& data = config->gameData();
        EXPECT_TRUE(data.get("practice").toBoolean()) << "the way back leads to the practice screen";
        EXPECT_EQ(data.get("battleType").toInt32(), i == 0 ? 2 : 1);
        EXPECT_EQ(data.get("gameType").toText(), "multiPlayer");
        // Which opponent is named is left open; the configuration just has to name one.
        EXPECT_FALSE(data.get("aiTypeId").toText().empty());
        // The preparation screen takes the player's last choices: the request names none.
        EXPECT_TRUE(data.get("player").isUndefined());
        EXPECT_TRUE(data.get("aura").isUndefined());
        EXPECT_EQ(data.get("login").toText(), "Ann");
    }
    EXPECT_EQ(root->getLayerByName("mainMenuLayer")->numChildren(), 1) << "the screen stays as it was";
    controller->clean();
    MenuScreens::uninstall();

    // With the starter uninstalled, the same request still pushes the state but brings no overlay
    // or scene change. Those two commands in the loop above therefore came from the starter.
    auto commands = recordCommands();
    PracticeViewController::requestPractice(2);
    EXPECT_EQ(commands->names, std::vector<std::string>{"pushStateCommand"}) << "without the starter nothing moves";
}

// Starts with a player who holds no computer hero, where the list is empty and the draw gives an
// empty string, then grants items to show that both the control and the difficulty of a hero are
// filtered.
TEST_F(PlayScreens, OnlyEasyComputerHeroesOfThePlayersItemsAreDrawn) {
    const std::string easy = heroWith("ai", "easy");
    const std::string hard = heroWith("ai", "hard");
    ASSERT_FALSE(easy.empty());
    ASSERT_FALSE(hard.empty());
    EXPECT_TRUE(PlayConfigs::easyComputerHeroes().empty()) << "a new player holds no computer hero";
    EXPECT_EQ(PlayConfigs::drawEasyComputerHero(), "");
    // Three grants, of which one may pass: the easy computer hero. The hard one fails on its
    // difficulty, and hero-ki-player must not be listed either.
    for (const auto& typeId : {easy, hard, std::string("hero-ki-player")}) {
        store->store->addResourceItemByDesc(store->store->getResourceDescriptionByTypeId(typeId));
    }
    EXPECT_EQ(PlayConfigs::easyComputerHeroes(), std::vector<std::string>{easy});
    std::set<std::string> drawn;
    // Collecting twenty draws in a set makes a stray result visible: any other hero, or an empty
    // draw, would add a second element.
    for (int i = 0; i < 20; ++i) drawn.insert(PlayConfigs::drawEasyComputerHero());
    EXPECT_EQ(drawn, std::set<std::string>{easy});
}

// Both screens are open at once, so one resize event reaches both. A rebuild that added to the old
// content instead of replacing it would leave ten tiles and four rows on the play screen.
TEST_F(PlayScreens, AResizeKeepsOneSetOfTiles) {
    auto play = open(std::make_shared<PlayViewController>());
    auto practice = open(std::make_shared<PracticeViewController>());
    LayoutHelper::setStageSize(1024, 768);
    CustomEventDispatcher::instance().dispatchEventWith(engine::Event::RESIZE);
    step(0.1);
    EXPECT_EQ(play->view()->tiles().size(), 5u);
    EXPECT_EQ(play->view()->rootContainer()->numChildren(), 2) << "two rows";
    EXPECT_EQ(practice->view()->rootContainer()->numChildren(), 2) << "two tile groups";
    EXPECT_EQ(play->view()->rootContainer()->height(), 768);
    play->clean();
    practice->clean();
}

// Draws each screen beside the side bar and checks the layout by numbers and the titles by pixels.
// The side bar is created once and stays up for both rounds, since the left limit for the tiles is
// the room it takes.
TEST_F(PlayScreens, BothScreensAreDrawnWithTheirTilesLegible) {
    MainHudController sideBar;
    sideBar.setSceneAsset(nullptr);
    root->addViewToLayer("hudLayer", sideBar.currentView());
    for (const bool practiceScreen : {false, true}) {
        SCOPED_TRACE(practiceScreen ? "practice" : "play");
        // The two controllers differ in type, so each branch keeps what the common part needs: the
        // tiles to measure and the interface pointer to clean up with.
        std::shared_ptr<IController> controller;
        std::vector<std::shared_ptr<TwoLabelsButton>> tiles;
        if (practiceScreen) {
            auto practice = open(std::make_shared<PracticeViewController>());
            tiles = practice->view()->tiles();
            controller = practice;
        } else {
            auto play = open(std::make_shared<PlayViewController>());
            tiles = play->view()->tiles();
            controller = play;
        }
        step(0.3);
        const auto picture = draw(practiceScreen ? "practiceScreen" : "playScreen");
        ASSERT_FALSE(picture.isEmpty());
        for (const auto& tile : tiles) {
            SCOPED_TRACE(tile->label());
            // The bounds double as pixel coordinates in the picture, so a tile must lie fully
            // inside 1024 by 576 for the colour count below to cover it.
            const auto bounds = tile->getBounds(nullptr);
            EXPECT_GE(bounds.x, 86) << "right of the side bar";
            EXPECT_LE(bounds.x + bounds.width, 1024);
            EXPECT_GE(bounds.y, 0);
            EXPECT_LE(bounds.y + bounds.height, 576);
            // Counts the pixels of the tile's rectangle that are within 50 of opaque white and
            // wants more than 80 of them. A title that is missing, hidden or drawn in another
            // colour fails here even when its bounds are right.
            EXPECT_GT(countNear(picture, static_cast<int>(bounds.x), static_cast<int>(bounds.y),
                                static_cast<int>(bounds.x + bounds.width), static_cast<int>(bounds.y + bounds.height),
                                {255, 255, 255, 255}, 50),
                      80)
                << "its title in white";
            const auto& details = tile->label2TextRenderer();
            ASSERT_TRUE(details);
            const auto lines = details->getBounds(nullptr);
            EXPECT_GE(lines.x, bounds.x) << "the details line inside its tile";
            EXPECT_LE(lines.x + lines.width, bounds.x + bounds.width);
            EXPECT_GE(lines.y, bounds.y);
            EXPECT_LE(lines.y + lines.height, bounds.y + bounds.height);
        }
        controller->clean();
    }
    sideBar.clean();
}

}  // namespace
