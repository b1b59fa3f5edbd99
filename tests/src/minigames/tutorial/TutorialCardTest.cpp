// The coach's cards as a player meets them on the screen: where each kind places its text, the
// merchant's face, the gradients and the controls, and how each closes.
#include "minigames/tutorial/TutorialCard.h"

#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "utils/ui/UiBuilder.h"

#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "support/RepositoryRoot.h"
#include "support/ScreenAssets.h"
#include "support/TextTesting.h"
#include "support/UiSceneFixture.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis::test {
namespace {

class TutorialCardTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        LayoutHelper::setStageSize(1024, 576);
        ASSERT_EQ(loadBakedGroup(GameAssetManager::COMMON), "");
        ASSERT_EQ(loadBakedGroup(GameAssetManager::BATTLE_SCENE), "");  // the mana pictures
        // The layouts find their pictures in every loaded group, as the game's start-up has them.
        UiBuilder::setTextureFactory([](std::string_view id) { return GameAssetManager::instance().getTexture(id); });
        ASSERT_EQ(loadLayout(repositoryRoot() + "content/layouts/tutorial/tut-07-02.json"), "");
    }
    void TearDown() override {
        UiSceneFixture::TearDown();
        UiBuilder::setTextureFactory({});
        GameAssetManager::resetInstance();
    }
    // The card on the stage, counting how often it raised "CONTINUE".
    std::shared_ptr<TutorialCard> show(std::string_view variant) {
        auto card = TutorialCard::create(variant, "A text.");
        if (!card) return nullptr;
        card->addEventListener(std::string(TutorialCard::CONTINUE), [this] { ++continues; });
        stage->addChild(card);
        return card;
    }
    int continues = 0;
};

using Rect = engine::Rectangle;
void expectNear(const Rect& got, const Rect& want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x, want.x, 0.01);
    EXPECT_NEAR(got.y, want.y, 0.01);
    EXPECT_NEAR(got.width, want.width, 0.01);
    EXPECT_NEAR(got.height, want.height, 0.01);
}

// On a 1024 x 576 screen (16:9): the merchant's text is 420 wide at x 302, its face 150 square
// beside it or at its own 200 square centred above it; the OK's right edge is 13 from the
// screen's, its bottom 18 (merchant, welcome) or 14 (text, skills) from the bottom.
TEST_F(TutorialCardTest, EachCardPlacesItsPartsAsItsKindLaysThemOut) {
    struct Case {
        const char* variant;
        TutorialCard::Kind kind;
        Rect text;
        std::optional<Rect> face;
        bool gradients, tapAnywhere, close;
        std::optional<Rect> ok;
    };
    using K = TutorialCard::Kind;
    const Rect ok18{831, 498, 180, 60}, ok14{831, 502, 180, 60};
    const Case cases[] = {
        {"upper", K::Merchant, {302, 85, 420, 150}, Rect{152, 85, 150, 150}, false, false, false, ok18},
        {"lower", K::Merchant, {302, 383, 420, 150}, Rect{152, 383, 150, 150}, false, false, false, ok18},
        {"swap", K::Merchant, {302, 26, 420, 150}, Rect{152, 26, 150, 150}, true, false, false, ok18},
        {"swapbigface", K::Merchant, {302, 213, 420, 150}, Rect{412, 13, 200, 200}, true, false, false, ok18},
        {"tut-01-01", K::Merchant, {302, 213, 420, 150}, Rect{412, 0, 200, 200}, true, false, true, ok18},
        {"tut-01-02", K::Merchant, {302, 106, 420, 150}, Rect{152, 106, 150, 150}, true, false, false, ok18},
        {"tut-01-04", K::Merchant, {302, 71, 420, 150}, Rect{152, 71, 150, 150}, false, false, false, ok18},
        {"tut-01-07", K::Merchant, {302, 213, 420, 150}, Rect{412, 13, 200, 200}, false, false, false, ok18},
        {"tut-07-01", K::Welcome, {302, 130, 420, 200}, std::nullopt, true, true, true, ok18},
        {"tut-07-02", K::Skills, {232, 114, 560, 90}, std::nullopt, false, true, false, ok14},  // its layout's title
        // Lifted 20 over the top edge at 16:9, its top below the battle's header; the move and
        // the spell cards have no controls.
        {"tut-07-03", K::Text, {302, 66, 420, 80}, std::nullopt, false, false, false, std::nullopt},
        {"tut-07-04", K::Text, {92, 476, 420, 100}, std::nullopt, false, false, false, std::nullopt},
        {"tut-07-05", K::Text, {422, 70, 420, 100}, std::nullopt, false, true, false, ok14},
        {"tut-07-06", K::Text, {302, 70, 420, 150}, std::nullopt, false, true, false, ok14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        auto card = show(c.variant);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->kind(), c.kind);
        ASSERT_TRUE(card->textField());
        EXPECT_EQ(card->textField()->text(), "A text.");
        expectNear(card->textField()->getBounds(stage.get()), c.text, "text");
        EXPECT_TRUE(card->textField()->autoScale()) << "a long text shrinks to fit";
        EXPECT_EQ(card->face() != nullptr, c.face.has_value());
        if (c.face && card->face()) expectNear(card->face()->getBounds(stage.get()), *c.face, "face");
        ASSERT_EQ(card->gradients().size(), c.gradients ? 2u : 0u);
        if (c.gradients) {
            expectNear(card->gradients()[0]->getBounds(stage.get()), {0, 0, 1024, 192}, "top gradient");
            expectNear(card->gradients()[1]->getBounds(stage.get()), {0, 384, 1024, 192}, "bottom gradient");
        }
        EXPECT_EQ(card->tapArea() != nullptr, c.tapAnywhere);
        if (c.tapAnywhere) expectNear(card->tapArea()->getBounds(stage.get()), {0, 0, 1024, 576}, "tap area");
        EXPECT_EQ(card->closeButton() != nullptr, c.close);
        if (c.close) {
            const Rect close = card->closeButton()->getBounds(stage.get());
            EXPECT_EQ(close.x, 15);
            EXPECT_EQ(close.y, 15);
        }
        EXPECT_EQ(card->okButton() != nullptr, c.ok.has_value());
        if (c.ok && card->okButton()) {
            card->okButton()->validate();
            expectNear(card->okButton()->getBounds(stage.get()), *c.ok, "OK");
        }
        card->removeFromParent(true);
    }
    EXPECT_FALSE(TutorialCard::create("tut-07-07", "A text.")) << "a name that is no card gives none";
    EXPECT_FALSE(TutorialCard::create("", "A text."));
}

TEST_F(TutorialCardTest, AtFourToThreeTheMoveCardStandsAtTheTopEdge) {
    LayoutHelper::setStageSize(1024, 768);
    auto card = show("tut-07-03");
    expectNear(card->textField()->getBounds(stage.get()), {302, 66, 420, 84}, "text, below the battle's header");
}

// The move card's own text, at both screen shapes: whole, and clear of the battle's header and
// its clock (the top 64 units of the screen), which it once covered with the health bars.
TEST_F(TutorialCardTest, TheMoveCardsTextStaysBelowTheBattlesHeader) {
    std::ifstream strings(repositoryRoot() + "content/strings/lang_en-US.json");
    std::stringstream json;
    json << strings.rdbuf();
    Text::init(json.str());
    const std::string text = Text::byKey("tut-07-03");
    ASSERT_NE(text, "tut-07-03") << "the game's own text";
    constexpr double HEADER_BOTTOM = 64;
    for (const double height : {576.0, 768.0}) {
        SCOPED_TRACE(height == 576 ? "16:9" : "4:3");
        LayoutHelper::setStageSize(1024, height);
        auto card = TutorialCard::create("tut-07-03", text);
        ASSERT_TRUE(card);
        stage->addChild(card);
        const auto& field = *card->textField();
        EXPECT_TRUE(showsWholeText(field));
        const engine::Rectangle glyphs = field.textBounds();
        ASSERT_GT(glyphs.height, 0) << "the text is laid out";
        EXPECT_GE(field.localToGlobal({glyphs.x, glyphs.y}).y, HEADER_BOTTOM);
        card->removeFromParent(true);
    }
    Text::reset();
}

// A card never covers what the spotlight lights: the "swap" card over a lit health bar drops
// its top gradient (keeping the bottom one) and moves its face and text down together, clear of
// the bar; over an unlit screen it stands as laid out.
TEST_F(TutorialCardTest, ACardStepsAsideFromALitArea) {
    auto card = show("swap");
    const Rect bar{240, 10, 256, 64};
    card->keepClear({bar});
    EXPECT_FALSE(card->gradients()[0]->visible());
    EXPECT_TRUE(card->gradients()[1]->visible());
    const Rect face = card->face()->getBounds(stage.get()), text = card->textField()->getBounds(stage.get());
    EXPECT_FALSE(face.intersects(bar));
    EXPECT_FALSE(text.intersects(bar));
    EXPECT_EQ(face.y, text.y) << "the face stays beside the text";
    EXPECT_LT(face.y, 120) << "just below the bar";
    card->keepClear({});
    EXPECT_TRUE(card->gradients()[0]->visible());
    expectNear(card->face()->getBounds(stage.get()), {152, 26, 150, 150}, "face as laid out");

    auto board = show("lower");
    const Rect spell{20, 480, 80, 80};  // beside the card's parts
    board->keepClear({spell});
    expectNear(board->textField()->getBounds(stage.get()), {302, 383, 420, 150}, "a lit area beside it moves nothing");
}

TEST_F(TutorialCardTest, ATapAnywhereClosesTheFoesBarCardOnceAndNotTheOthers) {
    auto bar = show("tut-07-05");
    bar->startAnims();
    tap(100, 500);  // far from the card, over the board's corner
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(bar->parent()) << "a closed card leaves the screen";
    EXPECT_EQ(bar->numChildren(), 0);
    tap(100, 500);
    bar->pressOk();
    EXPECT_EQ(continues, 1) << "a closed card raises it once";

    auto lower = show("lower");
    lower->startAnims();
    tap(100, 500);
    EXPECT_EQ(continues, 1) << "a tap beside a plain card does nothing";
}

// Enter or Space is the shown card's OK; a card without one, another key, or a card not shown
// (built ahead for a later step) does nothing.
TEST_F(TutorialCardTest, EnterOrSpacePressesTheShownCardsOk) {
    struct Case {
        const char* name;
        const char* variant;
        std::uint32_t key;
        bool shown;
        int continues;
    };
    const Case cases[] = {
        {"Enter on a merchant card", "lower", engine::KeyCode::ENTER, true, 1},
        {"the keypad's Enter", "swap", engine::KeyCode::NUMPAD_ENTER, true, 1},
        {"Space on the foe's bar card", "tut-07-05", engine::KeyCode::SPACE, true, 1},
        {"Space on the welcome card", "tut-07-01", engine::KeyCode::SPACE, true, 1},
        {"a card with no OK", "tut-07-03", engine::KeyCode::ENTER, true, 0},
        {"another key", "lower", engine::KeyCode::ESCAPE, true, 0},
        {"a card not on the screen", "lower", engine::KeyCode::ENTER, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        continues = 0;
        auto card = TutorialCard::create(c.variant, "A text.");
        ASSERT_TRUE(card);
        card->addEventListener(std::string(TutorialCard::CONTINUE), [this] { ++continues; });
        if (c.shown) stage->addChild(card);
        card->startAnims();
        key(c.key);
        key(c.key);
        EXPECT_EQ(continues, c.continues) << "closes once at most";
        EXPECT_EQ(card->parent() != nullptr, c.shown && c.continues == 0);
        card->removeFromParent();
    }
}

TEST_F(TutorialCardTest, TheWelcomeCardsTapAreaWaitsForItsEntry) {
    auto welcome = show("tut-07-01");
    EXPECT_FALSE(welcome->tapArea()->touchable()) << "untouchable until the card has come in";
    welcome->startAnims();  // no tutorial clock here: the entry ends at once
    EXPECT_TRUE(welcome->tapArea()->touchable());
    tap(500, 450);
    EXPECT_EQ(continues, 1);
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis::test {
namespace {

// On the tutorial clock: the welcome card comes in layer by layer, and a closed card goes on
// only once it has faded out.
class TutorialCardClockTest : public TutorialCardTest {
protected:
    void SetUp() override {
        TutorialCardTest::SetUp();
        JugglerController::instance().init();
    }
    void TearDown() override {
        JugglerController::instance().clean();
        TutorialCardTest::TearDown();
    }
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) JugglerController::instance().tutorial()->advanceTime(1.0 / 60);
    }
};

TEST_F(TutorialCardClockTest, TheWelcomeComesInLayerByLayerAndGoesOnOnceFaded) {
    auto welcome = show("tut-07-01");
    welcome->startAnims();
    const auto layerOf = [&](int index) { return welcome->getChildAt(index); };
    advance(0.2);
    EXPECT_GT(layerOf(0)->alpha(), 0.2) << "the gradients first";
    EXPECT_EQ(layerOf(1)->alpha(), 0) << "then the logo and the text";
    EXPECT_FALSE(welcome->tapArea()->touchable());
    advance(0.5);
    EXPECT_GT(layerOf(1)->alpha(), 0.5);
    advance(0.3);
    EXPECT_TRUE(welcome->tapArea()->touchable());
    EXPECT_EQ(layerOf(2)->alpha(), 0) << "the buttons wait 0.3 s more";
    advance(0.8);
    EXPECT_EQ(layerOf(2)->alpha(), 1);
    EXPECT_EQ(welcome->textField()->alpha(), 1);

    welcome->pressOk();
    welcome->pressOk();
    advance(0.3);
    EXPECT_EQ(continues, 0) << "still fading";
    EXPECT_TRUE(welcome->parent());
    advance(0.2);
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(welcome->parent());
}

}  // namespace
}  // namespace vortalis::test
