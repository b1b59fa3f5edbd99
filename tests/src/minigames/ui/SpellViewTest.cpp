// A spell button's mana bars and looks: the shown fill of a level, clip and scale modes, and
// what locking, queuing and a spent potion do to the one touch mask.
#include <gtest/gtest.h>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Mesh.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture.h"
#include "minigames/players/spells/ManaLevel.h"
#include "minigames/ui/SpellView.h"
#include "tests/support/Match3BoardFixture.h"

namespace vortalis {
namespace {

// Builds spell buttons from plain textures and keeps the mask, icon and bars of the one made last,
// so a test can look at what the view did to them.
class SpellViewTest : public ::testing::Test {
protected:
    std::shared_ptr<SpellView> button(std::size_t barCount, const std::vector<ManaLevel>& mana) {
        IBattleSceneGraphics::SpellPieces pieces;
        auto texture = engine::Texture::fromColor(60, 60, 0xFFFFFFFF);
        for (std::size_t i = 0; i < barCount; ++i) {
            auto bar = engine::Sprite::create();
            auto clip = engine::MovieClip::create({texture, texture, texture, texture, texture});
            // With the pivot in the middle, a 60 px clip runs from -30 to 30 in its bar, which
            // puts the bar's bottom edge at y 30.
            clip->setPivot(30, 30);
            bar->addChild(clip);
            pieces.bars.push_back(bar);
        }
        pieces.touchMask = engine::Image::create(texture);
        pieces.body = engine::Image::create(texture);
        pieces.icon = engine::Image::create(texture);
        pieces.background = engine::Image::create(texture);
        mask = pieces.touchMask;
        icon = pieces.icon;
        bars = pieces.bars;
        auto view = std::make_shared<SpellView>();
        view->initView(pieces, mana, nullptr);
        return view;
    }
    // Charges are given as fractions of a capacity of 100, so 0.5 becomes a level holding 50.
    static std::vector<ManaLevel> levels(std::initializer_list<std::pair<const char*, double>> charges) {
        std::vector<ManaLevel> made;
        for (const auto& [type, charge] : charges) {
            ManaLevel level(type, 100);
            level.chargeBy(charge * 100);
            made.push_back(level);
        }
        return made;
    }
    // Forty frames, about 0.67 s, let the bars finish moving to a new level before they are
    // measured.
    void settle() {
        for (int i = 0; i < 40; ++i) JugglerController::instance().gameplay()->advanceTime(1.0 / 60);
    }

    test::GameplayClockFixture clocks;
    std::shared_ptr<engine::Image> mask, icon;
    std::vector<std::shared_ptr<engine::DisplayObjectContainer>> bars;
};

TEST_F(SpellViewTest, OneManaTypeShowsItsFillAsTheHeightOfTheBar) {
    struct Case {
        double charge;
        double height;
        bool full;
    };
    auto view = button(1, levels({{"fire", 0}}));
    EXPECT_DOUBLE_EQ(view->barHeight(0), SpellView::BAR_MIMIMUM);
    // Between 8 and 47 there are 39 px. A charge of 0.5 shows 0.375 of them, 8 + 39 * 0.375 =
    // 22.625, and 0.99 shows 0.85, 41.15; only a full level reaches 47. The cases run on one view,
    // so the last also checks that a bar falls back.
    for (const Case& c : {Case{0.5, 22.625, false}, Case{0.99, 41.15, false}, Case{1, 47, true}, Case{0, 8, false}}) {
        SCOPED_TRACE(c.charge);
        EXPECT_EQ(view->updateMana(levels({{"fire", c.charge}})), c.full);
        settle();
        EXPECT_NEAR(view->barHeight(0), c.height, 1e-6);
        // The bar is cut to its bottom part.
        ASSERT_TRUE(bars[0]->clipRect());
        EXPECT_NEAR(bars[0]->clipRect()->height, c.height, 1e-6);
        // The cut keeps its lower edge at 30 and moves its top: a height of 22.625 starts at y
        // 7.375.
        EXPECT_NEAR(bars[0]->clipRect()->y + bars[0]->clipRect()->height, 30, 1e-6);
    }
}

TEST_F(SpellViewTest, SeveralManaTypesScaleOneBarEachAndAreFullOnlyWhenAllAre) {
    auto view = button(3, levels({{"fire", 0}, {"air", 0}, {"void", 0}}));
    EXPECT_TRUE(view->scaleMode());
    EXPECT_DOUBLE_EQ(bars[0]->scaleY(), SpellView::SCALE_MIN);
    EXPECT_FALSE(view->updateMana(levels({{"fire", 1}, {"air", 0.5}, {"void", 1}})));
    settle();
    EXPECT_DOUBLE_EQ(bars[0]->scaleX(), 1);
    // In scale mode a half charge again counts as 0.375, giving 0.3 + 0.55 * 0.375 = 0.50625,
    // while the full bar beside it goes to 1.
    EXPECT_NEAR(bars[1]->scaleX(), 0.3 + 0.55 * 0.375, 1e-9);
    // The answer comes from the levels passed in, so it is right at once, before the bars have
    // moved.
    EXPECT_TRUE(view->updateMana(levels({{"fire", 1}, {"air", 1}, {"void", 1}})));
}

TEST_F(SpellViewTest, LockQueueAndSpentShareTheMaskTheLastCallWins) {
    auto view = button(1, levels({{"fire", 0}}));
    view->lockView();
    EXPECT_DOUBLE_EQ(mask->alpha(), 0.6);
    EXPECT_TRUE(view->locked());
    view->markQueued(true);
    EXPECT_DOUBLE_EQ(mask->alpha(), 0.5);
    EXPECT_EQ(mask->color(), 0xFFFFFFu);
    view->lockView();
    EXPECT_EQ(mask->color(), 0xFFFFFFu) << "locking keeps the colour";
    // This clears the mask to transparent black although the lock before it was not undone, so the
    // mask alone does not tell whether the view is locked; locked() does.
    view->markQueued(false);
    EXPECT_DOUBLE_EQ(mask->alpha(), 0);
    EXPECT_EQ(mask->color(), 0x000000u);
    view->unlockView();
    EXPECT_FALSE(view->locked());
    // Despite its name this is an action, not a question: it dims the icon and locks the view.
    view->isUsed();
    EXPECT_DOUBLE_EQ(icon->alpha(), 0.4);
    EXPECT_TRUE(view->locked());
}

}  // namespace
}  // namespace vortalis
