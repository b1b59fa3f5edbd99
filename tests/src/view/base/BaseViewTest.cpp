/*
 * Tests the fades, resize hook, dim layer and button factory of the base view with a clock stepped
 * by hand. The fixture listens on the shared event bus for the lock and unlock events and notes
 * the clock's time at each. The fade tests start a transition, step the menu clock with runUntil,
 * then compare the noted times with the duration the view returned. The juggler, the event bus and
 * the stage size are global, so they are reset after each test.
 */
#include "view/base/BaseView.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Mesh.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ToggleButton.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"

using namespace vortalis;

namespace {

// Counts calls of the resize hook, so a test can tell whether a stage resize event still reaches
// the view.
class ResizeCountingView : public BaseView {
public:
    void updateToScreenRatio(bool) override { ++resizes; }
    int resizes = 0;
};

class BaseViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        JugglerController::instance().init();
        auto& bus = CustomEventDispatcher::instance();
        // The listeners stamp events with the fixture's own time, so an event sent before the
        // first clock step is noted at 0.
        bus.addEventListener(CustomEventDispatcher::LOCK_SCREEN, [this] { locks.push_back(time); });
        bus.addEventListener(CustomEventDispatcher::UNLOCK_SCREEN, [this] { unlocks.push_back(time); });
    }
    void TearDown() override {
        JugglerController::resetInstance();
        // The bus holds listeners that captured this fixture, so it must not outlive the test.
        CustomEventDispatcher::resetInstance();
        LayoutHelper::setStageSize(1024, 576);
    }
    // The menu clock in frames of 1/60 s up to `until`.
    void runUntil(double until) {
        // The slack absorbs rounding in the summed steps. Twelve steps of 1/60 may land just under
        // 0.2, and a thirteenth frame would then run.
        while (time + 1e-9 < until) {
            // Time moves before the juggler does, so an event raised during a step carries the
            // time at that step's end.
            time += 1.0 / 60;
            JugglerController::instance().menu()->advanceTime(1.0 / 60);
        }
    }
    double time = 0;
    std::vector<double> locks, unlocks;
};

}  // namespace

TEST_F(BaseViewTest, FadeInLocksOnceAndUnlocksOnceWhenItEnds) {
    auto view = std::make_shared<BaseView>();
    view->setAlpha(0.8);
    EXPECT_NEAR(view->transitionIn(), 17.0 / 30, 1e-9);
    EXPECT_DOUBLE_EQ(view->alpha(), 0);
    runUntil(0.2);
    EXPECT_DOUBLE_EQ(view->alpha(), 0) << "transparent through the delay";
    runUntil(0.4);
    EXPECT_GT(view->alpha(), 0);
    runUntil(1.0);
    EXPECT_NEAR(view->alpha(), 0.8, 1e-9) << "back to its former opacity";
    ASSERT_EQ(locks.size(), 1u);
    ASSERT_EQ(unlocks.size(), 1u);
    // The lock must come from within transitionIn itself, before the clock has moved.
    EXPECT_DOUBLE_EQ(locks[0], 0);
    // The clock stops only at multiples of 1/60, so the unlock may fall one frame to either side
    // of frame 34 (17/30 s).
    EXPECT_NEAR(unlocks[0], 17.0 / 30, 1.0 / 60);
}

TEST_F(BaseViewTest, FadeOutUnlocksBeforeItsReturnedTimeAndCleanDoesNotCancelIt) {
    auto view = std::make_shared<BaseView>();
    EXPECT_NEAR(view->transitionOut(), 20.0 / 30, 1e-9);
    runUntil(0.1);
    // At 0.1 s the fade is still running. Cleaning the view and dropping the test's reference must
    // not lose the pending unlock, or the screen would stay locked.
    view->clean();
    view.reset();
    runUntil(1.0);
    ASSERT_EQ(locks.size(), 1u);
    ASSERT_EQ(unlocks.size(), 1u);
    // The unlock comes at about 0.433 s, 7/30 s before the 0.667 s that transitionOut returned.
    EXPECT_NEAR(unlocks[0], 13.0 / 30, 1.0 / 60);
}

TEST_F(BaseViewTest, ResizeReachesTheHookUntilClean) {
    auto view = std::make_shared<ResizeCountingView>();
    int controllerHeard = 0;
    view->addEventListener("BACK", [&] { ++controllerHeard; });
    CustomEventDispatcher::instance().dispatchEventWith("resize");
    EXPECT_EQ(view->resizes, 1);
    view->addChild(engine::Quad::create(5, 5));
    view->clean();
    CustomEventDispatcher::instance().dispatchEventWith("resize");
    EXPECT_EQ(view->resizes, 1);
    EXPECT_EQ(view->numChildren(), 0);
    view->dispatchEventWith("BACK");
    EXPECT_EQ(controllerHeard, 0) << "the controller's listeners on the view are gone";

    // A view dropped without clean must not be called by the next resize. There is no count to
    // compare: the dispatch only has to get through.
    auto dropped = std::make_shared<ResizeCountingView>();
    dropped.reset();
    CustomEventDispatcher::instance().dispatchEventWith("resize") ;
}

TEST_F(BaseViewTest, DimCoversTheStage) {
    struct DimCase {
        int width, height;
        // The dim sizes are halves in whole pixels: a height of 683 gives 341, so the image is 682
        // high. The button keeps the fraction, as 683 / 2 - 60 = 281.5.
        double dimWidth, dimHeight, confirmX, confirmY;
    };
    for (const DimCase& c : {DimCase{1024, 576, 512, 288, 724, 228}, DimCase{1024, 683, 512, 341, 724, 281.5}}) {
        SCOPED_TRACE(c.height);
        LayoutHelper::setStageSize(c.width, c.height);
        struct DimView : BaseView {
            using BaseView::createDim;
        };
        auto view = std::make_shared<DimView>();
        view->createDim();
        ASSERT_TRUE(view->dimContainer());
        EXPECT_FALSE(view->dimContainer()->visible());
        const auto& dim = view->dimImage();
        EXPECT_DOUBLE_EQ(dim->width(), c.dimWidth * 2);
        EXPECT_DOUBLE_EQ(dim->height(), c.dimHeight * 2);
        EXPECT_DOUBLE_EQ(dim->alpha(), 0.7);
        auto confirm = std::dynamic_pointer_cast<engine::Button>(view->dimContainer()->getChildAt(-1));
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->styleName(), "MENU_NEXT_BUTTON");
        EXPECT_DOUBLE_EQ(confirm->x(), c.confirmX);
        EXPECT_DOUBLE_EQ(confirm->y(), c.confirmY);
    }
}

TEST_F(BaseViewTest, AddButtonSharesOneToggleGroupPerName) {
    auto view = std::make_shared<BaseView>();
    auto first = view->addButton("", "first", "modes", 10, 20, 200, 55, "Plain text");
    // Leaves out size and label, so the height of 55 checked below is the default.
    auto second = view->addButton("", "second", "modes", 10, 80);
    auto loose = view->addButton("", "loose", "", 0, 0);
    EXPECT_EQ(first->label(), "Plain text");
    EXPECT_EQ(first->name(), "first");
    EXPECT_DOUBLE_EQ(first->width(), 200);
    EXPECT_DOUBLE_EQ(second->height(), 55);
    ASSERT_TRUE(view->buttonGroup("modes"));
    EXPECT_EQ(first->toggleGroup(), view->buttonGroup("modes"));
    EXPECT_EQ(second->toggleGroup(), view->buttonGroup("modes"));
    EXPECT_EQ(view->groupOption("modes"), "notSet");
    // An empty group name means no toggle group at all, not a group with an empty name.
    EXPECT_EQ(loose->toggleGroup(), nullptr);
    first->setSelected(true);
    second->setSelected(true);
    EXPECT_FALSE(first->isSelected()) << "at most one of a group is selected";
    // The caller has to add the button to the display list itself.
    EXPECT_EQ(first->parent(), nullptr) << "returned, not added";
}
