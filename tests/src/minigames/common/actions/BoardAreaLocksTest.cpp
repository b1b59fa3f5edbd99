/*
 * Takes the board actions that freeze, dim or drain gems through execute, suspend, continue and
 * remove, and checks the gems, the ink and the engine locks along the way. Each case builds a
 * battle from a text drawing of a 7 x 7 board and then an action on that battle's minigame. An
 * amplifier in the drawing fixes where the area lands; without special gems the origin costs two
 * random draws, which a counter confirms.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetManager.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/core/Json.h"
#include "engine/display/BlendMode.h"
#include "engine/display/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/common/actions/BlockGemsByType.h"
#include "minigames/common/actions/DimBoardArea.h"
#include "minigames/common/actions/DrainBlocksColor.h"
#include "minigames/common/actions/LockBoardArea.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "engine/display/Texture.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/managers/display/BlockImage.h"
#include "minigames/match3/managers/objects/IFrameClip.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/BoardAreaTesting.h"

namespace vortalis::test {
namespace {

engine::Value json(std::string_view text) { return engine::Json::parse(text).value; }

// The amplifier at (3, 3) makes the default 2 x 3 area start at (2, 1).
const std::string kAmplifierBoard = drawingWith(PLAIN_BOARD_7X7, {{3, 3, 'A'}});

// Execute gets empty run data, so the area follows from the action's own parameters and the board.
// A letter outside the four makes no call at all.
void run(ISkillAction& action, char step) {
    switch (step) {
        case 'E': action.execute({}, engine::Value::object()); break;
        case 'S': action.suspendEffect(); break;
        case 'C': action.continueEffect(); break;
        case 'R': action.remove({}, engine::Value(), false); break;
    }
}

struct LifecycleCase {
    const char* name;
    const char* steps;  // E execute, S suspend, C continue, R remove
    // after[i] is compared once steps[i] has run. The loop is bounded by steps alone, so this list
    // needs an entry for each letter.
    std::vector<FreezeState> after;
};

// In ECSCR the first continue finds the gems still frozen and must not add a second entry; only
// the continue after the suspend freezes again, so one removal is enough to free them. In EER the
// second execute also ends at one entry, not two, because the first area is let go before the new
// one is taken.
const LifecycleCase kLockLifecycle[] = {
    {"held by the caster: free while the caster waits", "ESCR", {FROZEN_ONCE, FREE_GEM, FROZEN_ONCE, FREE_GEM}},
    {"held by the opponent: the continue after the cast adds nothing", "ECSCR", {FROZEN_ONCE, FROZEN_ONCE, FREE_GEM, FROZEN_ONCE, FREE_GEM}},
    {"a removal right after a continue leaves no entry behind", "ECR", {FROZEN_ONCE, FROZEN_ONCE, FREE_GEM}},
    {"a removal while suspended", "ESR", {FROZEN_ONCE, FREE_GEM, FREE_GEM}},
    {"a second execution first releases the first area", "EER", {FROZEN_ONCE, FROZEN_ONCE, FREE_GEM}},
    {"removal before any execution does nothing", "RS", {FREE_GEM, FREE_GEM}},
};

TEST(LockBoardArea, FreezesTheAreaThroughSuspendContinueAndRemove) {
    for (const LifecycleCase& c : kLockLifecycle) {
        SCOPED_TRACE(c.name);
        BattleFixture battle(boardOptions(kAmplifierBoard));
        // Taken before the action exists and compared after every step: freezing works on the gems
        // themselves and must leave the locks counted here unchanged, even while the area is held.
        const LockSnapshot before = lockSnapshot(*battle.minigame);
        // The action gets a plain pointer to the battle's minigame, so it is declared after the
        // battle: locals end in reverse order, and the action is destroyed first.
        LockBoardArea action(engine::Value::object(), battle.minigame.get());
        for (std::size_t i = 0; c.steps[i]; ++i) {
            SCOPED_TRACE(std::string("after step ") + c.steps[i]);
            run(action, c.steps[i]);
            // Every gem of the area shares the state; the cell beside it never takes part.
            for (int column = 2; column <= 3; ++column)
                for (int row = 1; row <= 3; ++row) EXPECT_EQ(freezeState(*battle.block(column, row)), c.after[i]);
            EXPECT_EQ(freezeState(*battle.block(4, 2)), FREE_GEM);
            EXPECT_EQ(freezeState(*battle.block(2, 4)), FREE_GEM);
            EXPECT_EQ(lockSnapshot(*battle.minigame), before);
        }
    }
}

// The parameters ask for 1 x 1, but the value 3 in the run data replaces both sides, which gives 3
// x 3 = 9 cells.
TEST(LockBoardArea, ValueOfTheRunDataMakesASquareAndPlainBoardsDrawTwice) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    DrawCounter draws(battle.settings(), 7);
    LockBoardArea action(json(R"({"width": 1, "height": 1})"), battle.minigame.get());
    action.execute({}, json(R"({"value": 3})"));
    EXPECT_EQ(draws.sinceMark(), 2);
    int frozen = 0;
    // Sums over the whole board, so an extra gem frozen outside the area, or one frozen twice,
    // would push the total past 9.
    for (const NodePtr& cell : battle.settings().nodesList()) frozen += entries(*cell->block(), BlockProperties::GHOST);
    EXPECT_EQ(frozen, 9);
    EXPECT_EQ(action.lock().cells().size(), 9u);
    action.remove({}, engine::Value(), false);
}

// A removal lets the freed gems match without any time passing. In the first pass the fire gems at
// (2, 1), (2, 2) and (2, 3) form a group as soon as they are free, so (2, 2) no longer holds the
// same gem; in the second pass the matching lock keeps it there.
TEST(LockBoardArea, FreedGemsThatLineUpGoAtOnceUnlessMatchingIsLocked) {
    // Three fire gems in column 2 inside the area: no group while frozen.
    const std::string board = drawingWith(kAmplifierBoard, {{2, 1, 'R'}, {2, 2, 'R'}, {2, 3, 'R'}});
    for (bool matchingLocked : {false, true}) {
        SCOPED_TRACE(matchingLocked ? "released inside a turn start" : "released by a removal");
        BattleFixture battle(boardOptions(board));
        LockBoardArea action(engine::Value::object(), battle.minigame.get());
        // Has to come before the battle starts: unfrozen, the three fire gems would already be a
        // group for the turn start's check.
        action.execute({}, engine::Value::object());
        // The turn start's own check finds no group: the frozen gems match nothing.
        battle.startAndPlay();
        const BlockPtr freed = battle.block(2, 2);
        if (matchingLocked) battle.settings().setLockMatching(true);
        action.remove({}, engine::Value(), false);
        ASSERT_EQ(freed->type(), "fire");
        EXPECT_EQ(battle.block(2, 2) == freed, matchingLocked) << battle.boardText();
        battle.runUntilIdle();
        if (matchingLocked) battle.settings().setLockMatching(false);
    }
}

TEST(BlockGemsByType, FreezesEveryGemOfTheTypeUntilRemoved) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    BlockGemsByType action(json(R"({"type": "fire"})"), battle.minigame.get());
    action.execute({}, engine::Value::object());
    int fire = 0;
    for (const NodePtr& cell : battle.settings().nodesList()) {
        const bool isFire = cell->block()->type() == "fire";
        fire += isFire;
        EXPECT_EQ(freezeState(*cell->block()), isFire ? FROZEN_ONCE : FREE_GEM);
    }
    EXPECT_EQ(static_cast<int>(action.lock().cells().size()), fire);
    action.suspendEffect();
    action.continueEffect();
    EXPECT_EQ(freezeState(*action.lock().cells().front()->block()), FROZEN_ONCE);
    action.remove({}, engine::Value(), false);
    for (const NodePtr& cell : battle.settings().nodesList()) EXPECT_EQ(freezeState(*cell->block()), FREE_GEM);
}

// The two holders overlap on (2, 2), so the gem carries two entries of each counted property. The
// first release takes 2 down to 1 and the gem stays frozen; the second takes it to 0.
TEST(BlockGemsByType, AGemFrozenByTwoActionsStaysFrozenAfterOneRelease) {
    BattleFixture battle(boardOptions(kAmplifierBoard));
    LockBoardArea area(engine::Value::object(), battle.minigame.get());
    BlockGemsByType byType(json(R"({"type": "earth"})"), battle.minigame.get());
    area.execute({}, engine::Value::object());
    byType.execute({}, engine::Value::object());
    const BlockPtr both = battle.block(2, 2);  // an earth gem inside the area
    ASSERT_EQ(both->type(), "earth");
    area.remove({}, engine::Value(), false);
    // Ghost, unmovable and unmatchable still, but destroyable again (the flag is plain).
    EXPECT_EQ(freezeState(*both), (FreezeState{1, 1, 1, true}));
    byType.remove({}, engine::Value(), false);
    EXPECT_EQ(freezeState(*both), FREE_GEM);
}

// Suspending only hides the ink layer, which stays reachable and is shown again on continue; a
// removal drops it at once.
TEST(DimBoardArea, InkFollowsTheTurnsAndDripsAwayOnce) {
    struct DimCase {
        const char* name;
        std::string board;
        long long draws;
    };
    const DimCase cases[] = {
        {"no special gem: the random origin", std::string(PLAIN_BOARD_7X7), 2},
        {"an amplifier decides the area", kAmplifierBoard, 0},
    };
    for (const DimCase& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFixture battle(boardOptions(c.board));
        const LockSnapshot before = lockSnapshot(*battle.minigame);
        DrawCounter draws(battle.settings(), 7);
        DimBoardArea action(json(R"({"transparency": 0.25})"), battle.minigame.get());
        action.execute({}, engine::Value::object());
        EXPECT_EQ(draws.sinceMark(), c.draws);
        ASSERT_NE(action.inkLayer(), nullptr);
        EXPECT_DOUBLE_EQ(action.inkLayer()->alpha(), 0.75);
        action.suspendEffect();
        EXPECT_FALSE(action.inkLayer()->visible());
        action.continueEffect();
        EXPECT_TRUE(action.inkLayer()->visible());
        action.remove({}, engine::Value(), false);
        EXPECT_EQ(action.inkLayer(), nullptr);
        // A repeated removal and a continue that comes too late find no layer and must change
        // nothing. The time after them lets anything the first removal started run on before the
        // locks are compared.
        action.remove({}, engine::Value(), false);
        action.continueEffect();
        battle.advance(1.5);
        EXPECT_EQ(lockSnapshot(*battle.minigame), before);
    }
}

// The ink's pictures under their asset names, as the battle scene holds them.
struct InkPictures {
    InkPictures() {
        auto assets = std::make_shared<engine::AssetManager>();
        auto atlas = std::make_shared<engine::TextureAtlas>(
            engine::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255)));
        for (const char* name : {"ink_01", "ink_02", "blood_texture"}) atlas->addRegion(name, {0, 0, 4, 4});
        assets->addTextureAtlas("battleScene", atlas);
        BlockAssets::instance().setAssetManager(assets);
    }
    // The asset store is shared by the whole test program, so without this reset later tests would
    // find these pictures.
    ~InkPictures() { BlockAssets::resetInstance(); }
};

TEST(DimBoardArea, BlotsUseTheInkPicturesAndTheSplashBlendsAsDarkInk) {
    // Declared first so that the pictures are registered before the action looks for them and
    // dropped only after the action and the battle are destroyed.
    InkPictures pictures;
    BattleFixture battle(boardOptions(std::string(PLAIN_BOARD_7X7)));
    DimBoardArea action(json("{}"), battle.minigame.get());
    action.execute({}, engine::Value::object());
    ASSERT_NE(action.inkLayer(), nullptr);
    // The defaults score 2 x 2 cells: int(2 x 1.7) = 3 blots each way.
    EXPECT_EQ(action.inkLayer()->numChildren(), 9);
    const auto splash = action.splash();
    ASSERT_NE(splash, nullptr);
    // Under ONE and ONE a black splash would add nothing and stay invisible. Here the ground is
    // weighted by one minus the source alpha, so at alpha 1 the ink covers it fully.
    EXPECT_EQ(splash->blendFactorSource(), engine::BlendFactor::ONE);
    EXPECT_EQ(splash->blendFactorDestination(), engine::BlendFactor::ONE_MINUS_SRC_ALPHA);
}

// The parameter only decides whether execute switches the refill drain on. A later continue
// switches it on in every row, also where execute left it off, and both suspend and remove switch
// it off.
TEST(DrainBlocksColor, DrainOnRefillOnlyForTheTextTrue) {
    struct DrainCase {
        const char* name;
        const char* params;
        bool drainOnRefill;
    };
    const DrainCase cases[] = {
        {"default", "{}", true},
        {"the text true", R"({"drainOnRefill": "true"})", true},
        {"a boolean true reads as the text", R"({"drainOnRefill": true})", true},
        {"the text false", R"({"drainOnRefill": "false"})", false},
        {"any other text", R"({"drainOnRefill": "yes"})", false},
    };
    for (const DrainCase& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
        DrawCounter draws(battle.settings(), 7);
        DrainBlocksColor action(json(c.params), battle.minigame.get());
        action.execute({}, engine::Value::object());
        // The whole 7 x 7 board is the one candidate, yet a board without specials still draws.
        EXPECT_EQ(draws.sinceMark(), 2);
        EXPECT_EQ(battle.settings().drainColor(), c.drainOnRefill);
        EXPECT_EQ(action.drainedCells().size(), 49u);
        action.suspendEffect();
        EXPECT_FALSE(battle.settings().drainColor());
        action.continueEffect();
        EXPECT_TRUE(battle.settings().drainColor());
        action.remove({}, engine::Value(), false);
        EXPECT_FALSE(battle.settings().drainColor());
    }
}

// The number of drained pictures goes from 6 in the 3 x 2 area to 49 on continue, 0 on suspend, 49
// on the next continue and 43 once the removal resets the area.
TEST(DrainBlocksColor, ShowsTheDrainedFrameInTheAreaThenBoardWide) {
    BattleFixture battle(boardOptions(kAmplifierBoard));
    // Pictures with a normal and a drained frame, as the board's gems have with a display.
    for (const NodePtr& cell : battle.settings().nodesList())
        cell->block()->changeGraphic(BlockImage::create(
            {engine::Texture::fromColor(4, 4, 0xFFFFFFFF), engine::Texture::fromColor(4, 4, 0xFF808080)}));
    // The cast to a reference throws if a graphic is no frame clip, so every cell needs the
    // pictures set above.
    auto frameAt = [&](int column, int row) {
        return dynamic_cast<IFrameClip&>(*battle.block(column, row)->graphic()).currentFrame();
    };
    auto drainedCount = [&] {
        int drained = 0;
        for (int column = 0; column < 7; ++column)
            for (int row = 0; row < 7; ++row) drained += frameAt(column, row) == DrainBlocksColor::DRAINED_FRAME;
        return drained;
    };
    // The amplifier at (3, 3) makes the 3 x 2 area start at (1, 2).
    DrainBlocksColor action(json(R"({"width": 3, "height": 2, "drainOnRefill": "false"})"), battle.minigame.get());
    action.execute({}, engine::Value::object());
    EXPECT_EQ(drainedCount(), 6);
    EXPECT_EQ(frameAt(1, 2), DrainBlocksColor::DRAINED_FRAME);
    EXPECT_EQ(frameAt(3, 3), DrainBlocksColor::DRAINED_FRAME);
    action.continueEffect();
    EXPECT_EQ(drainedCount(), 49);
    action.suspendEffect();
    EXPECT_EQ(drainedCount(), 0);
    action.continueEffect();
    action.remove({}, engine::Value(), false);
    // Only the area goes back; what was drained elsewhere keeps its frame.
    EXPECT_EQ(drainedCount(), 49 - 6);
    EXPECT_EQ(frameAt(2, 3), DrainBlocksColor::NORMAL_FRAME);
}

}  // namespace
}  // namespace vortalis::test
