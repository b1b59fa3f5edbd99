// A spell's name shown by the battle screen (on its top effect layer, on the menu clock, kept
// on its anchors) when the window changes shape from 16:9 to 4:3.
#include <gtest/gtest.h>

#include <vector>

#include "controller/JugglerController.h"
#include "controller/battleScene/BattleSceneViewAdapter.h"
#include "engine/animation/Juggler.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/ui/FloatingText.h"
#include "tests/support/BattleScreenFixture.h"
#include "tests/support/Match3BoardFixture.h"
#include "tests/support/ParticleTesting.h"
#include "view/battleScene/BattleSceneView.h"

namespace vortalis {
namespace {

class BattleSceneInfoTextsTest : public test::BattleScreenFixture {
protected:
    void TearDown() override {
        if (view) view->clean();
        LayoutHelper::setStageSize(WIDTH, HEIGHT);
        BattleScreenFixture::TearDown();
    }
    void reshape(int height) {
        LayoutHelper::setStageSize(WIDTH, height);
        stage->resize(WIDTH, height);
        if (view) view->updateToScreenRatio();
    }
    // The heights of the layer's one text, frame by frame on the menu clock, while it is up.
    std::vector<double> heights(double seconds) {
        std::vector<double> ys;
        const auto& layer = view->effectTopContainer();
        for (int frame = 0; frame < 60 * seconds; ++frame) {
            if (layer->numChildren() == 1) ys.push_back(layer->getChildAt(0)->y());
            JugglerController::instance().menu()->advanceTime(1.0 / 60);
        }
        return ys;
    }

    test::GameplayClockFixture clocks;
    test::SteadyRandom steady{0.5};
    std::shared_ptr<BattleSceneView> view;
};

// Wherever the change of shape falls (before the screen is made, between its making and the
// cast, or while the name rises), the name rises from 40 below the 4:3 stage's bottom edge or
// goes on from as far above it as it was, and stops 40 above it, wholly on the stage.
TEST_F(BattleSceneInfoTextsTest, ASpellsNameEndsAboveTheBottomEdgeOfTheNewShape) {
    struct Case {
        const char* when;
        int madeAt, shownAt;
        double risenBeforeReshape;
    };
    const double start = 768 + FloatingText::INFO_TEXT_START_BELOW, end = start - 80;
    for (const Case& c : {Case{"while it rises", 576, 576, 0.5}, Case{"before the cast", 576, 768, 0},
                          Case{"before the screen", 768, 768, 0}}) {
        SCOPED_TRACE(c.when);
        reshape(c.madeAt);
        view = BattleSceneView::create();
        view->createView();
        stage->addChild(view);
        const auto adapter = std::make_shared<BattleSceneViewAdapter>(view);
        const auto services = adapter->boardServices();
        reshape(c.shownAt);
        services.showInfoText("Grand Script", 0xFDCD2F);
        heights(c.risenBeforeReshape);
        const auto& shown = view->effectTopContainer()->getChildAt(0);
        const double before = shown->y();
        reshape(768);
        if (c.shownAt == 768) EXPECT_DOUBLE_EQ(shown->y(), start) << "rises from below the 4:3 stage";
        else EXPECT_DOUBLE_EQ(shown->y() - before, 192) << "moved down with the bottom edge";
        const std::vector<double> rest = heights(5);
        ASSERT_FALSE(rest.empty());
        EXPECT_NEAR(rest.back(), end, 0.5);
        EXPECT_LE(rest.back() + FloatingText::INFO_TEXT_SIZE / 2, 768);
        view->clean();
        view->removeFromParent();
        view.reset();
        reshape(HEIGHT);
    }
}

}  // namespace
}  // namespace vortalis
