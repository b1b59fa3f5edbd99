/*
 * Checks how gems and their clips enter, leave and share three layers, and how dimming, touch and
 * cleaning act on those layers. A 2x2 board and an initialised manager stand ready before each
 * test. Gems taken from the board go into the manager, and the tests then read parents, child
 * counts and filters back from the layers. The darkening keeps the strength of the first dimming
 * until init() runs again.
 */
#include "minigames/match3/managers/display/Match3DisplayManager.h"

#include <gtest/gtest.h>

#include "engine/display/filters/ColorMatrixFilter.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "support/Match3BoardFixture.h"

namespace vortalis {
namespace {

// Members are built top down and destroyed bottom up, so the gem set and the clock exist before
// the board makes its gems, and they outlive both board and display.
class Match3DisplayManagerTest : public ::testing::Test {
protected:
    void SetUp() override { display.init(); }

    test::GemSetFixture gems;
    test::GameplayClockFixture clock;
    test::BoardFixture board = test::BoardFixture::fromText("RG\nBY");
    Match3DisplayManager display;
};

TEST_F(Match3DisplayManagerTest, AShownGemAndItsClipsGoIntoTheirThreeLayers) {
    const BlockPtr gem = board.block(1, 1);
    // Misplaced and hidden on purpose: the checks below then prove that displayBlock itself places
    // and shows the gem.
    gem->setPosition(-50, -50);
    gem->setVisible(false);
    display.displayBlock(gem);
    EXPECT_EQ(gem->parent(), display.layer().get());
    EXPECT_EQ(gem->underClip()->parent(), display.layerBottom().get());
    EXPECT_EQ(gem->overClip()->parent(), display.layerTop().get());
    EXPECT_TRUE(gem->visible());
    EXPECT_EQ(gem->x(), gem->coordinates().x);
    EXPECT_EQ(gem->y(), gem->coordinates().y);
    // The clips follow the gem to its cell.
    EXPECT_EQ(gem->overClip()->x(), gem->coordinates().x);
    EXPECT_EQ(gem->underClip()->y(), gem->coordinates().y);

    // Shown again: only moved and shown, its clips are not added a second time.
    display.displayBlock(board.block(0, 0));
    gem->setPosition(0, 0);
    display.displayBlock(gem);
    EXPECT_EQ(display.layer()->numChildren(), 2);
    EXPECT_EQ(display.layerTop()->numChildren(), 2);
    EXPECT_EQ(display.layerBottom()->numChildren(), 2);
    // Index 0 proves that the gem kept its place below the one shown after it.
    EXPECT_EQ(display.layer()->getChildIndex(gem.get()), 0);
    EXPECT_EQ(gem->x(), gem->coordinates().x);
}

TEST_F(Match3DisplayManagerTest, TheTopLayerTakesAGemAboveEveryOverClip) {
    const BlockPtr gem = board.block(0, 0);
    display.displayBlock(gem);
    display.displayBlock(board.block(1, 0));
    // The over clips of both gems are in the top layer by now, so the last child index puts the
    // gem above them.
    display.setTopLayer(gem);
    EXPECT_EQ(gem->parent(), display.layerTop().get());
    EXPECT_EQ(display.layerTop()->getChildIndex(gem.get()), display.layerTop()->numChildren() - 1);
}

TEST_F(Match3DisplayManagerTest, ARemovedGemIsDisposedWithBothClips) {
    const BlockPtr gem = board.block(0, 1);
    display.displayBlock(gem);
    display.removeBlock(gem);
    EXPECT_EQ(display.layer()->numChildren(), 0);
    EXPECT_EQ(display.layerTop()->numChildren(), 0);
    EXPECT_EQ(display.layerBottom()->numChildren(), 0);
    EXPECT_TRUE(gem->isDisposed());
    EXPECT_TRUE(gem->overClip()->isDisposed());
    EXPECT_TRUE(gem->underClip()->isDisposed());
}

TEST_F(Match3DisplayManagerTest, DimmingDarkensTheGemLayerOnceAndOnlyIt) {
    // The matrices are compared whole, so the expected one is built with both adjustments,
    // brightness before contrast.
    engine::ColorMatrixFilter expected;
    expected.adjustBrightness(-0.6);
    expected.adjustContrast(-0.6);

    display.dimDisplay();  // the implementation's own strength
    ASSERT_EQ(display.layer()->filter(), display.dimFilter());
    EXPECT_EQ(display.dimFilter()->matrix(), expected.matrix());
    // Darker and flatter: white turns grey.
    EXPECT_LT(display.dimFilter()->transformColor(0xFFFFFFFF) & 0xFF, 0x80u);
    EXPECT_EQ(display.layerTop()->filter(), nullptr);
    EXPECT_EQ(display.layerBottom()->filter(), nullptr);

    // A later strength changes nothing: the first darkening stays.
    display.undimDisplay();
    // C++ picks a default argument by the static type, so this call asks for 0.8 where the direct
    // call above used the class's own default. The matrix must stay that of 0.6 either way.
    static_cast<IDisplayManager&>(display).dimDisplay();  // the contract's 0.8
    display.dimDisplay(0.1);
    EXPECT_EQ(display.layer()->filter(), display.dimFilter());
    EXPECT_EQ(display.dimFilter()->matrix(), expected.matrix());

    // Touchability and dimming are independent of each other.
    display.disableDisplay();
    EXPECT_EQ(display.layer()->filter(), display.dimFilter());
    for (const auto* layer : {&display.layer(), &display.layerTop(), &display.layerBottom()})
        EXPECT_FALSE((*layer)->touchable());
    // An alpha other than 1 shows that undimming resets it along with the filter, yet leaves touch
    // switched off.
    display.layer()->setAlpha(0.3);
    display.undimDisplay();
    EXPECT_EQ(display.layer()->filter(), nullptr);
    EXPECT_EQ(display.layer()->alpha(), 1);
    EXPECT_FALSE(display.layer()->touchable());
    display.enableDisplay();
    for (const auto* layer : {&display.layer(), &display.layerTop(), &display.layerBottom()})
        EXPECT_TRUE((*layer)->touchable());
}

TEST_F(Match3DisplayManagerTest, InitStartsAFreshDarkening) {
    display.dimDisplay(0.2);
    // Without this init() the 0.2 would stay in force, since a later strength does not change an
    // existing darkening.
    display.init();
    display.dimDisplay(0.6);
    engine::ColorMatrixFilter expected;
    expected.adjustBrightness(-0.6);
    expected.adjustContrast(-0.6);
    EXPECT_EQ(display.dimFilter()->matrix(), expected.matrix());
}

TEST_F(Match3DisplayManagerTest, CleanDisposesEverythingTheLayersHold) {
    const BlockPtr gem = board.block(0, 0);
    display.displayBlock(gem);
    // Neither gem nor clip: clean() must dispose whatever was put into a layer, not just the gems
    // it was given.
    auto cover = engine::DisplayObjectContainer::create();
    display.layerTop()->addChild(cover);
    // A copy of the pointer keeps the layer alive after clean() has nulled the manager's own, so
    // its child count can still be read.
    const auto layer = display.layer();
    display.dimDisplay();
    display.clean();
    EXPECT_EQ(display.layer(), nullptr);
    EXPECT_EQ(display.layerTop(), nullptr);
    EXPECT_EQ(display.layerBottom(), nullptr);
    EXPECT_EQ(display.dimFilter(), nullptr);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(gem->isDisposed());
    EXPECT_TRUE(gem->overClip()->isDisposed());
    EXPECT_TRUE(cover->isDisposed());
    // Everything answers quietly afterwards.
    display.displayBlock(board.block(1, 0));
    display.dimDisplay();
    display.undimDisplay();
    display.disableDisplay();
}

}  // namespace
}  // namespace vortalis
