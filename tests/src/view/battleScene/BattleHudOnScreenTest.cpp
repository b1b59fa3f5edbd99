// The HUD on the battle screen with the baked art, driven by a battle's own players on a
// stepped clock: the health bars follow damage, shield and healing, the spell buttons follow
// their charge, and a property badge comes and goes with its value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "config/AppConstants.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Mesh.h"
#include "engine/ui/controls/Button.h"
#include "engine/display/TouchProcessor.h"
#include "engine/ui/core/ValidationQueue.h"
#include "minigames/LayoutHelper.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/players/spells/Spell.h"
#include "minigames/ui/EmotePanel.h"
#include "minigames/ui/Hud.h"
#include "minigames/ui/NotificationView.h"
#include "minigames/ui/PlayerView.h"
#include "minigames/ui/SpellView.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "tests/support/BattleScreenFixture.h"
#include "tests/support/CharacterAnimationDouble.h"
#include "view/battleScene/BattleSceneView.h"
#include "view/common/VortalisTheme.h"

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
        battle = std::make_unique<test::BattleFixture>(options());
        view = BattleSceneView::create();
        view->createView();
        stage->addChild(view);
        prepareScene();
        hud = std::make_shared<Hud>(gameData());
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
    virtual test::BattleOptions options() const { return test::battleScreenOptions(); }
    virtual engine::Value gameData() const { return engine::Value::object({{"gameType", "multiPlayer"}}); }
    // Before the HUD meets the players.
    virtual void prepareScene() {}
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

// The area over one's own hero that opens the emote wheel reaches down to the hero at the
// window's new shape: a 4:3 window after a 16:9 start puts the hero lower.
TEST_F(BattleHudOnScreenTest, TheEmoteAreaOverTheHeroFollowsTheStagesHeight) {
    hud->initEmotePanel(battle->a, engine::Value::object(), engine::Value::object(), true);
    const auto emoteArea = [this](double x, double y) {
        engine::ValidationQueue::instance().process();
        for (const engine::DisplayObject* hit = stage->hitTest({x, y}); hit; hit = hit->parent())
            if (hit->parent() == hud->emotes().get()) return true;
        return false;
    };
    EXPECT_TRUE(emoteArea(150, 440));
    LayoutHelper::setStageSize(1024, 768);
    stage->resize(1024, 768);
    view->updateToScreenRatio();
    EXPECT_TRUE(emoteArea(150, 540)) << "the hero's lower half, 4:3";
    EXPECT_FALSE(emoteArea(150, 600)) << "below the hero's middle";
    hud->emotes()->toggleWheel();
    EXPECT_TRUE(hud->emotes()->wheelVisible());
}

// The wheel open at the hero's head when the window changes shape goes down with the hero on
// the taller stage, by as far as the hero went, and does not come back up on its own.
TEST_F(BattleHudOnScreenTest, AnOpenEmoteWheelGoesWithTheHero) {
    hud->initEmotePanel(battle->a, engine::Value::object(), engine::Value::object(), true);
    hud->emotes()->toggleWheel();
    ASSERT_TRUE(hud->emotes()->wheelVisible());
    // The wheel is the panel's last piece.
    const auto& wheel = hud->emotes()->getChildAt(hud->emotes()->numChildren() - 1);
    ASSERT_TRUE(wheel->visible());
    const double at169 = wheel->y();
    const double heroAt169 = LayoutHelper::getAvatarPosition(true).y;
    LayoutHelper::setStageSize(1024, 768);
    stage->resize(1024, 768);
    view->updateToScreenRatio();
    EXPECT_DOUBLE_EQ(wheel->y() - at169, LayoutHelper::getAvatarPosition(true).y - heroAt169);
    frames(60);
    EXPECT_DOUBLE_EQ(wheel->y() - at169, LayoutHelper::getAvatarPosition(true).y - heroAt169);
}

// Under the game's theme, a mouse click over one's own hero opens the emote wheel, showing the
// emote pictures, and a second click at the same place closes it. The theme gave the area the
// menu button's skins for its hover and down states, so after the first click it shrank to
// 120 x 48 and the second missed it; the wheel's buttons showed the menu button's skin.
TEST_F(BattleHudOnScreenTest, UnderTheThemeASecondClickOnTheHeroClosesTheEmoteWheel) {
    VortalisTheme::create();
    BlockAssets::instance().setAssetManager(GameAssetManager::instance().assetManager(GameAssetManager::BATTLE_SCENE));
    hud->initEmotePanel(battle->a, engine::Value::object(), engine::Value::object(), true);
    engine::TouchProcessor touches(stage);
    const auto frame = [&] {
        touches.advanceTime(1.0 / 60);
        engine::ValidationQueue::instance().process();
        frames(1);
    };
    const auto click = [&](double x, double y) {
        touches.mouseDown(x, y);
        frame();
        touches.mouseUp(x, y);
        for (int i = 0; i < 30; ++i) frame();
    };
    touches.mouseMoved(150, 440);
    frame();
    click(150, 440);
    ASSERT_TRUE(hud->emotes()->wheelVisible());
    const auto& wheel = static_cast<const engine::DisplayObjectContainer&>(
        *hud->emotes()->getChildAt(hud->emotes()->numChildren() - 1));
    for (int slot = 0; slot < wheel.numChildren(); ++slot) {
        const auto& button = static_cast<const engine::Button&>(*wheel.getChildAt(slot));
        const auto* skin = dynamic_cast<const engine::Image*>(button.currentSkin().get());
        ASSERT_NE(skin, nullptr) << "slot " << slot;
        const auto& emotions = EmotePanel::EMOTIONS;
        const auto emote = std::find_if(emotions.begin(), emotions.end(), [slot](const auto& emotion) {
            return emotion.name == EmotePanel::SLOT_ORDER[static_cast<std::size_t>(slot)];
        });
        ASSERT_NE(emote, emotions.end());
        const auto picture = BlockAssets::instance().getTexture(emote->texture);
        ASSERT_NE(picture, nullptr) << emote->texture;
        EXPECT_EQ(skin->texture(), picture) << "slot " << slot;
    }
    click(150, 440);
    EXPECT_FALSE(hud->emotes()->wheelVisible());
    // Hovered, pressed or let go over the area, it keeps its size.
    touches.mouseMoved(151, 441);
    frame();
    click(150, 440);
    EXPECT_TRUE(hud->emotes()->wheelVisible());
    BlockAssets::instance().setAssetManager(nullptr);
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

// Spells and potions that name the game's own pictures, three potions a side.
constexpr std::string_view FACED_SPELLS = R"([
  {"typeId": "skill-frost", "genericView": "spell-emily-offensive", "behavior_list": {"Skill": {"useType": "offensive",
    "cost": [{"type": "fire", "value": 6}], "outcome": [{"actions": [{"actionName": "Strike"}]}]}}},
  {"typeId": "skill-gaze", "genericView": "spell-ki-control", "behavior_list": {"Skill": {"useType": "control",
    "cost": [{"type": "earth", "value": 6}], "outcome": [{"actions": [{"actionName": "Bind"}]}]}}},
  {"typeId": "potion-red", "genericView": "icon-potion-healing", "behavior_list": {"Potion": {"outcomeData": [{"actions": [{"actionName": "Ward"}]}]}}},
  {"typeId": "potion-blue", "genericView": "icon-potion-mana", "behavior_list": {"Potion": {"outcomeData": [{"actions": [{"actionName": "Ward"}]}]}}},
  {"typeId": "potion-gold", "genericView": "icon-potion-time", "behavior_list": {"Potion": {"outcomeData": [{"actions": [{"actionName": "Ward"}]}]}}},
  {"typeId": "level-dusk", "behavior_list": {"Level": {"levelXML": "level_7x7", "tintPerPlayer": {"player-2": {"r": 0.5, "b": 0.25}}}}}
])";

class BattleHudFacesTest : public BattleHudOnScreenTest {
protected:
    test::BattleOptions options() const override {
        test::BattleOptions options;
        options.descriptions = std::string(FACED_SPELLS);
        options.skillsA = {"skill-frost:1", "skill-gaze:1"};
        options.skillsB = options.skillsA;
        options.potions = {"potion-red", "potion-blue", "potion-gold"};
        return options;
    }
    engine::Value gameData() const override {
        return engine::Value::object({{"gameType", "multiPlayer"}, {"levelTypeId", "level-dusk"}});
    }
    void prepareScene() override {
        view->setAvatarBuilder([this](const Player& player, const std::string&) -> std::shared_ptr<ICharacterAnimation> {
            auto hero = test::CharacterAnimationDouble::create();
            heroes[player.id()] = hero;
            return hero;
        });
        view->createAvatar(*battle->a, true, false, "hero-a");
        view->createAvatar(*battle->b, false, false, "hero-b");
    }
    std::map<std::string, std::shared_ptr<test::CharacterAnimationDouble>> heroes;
};

TEST_F(BattleHudFacesTest, TheLevelTintsOnlyTheHeroItNames) {
    ASSERT_TRUE(heroes["player-1"] && heroes["player-2"]);
    EXPECT_FALSE(heroes["player-1"]->tinted) << "the level names no tint for this side";
    ASSERT_TRUE(heroes["player-2"]->tinted);
    EXPECT_EQ(*heroes["player-2"]->tinted, (engine::SkeletonColor{0.5, 1, 0.25, 1})) << "missing channels stay 1";
}

TEST_F(BattleHudFacesTest, EveryButtonShowsItsPictureAndStaysOnScreen) {
    frames(40);
    const engine::PixelBuffer picture = draw("hud-faces");
    for (const auto& player : {battle->a, battle->b}) {
        SCOPED_TRACE(player->id());
        int potions = 0;
        for (const SpellPtr& spell : player->spells()) {
            SCOPED_TRACE(spell->typeId());
            auto& button = static_cast<SpellView&>(*spell->view());
            ASSERT_TRUE(button.icon()) << "the button has its face";
            EXPECT_EQ(button.icon()->texture(), GameAssetManager::instance().getTexture(
                                                    ResourceManager::instance()->getResourceDescriptionByTypeId(spell->typeId())->genericView()));
            const engine::Rectangle bounds = button.touchMask()->getBounds(stage.get());
            EXPECT_GE(bounds.x - (Hud::POTION_BUTTON_RADIUS - bounds.width / 2), 0) << "the rim stays on screen";
            EXPECT_LE(bounds.x + bounds.width / 2 + Hud::POTION_BUTTON_RADIUS, WIDTH) << "the rim stays on screen";
            if (spell->abilityUseType() == "potion") {
                ++potions;
                continue;
            }
            // A charged spell's fill is fire red; the face's white glyph is drawn over its middle.
            const engine::Point at = spell->chargePoint();
            int whitest = 0;
            for (int dy = -7; dy <= 7; ++dy)
                for (int dx = -7; dx <= 7; ++dx) {
                    const Rgba pixel = pixelAt(picture, static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
                    whitest = std::max(whitest, static_cast<int>(std::min({pixel.r, pixel.g, pixel.b})));
                }
            EXPECT_GT(whitest, 200);
        }
        EXPECT_EQ(potions, 3);
    }
}

// The faces and bodies sit on layers that are frozen when play starts; a button's look that
// changes during play (a potion used, a dimmed button) still shows.
TEST_F(BattleHudFacesTest, AFaceThatChangesAfterTheStartShowsTheChange) {
    struct Case {
        const char* name;
        std::size_t spell;  // index in A's spells
        std::function<void(SpellView&)> change;
        std::function<void(SpellView&)> undo;
    };
    const Case cases[] = {
        // Unlocked again, so that only the face's fade tells.
        {"a used potion fades",
         2,
         [](SpellView& v) {
             v.isUsed();
             v.unlockView();
         },
         nullptr},
        {"a dimmed spell darkens and comes back", 0, [](SpellView& v) { v.dim(); }, [](SpellView& v) { v.unDim(); }},
    };
    frames(40);
    view->flattenOnStart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpellPtr& spell = battle->a->spells().at(c.spell);
        auto& button = static_cast<SpellView&>(*spell->view());
        const engine::Rectangle bounds = button.touchMask()->getBounds(stage.get());
        // The brightness summed over the button's middle (a faded face lets the lighter body show).
        auto brightness = [&](const engine::PixelBuffer& picture) {
            long sum = 0;
            const int cx = static_cast<int>(bounds.x + bounds.width / 2);
            const int cy = static_cast<int>(bounds.y + bounds.height / 2);
            for (int dy = -12; dy <= 12; ++dy)
                for (int dx = -12; dx <= 12; ++dx) {
                    const Rgba pixel = pixelAt(picture, cx + dx, cy + dy);
                    sum += pixel.r + pixel.g + pixel.b;
                }
            return sum;
        };
        const long before = brightness(draw("hud-face-before"));
        c.change(button);
        const long changed = brightness(draw("hud-face-changed"));
        EXPECT_GT(std::abs(changed - before), before / 20) << "before " << before << ", after " << changed;
        if (c.undo) {
            c.undo(button);
            EXPECT_EQ(brightness(draw("hud-face-undone")), before);
        }
    }
}

TEST_F(BattleHudFacesTest, AnAbilityIconIsThePictureItNames) {
    battle->a->showAbilityIcon("player-1skill-gaze", "icon-skill-ki-control", "Gaze", "Watched");
    battle->a->showAbilityIcon("player-1skill-none", "icon-that-is-not-drawn", "None", "None");
    auto* column = battle->a->iconContainer();
    ASSERT_TRUE(column);
    ASSERT_EQ(column->numChildren(), 2);
    auto* shown = dynamic_cast<engine::Image*>(column->getChildAt(0).get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->texture(), GameAssetManager::instance().getTexture("icon-skill-ki-control"));
    // A picture the art lacks keeps its place as a plain square.
    auto* missing = dynamic_cast<engine::Quad*>(column->getChildAt(1).get());
    ASSERT_TRUE(missing);
    EXPECT_FALSE(dynamic_cast<engine::Image*>(missing));
    EXPECT_DOUBLE_EQ(missing->width(), 38);
}

}  // namespace
}  // namespace vortalis
