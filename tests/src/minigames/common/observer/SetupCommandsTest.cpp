/*
 * Checks how a board's cover data changes its cells, and how the game's set-up builds a whole
 * board instance from a level file. The cover tests apply JSON entries to a bare engine and read
 * the result back as a drawing of armour digits. The wiring tests run MinigameManager::init
 * through the factory from SetupCommands, then look at the observers, the display and the touch
 * listeners it leaves behind, or at the error that refuses a level. There the seed, level and
 * block list, and the cover where one is used, must be in the data before init.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "minigames/common/observer/SetupCommands.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {
namespace {

class BoardCoverTest : public ::testing::Test {
protected:
    // Armour per cell as rows of digits, '*' for a cover gem type, '#' for a hole.
    std::string cover(std::string_view json, std::string_view drawing = "") {
        // Each call replaces the board, and the new one stays in the member so that a test can
        // look at single cells after the drawing is returned.
        board = EngineFixture::fromText(drawing.empty() ? EngineFixture::grid7x7() : drawing);
        SetupCommands::applyBoardCover(board->settings(), engine::Json::parse(json).value, 64, 64, false);
        std::string text;
        for (int row = 0; row < 7; ++row) {
            if (row) text += '\n';
            for (int column = 0; column < 7; ++column) {
                const NodePtr cell = board->node(column, row);
                // A position without a node is written as a space, and a gem type cover hides the
                // armour number. One character per cell holds as long as the armour stays below
                // 10.
                if (!cell) text += ' ';
                else if (cell->coverData()) text += '*';
                else text += std::to_string(cell->armorLevel());
            }
        }
        return text;
    }

    // Members are destroyed in reverse order, so the clock and the gem set exist before any board
    // is built and outlast it.
    GameplayClockFixture clock;
    GemSetFixture gems;
    std::unique_ptr<EngineFixture> board;
};

TEST_F(BoardCoverTest, ArmourRectanglesAddUpAndEmptyOnesCoverNothing) {
    // An entry reads column, row, width, height, value: this one starts at column 0, row 5 and
    // covers 7 by 2 cells with armour 1.
    EXPECT_EQ(cover("[[0, 5, 7, 2, 1]]"), "0000000\n0000000\n0000000\n0000000\n0000000\n1111111\n1111111");
    // The first two squares overlap at column 1, row 1, where 1 + 2 gives 3. The third entry has
    // width 0 and so leaves no mark, whatever its height and armour.
    EXPECT_EQ(cover("[[0, 0, 2, 2, 1], [1, 1, 2, 2, 2], [3, 3, 0, 4, 5]]"),
              "1100000\n1320000\n0220000\n0000000\n0000000\n0000000\n0000000");
}

TEST_F(BoardCoverTest, CellsWithoutArmourAreActivated) {
    // Only the bottom row, row 6, gets armour; the cell at (0, 0) stays free and stands for the
    // activated ones.
    cover("[[0, 6, 7, 1, 1]]");
    EXPECT_TRUE(board->node(0, 0)->isActivated());
    EXPECT_FALSE(board->node(0, 6)->isActivated());
}

TEST_F(BoardCoverTest, GemTypeCoverTheLastTextWins) {
    // Text in the fifth place makes the entry a gem type cover. Entries are applied in order, so
    // the later one replaces "block-fire" at (0, 0) and leaves (3, 3) alone.
    cover(R"([[0, 0, 7, 7, "block-fire"], [0, 0, 1, 1, "block-water"]])");
    EXPECT_EQ(board->node(3, 3)->coverData(), std::optional<std::string>("block-fire"));
    EXPECT_EQ(board->node(0, 0)->coverData(), std::optional<std::string>("block-water"));
}

TEST_F(BoardCoverTest, BrokenEntriesAreLoggedAndSkipped) {
    LogCapture log;
    // The first entry lacks its fifth value and is skipped, yet the one after it still applies:
    // the first seven characters, row 0, show its armour of 2.
    EXPECT_EQ(cover("[[0, 0, 7, 7], [0, 0, 1, 1, 2]]").substr(0, 7), "2000000");
    std::string all;
    for (const auto& line : log.output()) all += line;
    EXPECT_NE(all.find("Board cover data broken, skipping. 0,0,7,7"), std::string::npos);
}

}  // namespace
}  // namespace vortalis::test

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TouchEvent.h"
#include "minigames/MinigameManager.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/data/GameData.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "tests/support/BattleFixture.h"

namespace vortalis::test {
namespace {

// A board instance built by the game's set-up, and the data of a battle on a level file.
struct GameSetUp {
    GameplayClockFixture clock;
    GemSetFixture gems;
    BattleManager battle;
    // The manager receives a plain pointer to the container. Declared ahead of minigame, the
    // container is destroyed after it.
    std::shared_ptr<engine::DisplayObjectContainer> container = std::make_shared<engine::DisplayObjectContainer>();
    std::shared_ptr<MinigameManager> minigame;
    std::shared_ptr<GameData> data = std::make_shared<GameData>();

    explicit GameSetUp(const std::string& levelPath, SetupCommands::Input input = SetupCommands::Input::Touches) {
        battle.playerManager()->setSinglePlayer();
        MinigameManager::Services services;
        services.boardSetup = SetupCommands::factory(input);
        minigame = std::make_shared<MinigameManager>(container.get(), battle.playerManager(), nullptr, std::move(services));
        // A fixed seed makes the gems repeatable, which lets two set-ups of the same level be
        // compared gem by gem.
        data->seed = 11;
        data->currentLevelName = levelPath;
        // The document is opened by its full repository path, while the short path goes along as
        // the name that messages about the level use.
        data->currentLevel = std::shared_ptr<pugi::xml_document>(
            LevelParser::loadDocument(EngineFixture::repositoryFile(levelPath), levelPath));
        for (const std::string& type : elementTypes()) data->blockList.push_back(BlockDataFactory::buildBlockData(type));
    }
};

TEST(SetupCommandsWiring, BoardInstanceBuildsTheRealBoardWithItsObservers) {
    GameSetUp setUp("content/levels/level_7x7.xml");
    auto& minigame = setUp.minigame;
    auto& data = setUp.data;
    data->boardCover = engine::Json::parse("[[0, 5, 7, 2, 1]]").value;
    minigame->init(data);

    IEngineSettings& settings = *minigame->engine()->engineSettings();
    // The minigame's own destroy observers and the engine's are separate lists. These counts are
    // exact, so adding or removing an observer in the set-up means changing them here.
    EXPECT_EQ(minigame->destroyObserverList().size(), 5u);
    EXPECT_EQ(settings.swapObserversList().size(), 1u);
    EXPECT_EQ(settings.destroyObservers().size(), 2u);
    ASSERT_TRUE(settings.displayManager()->layer());
    EXPECT_EQ(settings.displayManager()->layer()->clipRect(), (engine::Rectangle{-96, -32, 651, 523}));
    EXPECT_EQ(setUp.container->numChildren(), 3);
    std::size_t armoured = 0;
    // Each comparison adds 0 or 1. The cover spans 7 columns and 2 rows, which makes 14 cells with
    // armour 1.
    for (const auto& cell : settings.nodesList()) armoured += cell->armorLevel() == 1;
    EXPECT_EQ(armoured, 14u);
    minigame->clean();
}

// A board without a window hears no touches: its gems carry no touch listener through any lock
// and unlock. The game's board, from the same seed, lays the same gems and listens on each.
// (The battle runner's and the replays' headless devices play on such boards by swap requests.)
TEST(SetupCommandsWiring, ABoardOfSwapRequestsOnlyListensToNoGem) {
    struct Case {
        const char* name;
        SetupCommands::Input input;
        bool touches;
    };
    const Case cases[] = {
        {"touches", SetupCommands::Input::Touches, true},
        {"swap requests only", SetupCommands::Input::SwapRequestsOnly, false},
    };
    std::vector<std::string> boards;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSetUp setUp("content/levels/level_7x7.xml", c.input);
        auto& minigame = setUp.minigame;
        minigame->init(setUp.data);
        minigame->showBoard();
        // Listeners are counted after a lock and an unlock, so whatever either step adds or takes
        // away is part of the count.
        minigame->lockGameplay(nullptr);
        minigame->unlockGameplay(nullptr);
        IGameEngine& engine = *minigame->engine();
        const BlockList gems = engine.engineSettings()->logicManager()->blockList();
        ASSERT_FALSE(gems.empty());
        std::size_t listening = 0;
        for (const BlockPtr& gem : gems) listening += gem->hasEventListener(engine::TouchEvent::TOUCH);
        // Either all gems listen or none does; a partly connected board fails in both cases.
        EXPECT_EQ(listening, c.touches ? gems.size() : 0u);
        std::string board;
        // Types are joined in block list order, so the comparison after the loop covers the gems
        // and their order, not just their number.
        for (const BlockPtr& gem : gems) board += gem->type() + " ";
        boards.push_back(board);
        minigame->clean();
    }
    EXPECT_EQ(boards[0], boards[1]);
}

// The game's set-up is where a level is refused at load: a board whose shape could line up a
// group but whose fills and shuffles never offer a move throws before the battle starts.
TEST(SetupCommandsWiring, ALevelWhoseShufflesNeverOfferAMoveIsRefusedNamingTheFile) {
    GameSetUp setUp("tests/fixtures/levels/rare-moves-1.xml");
    // Captures what the refused load logs while this test runs.
    LogCapture quiet;
    auto& minigame = setUp.minigame;
    auto& data = setUp.data;
    try {
        minigame->init(data);
        // Reached only when init returns normally. An exception of another type is not caught here
        // and fails the test as well.
        ADD_FAILURE() << "the level was accepted";
    } catch (const LevelError& refusal) {
        EXPECT_NE(std::string(refusal.what())
                      .find("Level file tests/fixtures/levels/rare-moves-1.xml refused: only 0 of 256 fills and shuffles"),
                  std::string::npos)
            << refusal.what();
    }
    // Cleaning follows a failed init too, so clean() has to cope with a manager whose set-up
    // stopped partway.
    minigame->clean();
}

}  // namespace
}  // namespace vortalis::test
