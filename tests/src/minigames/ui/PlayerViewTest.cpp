// The health bar on a stepped gameplay animation clock: the first update fixes the maximum,
// later ones jump the red and green bars and let the yellow one drain (or the red one rise)
// after a pause; the shield covers the bar's inner end.
#include <gtest/gtest.h>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture.h"
#include "minigames/ui/PlayerView.h"
#include "tests/support/Match3BoardFixture.h"

namespace vortalis {
namespace {

// Builds a view on plain images and keeps pointers to its four bars, so a test can compare the
// widths drawn with the values the view reports.
class PlayerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A full bar is 216 px wide, which is the factor in every expected width: 80 of 100 gives
        // 216 * 0.8 = 172.8.
        auto texture = engine::Texture::fromColor(216, 16, 0xFFFFFFFF);
        IBattleSceneGraphics::PlayerPieces pieces;
        pieces.header = engine::Image::create(texture);
        for (auto* bar : {&pieces.hit, &pieces.heal, &pieces.main, &pieces.shield}) {
            *bar = engine::Image::create(texture);
            bars->addChild(*bar);
        }
        main = pieces.main;
        hit = pieces.hit;
        heal = pieces.heal;
        shield = pieces.shield;
        view = std::make_shared<PlayerView>();
        view->initView(pieces);
    }
    void TearDown() override { view->clean(); }
    // Steps gameplayAnim, the juggler that moves the bars, and not the gameplay one.
    void frames(int count) {
        for (int i = 0; i < count; ++i) JugglerController::instance().gameplayAnim()->advanceTime(1.0 / 60);
    }

    test::GameplayClockFixture clocks;
    std::shared_ptr<engine::Sprite> bars = engine::Sprite::create();
    std::shared_ptr<engine::Image> main, hit, heal, shield;
    std::shared_ptr<PlayerView> view;
};

TEST_F(PlayerViewTest, TheFirstUpdateFixesTheMaximumAndShowsAtOnce) {
    view->updateHealth(80, 100, 0);
    EXPECT_DOUBLE_EQ(main->width(), 216 * 0.8);
    EXPECT_DOUBLE_EQ(hit->width(), 216 * 0.8);
    frames(120);
    EXPECT_DOUBLE_EQ(main->width(), 216 * 0.8);
    // A later maximum changes nothing: the bar still draws against 100.
    view->updateHealth(60, 120, 0);
    // Against the first maximum 60 is 129.6 px; had the 120 been taken over, the bar would be only
    // 108 px wide.
    EXPECT_DOUBLE_EQ(main->width(), 216 * 0.6);
}

TEST_F(PlayerViewTest, DamageDropsRedAtOnceAndTheYellowBarDrainsAfterAPause) {
    view->updateHealth(80, 100, 0);
    view->updateHealth(50, 100, 0);
    EXPECT_DOUBLE_EQ(view->mainValue(), 50);
    EXPECT_DOUBLE_EQ(view->healValue(), 50);
    EXPECT_DOUBLE_EQ(view->hitValue(), 80);
    // The pause is 45 frames long: after 44 (0.733 s) the yellow bar still stands, and after 46 it
    // has gone down by 2.
    frames(44);
    EXPECT_DOUBLE_EQ(view->hitValue(), 80) << "held for 0.75 s";
    frames(2);
    EXPECT_DOUBLE_EQ(view->hitValue(), 78);
    frames(120);
    EXPECT_DOUBLE_EQ(view->hitValue(), 50) << "snapped once within 1";
    EXPECT_DOUBLE_EQ(hit->width(), 216 * 0.5);
}

TEST_F(PlayerViewTest, HealingRaisesGreenAtOnceAndRedFollows) {
    view->updateHealth(40, 100, 0);
    // Healing turns the roles round: here the yellow value jumps along with the green one, and the
    // red one waits out the pause before it climbs from 40 to 90.
    view->updateHealth(90, 100, 0);
    EXPECT_DOUBLE_EQ(view->healValue(), 90);
    EXPECT_DOUBLE_EQ(view->hitValue(), 90);
    EXPECT_DOUBLE_EQ(view->mainValue(), 40);
    frames(46);
    EXPECT_DOUBLE_EQ(view->mainValue(), 42);
    frames(200);
    EXPECT_DOUBLE_EQ(view->mainValue(), 90);
}

TEST_F(PlayerViewTest, SmallHealthStillShowsAndTheShieldEndsWhereTheRedBarEnds) {
    struct Case {
        // Widths are in pixels of a 216 px bar. A health of 0.4 is drawn as 1 of 100, hence 2.16,
        // but 0 stays 0. A shield of 20 is 43.2 px wide, and one of 150 is held to 216.
        const char* name;
        double health, shield, mainWidth, shieldWidth;
    };
    const Case cases[] = {
        {"a sliver of health shows as 1", 0.4, 0, 2.16, 0},
        {"no health: an empty bar", 0, 0, 0, 0},
        {"a shield over the inner end", 50, 20, 108, 43.2},
        {"a shield above the maximum runs the bar's full width", 100, 150, 216, 216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = engine::Texture::fromColor(216, 16, 0xFFFFFFFF);
        IBattleSceneGraphics::PlayerPieces pieces{nullptr, engine::Image::create(texture), engine::Image::create(texture),
                                                  engine::Image::create(texture), engine::Image::create(texture)};
        // These names hide the fixture's bars on purpose of scope: the checks read the images of
        // this case.
        const auto& main = pieces.main;
        const auto& shield = pieces.shield;
        // Each case needs a new view, because only a first update shows its values at once; on a
        // used one some bars would lag behind.
        auto fresh = std::make_shared<PlayerView>();
        fresh->initView(pieces);
        fresh->updateHealth(c.health, 100, c.shield);
        EXPECT_NEAR(main->width(), c.mainWidth, 1e-9);
        EXPECT_NEAR(shield->width(), c.shieldWidth, 1e-9);
        // The shield's right edge meets the red bar's: with 50 health and 20 shield it starts at
        // 108 - 43.2 = 64.8.
        EXPECT_NEAR(shield->x() + shield->width(), main->width(), 1e-9);
        fresh->clean();
    }
}

}  // namespace
}  // namespace vortalis
