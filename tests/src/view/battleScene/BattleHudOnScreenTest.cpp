// The HUD on the battle screen with the baked art, driven by a battle's own players on a
// stepped clock: the health bars follow damage, shield and healing, the spell buttons follow
// their charge, and a property badge comes and goes with its value.
#include <gtest/gtest.h>

#include "config/AppConstants.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Mesh.h"
#include "minigames/players/spells/Spell.h"
#include "minigames/ui/Hud.h"
#include "minigames/ui/NotificationView.h"
#include "minigames/ui/PlayerView.h"
#include "minigames/ui/SpellView.h"
#include "tests/support/BattleScreenFixture.h"
#include "view/battleScene/BattleSceneView.h"

namespace vortalis {
namespace {

using test::NearColor;
using test::pixelAt;
using test::Rgba;

class BattleHudOnScreenTest : public test::BattleScreenFixture {
protected:
    void SetUp() override {
        BattleScreenFixture::SetUp();
        AppConstants::platform = std::string(AppConstants::PLATFORM_STANDALONE);
        auto options = test::battleScreenOptions();
        battle = std::make_unique<test::BattleFixture>(options);
        view = BattleSceneView::create();
        view->createView();
        stage->addChild(view);
        hud = std::make_shared<Hud>(engine::Value::object({{"gameType", "multiPlayer"}}));
        hud->initView(view->dynamicTopContainer(), view->dynamicBottomContainer(), false, "multiPlayer");
        hud->setPlayers(battle->a, battle->b, *view);
        view->fadeOut();
        JugglerController::instance().menu()->advanceTime(2);
    }
    void TearDown() override {
        hud->clean();
        view->clean();
        battle.reset();
        BattleScreenFixture::TearDown();
    }
    PlayerView& viewOf(const Player& player) { return static_cast<PlayerView&>(*player.view()); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            JugglerController::instance().gameplay()->advanceTime(1.0 / 60);
            JugglerController::instance().gameplayAnim()->advanceTime(1.0 / 60);
        }
    }

    std::unique_ptr<test::BattleFixture> battle;
    std::shared_ptr<BattleSceneView> view;
    std::shared_ptr<Hud> hud;
};

TEST_F(BattleHudOnScreenTest, TheHealthBarFollowsDamageShieldAndHealing) {
    PlayerView& shown = viewOf(*battle->a);
    EXPECT_DOUBLE_EQ(shown.maxValue(), 100);
    battle->a->receiveDamage(40, 40);
    EXPECT_DOUBLE_EQ(shown.mainValue(), 60);
    EXPECT_DOUBLE_EQ(shown.hitValue(), 100);
    frames(120);
    EXPECT_DOUBLE_EQ(shown.hitValue(), 60);
    battle->a->increaseShield(20);
    EXPECT_DOUBLE_EQ(shown.shieldValue(), 20);
    battle->a->heal(30, std::nullopt);
    EXPECT_DOUBLE_EQ(shown.healValue(), 90);
    frames(200);
    EXPECT_DOUBLE_EQ(shown.mainValue(), 90);

    // Drawn: red up to 90 % of the left bar, the shield's blue over its inner end.
    const engine::PixelBuffer picture = draw("hud-health");
    const int start = static_cast<int>(LayoutHelper::getCenterX()) - 261;
    EXPECT_TRUE(pixelAt(picture, start + 100, 33).r > 150 && pixelAt(picture, start + 100, 33).g < 60) << pixelAt(picture, start + 100, 33);
    EXPECT_THAT(pixelAt(picture, start + 180, 33), NearColor(Rgba{0x26, 0x9D, 0xF9, 255}, 70));
    EXPECT_LT(pixelAt(picture, start + 210, 33).r, 60) << "past 90 % only the black back bar";
}

TEST_F(BattleHudOnScreenTest, TheSpellButtonsFollowTheirCharge) {
    const SpellPtr& strike = battle->a->spells().front();
    auto& button = static_cast<SpellView&>(*strike->view());
    // The battle's spells start charged; a cast drains them.
    frames(40);
    EXPECT_DOUBLE_EQ(button.barHeight(0), SpellView::BAR_MAX);
    strike->markAsUsed();
    frames(40);
    EXPECT_DOUBLE_EQ(button.barHeight(0), SpellView::BAR_MIMIMUM);
    strike->charge("fire", 3);
    frames(40);
    EXPECT_NEAR(button.barHeight(0), 8 + 39 * 0.375, 1e-6);
    strike->charge("fire", 3);
    frames(40);
    EXPECT_DOUBLE_EQ(button.barHeight(0), SpellView::BAR_MAX);
    EXPECT_TRUE(strike->isReady());
    // The spell's button points its tooltip at the button's mask.
    EXPECT_EQ(strike->tooltipData().get("origin").native<engine::DisplayObject>(), button.touchMask());
    draw("hud-spell-charged");
}

TEST_F(BattleHudOnScreenTest, APropertyBadgeComesWithItsValueAndGoesAtZero) {
    battle->a->setProperty("curse-value", 2.7);
    hud->updatePlayerPropertyIcons();
    auto badge = hud->badge(*battle->a, "curse-value");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->count(), 2);
    EXPECT_EQ(badge->parent(), battle->a->iconContainer());
    battle->a->setProperty("curse-value", 1);
    hud->updatePlayerPropertyIcons();
    EXPECT_EQ(badge->shownText(), "");
    battle->a->setProperty("curse-value", 0);
    hud->updatePlayerPropertyIcons();
    EXPECT_FALSE(hud->badge(*battle->a, "curse-value"));
    EXPECT_FALSE(badge->parent());
}

}  // namespace
}  // namespace vortalis
