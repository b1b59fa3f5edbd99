/*
 * Drives the explosion display end to end: gems are destroyed on a battle board, or an event is
 * dispatched by hand, and the clips are then read off the stage. The Explosions fixture registers
 * the frame textures, builds the battle and binds a controller to the battle's engine and the
 * stage. Blasts carry a delay, so the tests step the battle's clock and look before, during and
 * after the playing time. The assets behind BlockAssets are shared state and are reset when the
 * fixture goes.
 */
#include "minigames/common/explosions/ExplosionController.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetManager.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Texture.h"
#include "minigames/common/observer/EngineDestroyMore.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/BoardActionHarness.h"

namespace vortalis::test {
namespace {

// Both the number of textures registered per prefix and the clip length asserted later; another
// value would also move the time at which the first test expects the clip to vanish.
constexpr int FRAMES = 6;

// The explosion frames as plain squares in the battle scene's pictures.
struct ExplosionFrames {
    ExplosionFrames() {
        auto assets = std::make_shared<engine::AssetManager>();
        // Names are the prefix plus a frame number, 0 to 5 here. Each picture is 8 by 4 pixels of
        // four bytes, 128 bytes in all.
        for (std::string_view prefix : {ExplosionController::BLAST_FRAMES, ExplosionController::LINE_FRAMES})
            for (int frame = 0; frame < FRAMES; ++frame)
                assets->addTexture(std::string(prefix) + std::to_string(frame),
                                   engine::Texture::fromPixels(8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 255)));
        BlockAssets::instance().setAssetManager(assets);
    }
    ~ExplosionFrames() { BlockAssets::resetInstance(); }
};

// Members are built in declaration order, so the textures exist before the battle and the
// controller. They go in reverse, so the fixture lets go of the controller before the engine it
// was given as a raw pointer. Reordering the fields breaks this.
struct Explosions {
    explicit Explosions(std::string_view board) : battle(boardBattle(board)) {
        // The stage sits away from the stage's origin: clips are placed in its own coordinates.
        stage->setPosition(100, 50);
        controller = ExplosionController::create(&battle.engine(), stage);
    }
    ExplosionFrames frames;
    BattleFixture battle;
    std::shared_ptr<engine::DisplayObjectContainer> stage = engine::DisplayObjectContainer::create();
    std::shared_ptr<ExplosionController> controller;

    // Destroys the group as a match would, its first gem after 0.25 s.
    void destroy(const std::vector<std::pair<int, int>>& cells) {
        BlockList group;
        for (auto [column, row] : cells) group.push_back(battle.block(column, row));
        // The delay sits on the first gem alone, so a group has to list its exploding gem first.
        group.front()->setDestroyDelay(0.25);
        EngineDestroyMore more(battle.minigame.get(), &battle.engine());
        more.concatExtraBlocks({group}, true);
    }
    // The clip itself, also when it plays inside the holder that cuts it at the board.
    engine::MovieClip* clip(int index = 0) const {
        auto shown = stage->getChildAt(index);
        // A container with exactly one child is taken for the holder and unwrapped; a clip placed
        // directly on the stage passes through, and anything that is not a MovieClip gives null.
        if (auto* holder = dynamic_cast<engine::DisplayObjectContainer*>(shown.get()); holder && holder->numChildren() == 1)
            shown = holder->getChildAt(0);
        return dynamic_cast<engine::MovieClip*>(shown.get());
    }
    // Where the board's cells are, in the stage's coordinates: half a cell around the centres.
    engine::Rectangle boardArea() {
        const engine::Point first = battle.block(0, 0)->globalCoordinates();
        const engine::Point last = battle.block(6, 6)->globalCoordinates();
        // The centres of columns 0 and 6 are six cells apart, so a twelfth is half a cell: with 64
        // px cells 384 / 12 = 32, and the width becomes 384 + 64 = 448, seven cells. The same half
        // serves the height, which takes the cells to be square. The 100 and 50 below undo the
        // stage's position.
        const double half = (last.x - first.x) / 12;
        return {first.x - half - 100, first.y - half - 50, last.x - first.x + 2 * half, last.y - first.y + 2 * half};
    }
};

// The board's blasts show their gem's explosion at the gem, once its destroy delay has run on
// the gameplay clock, for as long as its frames last, and shake the screen once.
TEST(ExplosionControllerTest, ExplodingGemsPlayTheirClipAtTheGemAfterTheirDelay) {
    struct Case {
        const char* name;
        std::initializer_list<std::tuple<int, int, char>> specials;
        std::vector<std::pair<int, int>> group;
        bool shown;
        double rotation;
        // The streak lies along its own x axis, so scaleX stays the long side and the quarter turn
        // alone points it up the column.
        double scaleX, scaleY;
    };
    const Case cases[] = {
        {"bomb", {{3, 3, 'O'}}, {{3, 3}}, true, 0, ExplosionController::BOMB_SCALE, ExplosionController::BOMB_SCALE},
        {"amplifier", {{3, 3, 'A'}}, {{3, 3}}, true, 0, ExplosionController::AMPLIFIER_SCALE,
         ExplosionController::AMPLIFIER_SCALE},
        {"power gem in a row match streaks up its column",
         {{2, 3, 'F'}, {3, 3, 'R'}, {4, 3, 'R'}},
         {{2, 3}, {3, 3}, {4, 3}},
         true, std::numbers::pi / 2, ExplosionController::LINE_SCALE_ALONG, ExplosionController::LINE_SCALE_ACROSS},
        {"power gem in a column match streaks along its row",
         {{3, 2, 'F'}, {3, 3, 'P'}, {3, 4, 'P'}},
         {{3, 2}, {3, 3}, {3, 4}},
         true, 0, ExplosionController::LINE_SCALE_ALONG, ExplosionController::LINE_SCALE_ACROSS},
        {"a plain gem does not explode", {}, {{3, 3}}, false, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Explosions fx(boardWithSpecials(c.specials));
        const auto [column, row] = c.group.front();
        const engine::Point gem = fx.battle.block(column, row)->globalCoordinates();
        fx.destroy(c.group);
        fx.battle.advance(0.2);
        EXPECT_EQ(fx.stage->numChildren(), 0) << "nothing before the gem's delay";
        EXPECT_FALSE(fx.controller->shakeRaised());
        fx.battle.advance(0.1);
        if (!c.shown) {
            EXPECT_EQ(fx.stage->numChildren(), 0);
            EXPECT_FALSE(fx.controller->takeShake());
            continue;
        }
        ASSERT_EQ(fx.stage->numChildren(), 1);
        const engine::MovieClip* clip = fx.clip();
        ASSERT_NE(clip, nullptr);
        EXPECT_DOUBLE_EQ(clip->x(), gem.x - 100);
        EXPECT_DOUBLE_EQ(clip->y(), gem.y - 50);
        EXPECT_NEAR(clip->rotation(), c.rotation, 1e-9);
        EXPECT_DOUBLE_EQ(clip->scaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(clip->scaleY(), c.scaleY);
        EXPECT_EQ(clip->numFrames(), FRAMES);
        // A streak or a blast reaches past the board from a gem off its middle: cut at the board's edges.
        const auto* holder = dynamic_cast<const engine::DisplayObjectContainer*>(fx.stage->getChildAt(0).get());
        // If the clip sat on the stage without a holder, cut would be false and the check would
        // fail without reading an absent rectangle.
        const bool cut = holder && holder->clipRect().has_value();
        EXPECT_TRUE(cut);
        if (cut) {
            const engine::Rectangle expected = fx.boardArea();
            EXPECT_NEAR(holder->clipRect()->x, expected.x, 1e-6);
            EXPECT_NEAR(holder->clipRect()->y, expected.y, 1e-6);
            EXPECT_NEAR(holder->clipRect()->width, expected.width, 1e-6);
            EXPECT_NEAR(holder->clipRect()->height, expected.height, 1e-6);
        }
        EXPECT_TRUE(fx.controller->takeShake());
        EXPECT_FALSE(fx.controller->takeShake()) << "the flag is taken once";
        // Six frames at 20 a second from 0.25 s: playing until 0.55 s, then gone.
        fx.battle.advance(0.2);
        EXPECT_EQ(fx.stage->numChildren(), 1);
        fx.battle.advance(0.1);
        EXPECT_EQ(fx.stage->numChildren(), 0);
        // The controller must drop the finished clip from its own count too, not merely from the
        // stage.
        EXPECT_EQ(fx.controller->playingCount(), 0u);
    }
}

TEST(ExplosionControllerTest, CleanStopsWaitingAndPlayingExplosionsAndListening) {
    Explosions fx(boardWithSpecials({{3, 3, 'O'}, {5, 5, 'O'}}));
    fx.battle.block(5, 5)->setDestroyDelay(0);
    EngineDestroyMore more(fx.battle.minigame.get(), &fx.battle.engine());
    fx.battle.block(3, 3)->setDestroyDelay(0.25);
    more.concatExtraBlocks({{fx.battle.block(3, 3)}}, true);
    fx.battle.advance(0.3);
    ASSERT_GE(fx.stage->numChildren(), 1);
    // One more bomb waits when the controller goes.
    fx.destroy({{5, 5}});
    // At this point the clip at (3,3) is playing and the bomb at (5,5), outside the first bomb's
    // ring, still waits out its delay; clean has to end both.
    fx.controller->clean();
    EXPECT_EQ(fx.stage->numChildren(), 0);
    // A request that survived would start after 0.25 s and play until 0.55 s, so its clip would be
    // visible at 0.5 s. A longer wait could miss it.
    fx.battle.advance(0.5);
    EXPECT_EQ(fx.stage->numChildren(), 0);
    // Asking for the extra blocks leaves the gem on the board, so the same bomb can be set off
    // again.
    fx.destroy({{3, 3}});
    fx.battle.advance(0.5);
    EXPECT_EQ(fx.stage->numChildren(), 0) << "no longer listening";
}

// The event comes from the board's own code, but a malformed one must not reach the stage.
TEST(ExplosionControllerTest, MalformedRequestsShowNothing) {
    struct Case {
        const char* name;
        // Runs after the good defaults are filled in, so a case states just the parameter it
        // spoils.
        std::function<void(Match3LogicEvent&)> fill;
        int shown;
    };
    const Case cases[] = {
        {"well formed", [](Match3LogicEvent&) {}, 1},
        {"no position", [](Match3LogicEvent& e) { e.addParameter("globalPosition", engine::Value()); }, 0},
        {"position without y",
         [](Match3LogicEvent& e) { e.addParameter("globalPosition", engine::Value::object({{"x", 3.0}})); }, 0},
        {"unknown kind", [](Match3LogicEvent& e) { e.addParameter("type", std::string("block-red")); }, 0},
        {"delay not a number plays at once",
         [](Match3LogicEvent& e) { e.addParameter("delay", std::numeric_limits<double>::quiet_NaN()); }, 1},
        {"rotation not a number is no turn",
         [](Match3LogicEvent& e) { e.addParameter("rotation", std::numeric_limits<double>::infinity()); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Explosions fx(boardWithSpecials({}));
        Match3LogicEvent event(Match3LogicEvent::EXPLOSION_ANIM);
        event.addParameter("type", std::string(ExplosionController::BOMB));
        event.addParameter("rotation", 0.0);
        event.addParameter("globalPosition", engine::Value::object({{"x", 200.0}, {"y", 150.0}}));
        c.fill(event);
        fx.battle.engine().eventDispatcher()->dispatchEvent(event);
        // The clock is not stepped: without a usable delay the clip is put on the stage during the
        // dispatch itself.
        ASSERT_EQ(fx.stage->numChildren(), c.shown);
        if (c.shown) {
            EXPECT_DOUBLE_EQ(fx.clip()->rotation(), 0);
        }
    }
}

}  // namespace
}  // namespace vortalis::test
