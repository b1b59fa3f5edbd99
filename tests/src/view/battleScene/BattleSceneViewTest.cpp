// The battle scene view built with the baked art: its layers, where its pieces go for each side,
// its keys, its fade and its tooltips.
#include <gtest/gtest.h>

#include "config/AppConstants.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Callout.h"
#include "engine/ui/core/ValidationQueue.h"
#include "minigames/LayoutHelper.h"
#include "minigames/headless/HeadlessEffectsController.h"
#include "minigames/players/spells/Spell.h"
#include "tests/support/BattleScreenFixture.h"
#include "view/battleScene/BattleSceneView.h"

namespace vortalis {
namespace {

using test::NearColor;
using test::pixelAt;
using test::Rgba;

// Effects layers of their own, and the layers it was asked to shake.
class LayeredEffects final : public HeadlessEffectsController {
public:
    engine::DisplayObjectContainer* topLayer() const override { return top.get(); }
    engine::DisplayObjectContainer* bottomLayer() const override { return bottom.get(); }
    void addShakeLayer(const std::shared_ptr<engine::DisplayObject>& layer) override { shaken.push_back(layer.get()); }
    std::shared_ptr<engine::Sprite> top = engine::Sprite::create();
    std::shared_ptr<engine::Sprite> bottom = engine::Sprite::create();
    std::vector<engine::DisplayObject*> shaken;
};

engine::Point chargePointOf(const Spell& spell, bool right) {
    const std::string& use = spell.abilityUseType();
    if (use == "offensive") return LayoutHelper::getOffensiveSpellChargePoint(right);
    if (use == "defensive") return LayoutHelper::getDefensiveSpellChargePoint(right);
    if (use == "control") return LayoutHelper::getControlSpellChargePoint(right);
    return LayoutHelper::getUltiSpellChargePoint(right);
}

class BattleSceneViewTest : public test::BattleScreenFixture {
protected:
    void SetUp() override {
        BattleScreenFixture::SetUp();
        AppConstants::platform = std::string(AppConstants::PLATFORM_STANDALONE);
        battle = std::make_unique<test::BattleFixture>(test::battleScreenOptions());
        view = BattleSceneView::create();
        view->createView();
        stage->addChild(view);
    }
    void TearDown() override {
        view->clean();
        view.reset();
        battle.reset();
        BattleScreenFixture::TearDown();
    }
    // Every graphic of both players, the timer and the settings button, as the HUD asks for them.
    void buildScreen(std::int32_t moves) {
        view->createBoard({LayoutHelper::getCenterX() - 224.0, 0}, 457, LayoutHelper::getHeight());
        for (const auto& player : {battle->a, battle->b}) {
            pieces.push_back(view->createPlayerView(*player, false));
            for (const auto& spell : player->spells()) {
                spell->setChargePoint(chargePointOf(*spell, player->rightSidePlayer()));
                spells.push_back(view->createSpellView(*spell, *player, false, false));
            }
            view->createPlayerName(*player);
        }
        timer = view->createTimer(moves, 30, false);
        settings = view->createSettings();
    }
    // What a spell button asks the view for when it is held: a tooltip pointing up from it.
    static engine::Value tooltipRequest(const std::shared_ptr<engine::DisplayObject>& origin, std::string_view title,
                                        std::string_view message) {
        return engine::Value::object({{"origin", engine::Value::native(origin)},
                                      {"title", std::string(title)},
                                      {"message", std::string(message)},
                                      {"direction", "vertical"}});
    }
    void openTooltip(const std::shared_ptr<engine::DisplayObject>& origin, std::string_view title, std::string_view message) {
        CustomEventDispatcher::instance().dispatchEventWith(BattleSceneView::ADD_TOOLTIP, false,
                                                            tooltipRequest(origin, title, message));
    }

    std::unique_ptr<test::BattleFixture> battle;
    std::shared_ptr<BattleSceneView> view;
    std::vector<BattleSceneView::PlayerPieces> pieces;
    std::vector<BattleSceneView::SpellPieces> spells;
    BattleSceneView::TimerPieces timer;
    std::shared_ptr<engine::Button> settings;
};

TEST_F(BattleSceneViewTest, StacksItsLayersInOrderOnceOnTheStage) {
    const char* expected[] = {"flatBackgroundContainer", "boardContainer",     "heroContainer",       "flatBottomContainer",
                              "dynamicBottomContainer",  "flatTopContainer",   "dynamicTopContainer", "effectBottomContainer",
                              "effectTopContainer",      "tutorialContainer",  "fadeTopContainer"};
    ASSERT_EQ(view->numChildren(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(view->getChildAt(i)->name(), expected[i]);
        EXPECT_EQ(view->getChildAt(i).get(), view->layer(i).get());
    }
    // The background is frozen and takes no touches; the fade cover starts black and opaque.
    EXPECT_TRUE(view->flatBackgroundContainer()->isFlattened());
    EXPECT_FALSE(view->flatBackgroundContainer()->touchable());
    ASSERT_TRUE(view->fadeCover());
    EXPECT_EQ(view->fadeCover()->alpha(), 1);
}

TEST_F(BattleSceneViewTest, BuildsEachSideOutwardsFromTheCentre) {
    buildScreen(0);
    ASSERT_EQ(pieces.size(), 2u);
    // The headers run outwards from the centre: the right one is mirrored.
    ASSERT_TRUE(pieces[0].header && pieces[1].header);
    EXPECT_EQ(pieces[0].header->scaleX(), 1);
    EXPECT_EQ(pieces[1].header->scaleX(), -1);
    EXPECT_EQ(pieces[0].main->parent()->scaleX(), 1);
    EXPECT_EQ(pieces[1].main->parent()->scaleX(), -1);
    EXPECT_EQ(pieces[0].main->parent()->x(), LayoutHelper::getCenterX() - 261);
    EXPECT_EQ(pieces[1].main->parent()->x(), LayoutHelper::getCenterX() + 261);
    EXPECT_EQ(pieces[0].main->parent()->parent(), view->dynamicBottomContainer().get());

    ASSERT_EQ(spells.size(), 8u);
    for (std::size_t i = 0; i < spells.size(); ++i) {
        SCOPED_TRACE(i);
        const bool right = i >= 4;
        const bool ultimate = i % 4 == 3;
        // The ultimate gets one turned fill per mana type, the others one fill.
        EXPECT_EQ(spells[i].bars.size(), ultimate ? 3u : 1u);
        // Only the left-hand player's buttons carry key hints.
        EXPECT_EQ(spells[i].keyHint != nullptr, !right);
        ASSERT_TRUE(spells[i].touchMask);
        EXPECT_EQ(spells[i].touchMask->parent(), view->dynamicTopContainer().get());
    }
    EXPECT_DOUBLE_EQ(spells[3].bars[1]->rotation(), std::numbers::pi / 2);
    // The hourglass: covers on the dynamic bottom layer at the timer's place.
    ASSERT_TRUE(timer.topCover && timer.bottomCover);
    EXPECT_EQ(timer.topCover->parent(), view->dynamicBottomContainer().get());
    EXPECT_EQ(timer.topCover->height(), 30);
    EXPECT_EQ(timer.bottomCover->height(), 22);
    EXPECT_TRUE(timer.slices.empty());
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->isEnabled());

    // Drawn: each side's bars show through its header's window, the shield bar on top of them.
    view->fadeOut();
    JugglerController::instance().menu()->advanceTime(2);
    const engine::PixelBuffer picture = draw("scene-hourglass");
    EXPECT_THAT(pixelAt(picture, static_cast<int>(LayoutHelper::getCenterX() - 150), 32), NearColor(Rgba{0x26, 0x9D, 0xF9, 255}, 60));
    EXPECT_THAT(pixelAt(picture, static_cast<int>(LayoutHelper::getCenterX() + 150), 32), NearColor(Rgba{0x26, 0x9D, 0xF9, 255}, 60));
    // The header's own dark body around the window.
    EXPECT_THAT(pixelAt(picture, static_cast<int>(LayoutHelper::getCenterX() - 280), 45), NearColor(Rgba{20, 26, 36, 255}, 25));
}

// Each name stays inside its own header's frame, the longest the game deals too (a bot's title
// once ran past the right header's end).
TEST_F(BattleSceneViewTest, ANameStaysInsideItsHeader) {
    struct NameCase { const char* name; const char* login; };
    const NameCase cases[] = {
        {"a short login", "guest-cbe2423c"},
        {"a bot's long title", "Marin, a Harbour Apprentice"},
        {"longer than any bar", "Marin, a Harbour Apprentice of the Northern Quays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battle->a->setLogin(c.login);
        battle->b->setLogin(c.login);
        buildScreen(0);
        std::vector<std::shared_ptr<engine::TextField>> names;
        const auto& top = view->layer(5);
        for (int i = 0; i < top->numChildren(); ++i)
            if (auto field = std::dynamic_pointer_cast<engine::TextField>(top->getChildAt(i))) names.push_back(field);
        ASSERT_EQ(names.size(), 2u);
        for (std::size_t side = 0; side < 2; ++side) {
            SCOPED_TRACE(side == 0 ? "left" : "right");
            EXPECT_EQ(names[side]->text(), c.login);
            const engine::Rectangle header = pieces[side].header->getBounds(stage.get());
            const engine::Rectangle glyphs = names[side]->textBounds();
            const engine::Point from = names[side]->localToGlobal({glyphs.x, glyphs.y});
            const engine::Point to = names[side]->localToGlobal({glyphs.right(), glyphs.bottom()});
            ASSERT_GT(to.x - from.x, 20) << "the name is drawn";
            // Clear of the frame's outer border, and of the clock in the middle.
            EXPECT_GE(from.x, header.left() + BattleSceneView::HEADER_BORDER);
            EXPECT_LE(to.x, header.right() - BattleSceneView::HEADER_BORDER);
            EXPECT_GE(from.y, header.top());
        }
        if (c.login == cases[1].login) {
            view->fadeOut();
            JugglerController::instance().menu()->advanceTime(2);
            draw("scene-longName");
        }
        view->clean();
        view->removeFromParent();
        pieces.clear();
        spells.clear();
        view = BattleSceneView::create();
        view->createView();
        stage->addChild(view);
    }
}

TEST_F(BattleSceneViewTest, AMovesBattleShowsFivePizzaSlices) {
    buildScreen(5);
    ASSERT_EQ(timer.slices.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(timer.slices[static_cast<std::size_t>(i)]->name(), "visibleSlice" + std::to_string(i));
        EXPECT_NEAR(timer.slices[static_cast<std::size_t>(i)]->rotation(), 2 * std::numbers::pi * i / 5, 1e-9);
    }
    EXPECT_FALSE(timer.topCover);
    view->fadeOut();
    JugglerController::instance().menu()->advanceTime(2);
    draw("scene-pizza");
}

TEST_F(BattleSceneViewTest, ARightPlayerAndAMobileBuildGetNoKeyHints) {
    AppConstants::platform = std::string(AppConstants::PLATFORM_MOBILE);
    buildScreen(0);
    for (const auto& spell : spells) EXPECT_FALSE(spell.keyHint);
}

TEST_F(BattleSceneViewTest, AKeyReleaseRaisesOneTriggerAbilityWithItsCode) {
    std::vector<double> codes;
    view->addEventListener(BattleSceneView::TRIGGER_ABILITY, [&](engine::Event& event) { codes.push_back(event.data().toNumber()); });
    engine::KeyboardEvent down(engine::KeyboardEvent::KEY_DOWN, 81);
    stage->dispatchEvent(down);
    EXPECT_TRUE(codes.empty());
    engine::KeyboardEvent up(engine::KeyboardEvent::KEY_UP, 81);
    stage->dispatchEvent(up);
    EXPECT_EQ(codes, std::vector<double>{81});
    // The bus can switch the keys off and on again.
    CustomEventDispatcher::instance().dispatchEventWith(BattleSceneView::ENABLE_KEYBOARD, false, false);
    engine::KeyboardEvent second(engine::KeyboardEvent::KEY_UP, 87);
    stage->dispatchEvent(second);
    EXPECT_EQ(codes.size(), 1u);
    // After clean the stage's keys reach nothing.
    CustomEventDispatcher::instance().dispatchEventWith(BattleSceneView::ENABLE_KEYBOARD, false, true);
    view->clean();
    stage->dispatchEvent(up);
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(BattleSceneViewTest, MountsTheEffectLayersAndShakesAllButBackgroundHeroesAndCover) {
    LayeredEffects effects;
    view->addEffectLayers(effects);
    EXPECT_EQ(effects.bottom->parent(), view->effectBottomContainer().get());
    EXPECT_EQ(effects.top->parent(), view->effectTopContainer().get());
    const std::vector<engine::DisplayObject*> expected = {view->layer(4).get(), view->layer(6).get(), view->layer(3).get(),
                                                          view->layer(5).get(), view->layer(7).get(), view->layer(8).get(),
                                                          view->layer(1).get()};
    EXPECT_EQ(effects.shaken, expected);
}

TEST_F(BattleSceneViewTest, TheFadeCoverStaysOpaqueForAMomentAndIsGoneAfterIt) {
    const auto cover = view->fadeCover();
    view->fadeOut();
    const auto& menu = JugglerController::instance().menu();
    for (int frame = 0; frame < 35; ++frame) menu->advanceTime(1.0 / 60);
    EXPECT_EQ(cover->alpha(), 1);
    EXPECT_TRUE(cover->parent());
    for (int frame = 0; frame < 65; ++frame) menu->advanceTime(1.0 / 60);
    EXPECT_FALSE(cover->parent());
}

TEST_F(BattleSceneViewTest, StartFreezesTheFlatLayersAndTakesTheirTouches) {
    buildScreen(0);
    view->flattenOnStart();
    EXPECT_TRUE(view->flatBottomContainer()->isFlattened());
    EXPECT_TRUE(view->flatTopContainer()->isFlattened());
    EXPECT_FALSE(view->dynamicTopContainer()->isFlattened());
    for (int i : {2, 3, 5, 7, 8}) EXPECT_FALSE(view->layer(i)->touchable()) << i;
    for (int i : {1, 4, 6}) EXPECT_TRUE(view->layer(i)->touchable()) << i;
}

TEST_F(BattleSceneViewTest, ATooltipPointsAtItsOriginAndClosesOnlyForIt) {
    buildScreen(0);
    const std::shared_ptr<engine::DisplayObject> origin = spells[0].touchMask;
    const std::shared_ptr<engine::DisplayObject> other = spells[1].touchMask;
    auto request = [](const std::shared_ptr<engine::DisplayObject>& target) {
        return tooltipRequest(target, "Strike", "Deals damage to the foe.");
    };
    auto& bus = CustomEventDispatcher::instance();
    bus.dispatchEventWith(BattleSceneView::ADD_TOOLTIP, false, request(origin));
    ASSERT_TRUE(view->tooltip());
    EXPECT_EQ(view->tooltip()->origin(), origin);
    bus.dispatchEventWith(BattleSceneView::CHECK_TOOLTIP, false, engine::Value::native(other));
    EXPECT_TRUE(view->tooltip());
    bus.dispatchEventWith(BattleSceneView::CHECK_TOOLTIP, false, engine::Value::native(origin));
    EXPECT_FALSE(view->tooltip());
    // A request whose origin is on no parent is ignored.
    auto loose = engine::Quad::create(10, 10);
    bus.dispatchEventWith(BattleSceneView::ADD_TOOLTIP, false, request(loose));
    EXPECT_FALSE(view->tooltip());
    bus.dispatchEventWith(BattleSceneView::ADD_TOOLTIP, false, request(other));
    ASSERT_TRUE(view->tooltip());
    bus.dispatchEventWith(BattleSceneView::CLEAN_TOOLTIP);
    EXPECT_FALSE(view->tooltip());
}

// A spell's long text: the callout opens above the button and holds just the message's lines,
// whole on the stage (a field left centred in its tall measuring box stood far above the stage).
TEST_F(BattleSceneViewTest, ALongTooltipStandsWholeOnTheStageAboveItsButton) {
    buildScreen(0);
    const std::shared_ptr<engine::DisplayObject> origin = spells[0].touchMask;
    std::string message;
    for (int sentence = 0; sentence < 6; ++sentence) message += "The foe's board is frozen for two turns and a store fills. ";
    openTooltip(origin, "Stone Wall", message);
    ASSERT_TRUE(view->tooltip());
    engine::ValidationQueue::instance().process();
    const engine::Rectangle box = view->tooltip()->getBounds(stage.get());
    const engine::Rectangle button = origin->getBounds(stage.get());
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.y + box.height, button.y + 1) << "above the button";
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.x + box.width, WIDTH);
    // Title, lines and margin: about eleven lines of 18, far from the 2000 the message was set in.
    EXPECT_LT(box.height, 400);
    EXPECT_GT(box.height, 150);
}

// The field a tooltip shows its message in, searched through the tooltip's tree.
const engine::TextField* fieldShowing(engine::DisplayObject& node, const std::string& text) {
    if (const auto* field = dynamic_cast<const engine::TextField*>(&node)) return field->text() == text ? field : nullptr;
    auto* container = node.asContainer();
    for (int i = 0; container && i < container->numChildren(); ++i)
        if (const auto* found = fieldShowing(*container->getChildAt(i), text)) return found;
    return nullptr;
}

TEST_F(BattleSceneViewTest, ATooltipKeepsEveryLineOfItsMessage) {
    buildScreen(0);
    const std::shared_ptr<engine::DisplayObject> origin = spells[0].touchMask;
    // Its last line, "first.", has no letter below the line: its pixels end well above the
    // line's foot, and a field cut to the pixels dropped it.
    const std::string message = "Tosses a bomb and zaps the foe for 11 damage; in a duel of moves the bomb bursts for 2 first.";
    openTooltip(origin, "Zap Bomb", message);
    ASSERT_TRUE(view->tooltip());
    engine::ValidationQueue::instance().process();
    const engine::TextField* field = fieldShowing(*view->tooltip(), message);
    ASSERT_TRUE(field);
    engine::TextFormat format = field->format();
    const auto unbounded = engine::TextField::create(field->boxWidth(), 2000, message, format);
    ASSERT_GT(unbounded->layout().numLines, 1);
    EXPECT_EQ(field->layout().numLines, unbounded->layout().numLines);
    EXPECT_EQ(field->layout().glyphs.size(), unbounded->layout().glyphs.size()) << "every word shown";
}

}  // namespace
}  // namespace vortalis
