/*
 * Checks when a control runs its drawing hooks, in which order, and how it settles its size.
 * Invalidation only marks flags; validate() or the queue later turns them into hook calls. A
 * recording control writes each hook into a journal that the tests compare as a whole, so an
 * extra, missing or misplaced call fails. Controls off the stage are validated directly, those on
 * it mostly through processQueue(), which stands for the frame's work.
 */
#include "engine/ui/core/Control.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Stage.h"
#include "engine/ui/core/Theme.h"
#include "engine/ui/core/ValidationQueue.h"
#include "engine/ui/layout/AnchorLayoutData.h"

namespace {

using engine::Control;

// Writes every hook call into a shared journal, prefixed with the control's name.
class RecordingControl : public Control {
public:
    // The journal is held by reference and must outlive the control. An empty tag leaves the hook
    // names bare, which suits tests with one control.
    explicit RecordingControl(std::vector<std::string>& journal, std::string tag = "")
        : _journal(journal), _tag(std::move(tag)) {}

    // The size this control claims when it is measured. A test changes it to make the next
    // measurement differ from the last.
    double measuredWidth = 0;
    double measuredHeight = 0;
    // Runs inside the layout hook, so a test can invalidate or resize while drawing is still under
    // way.
    std::function<void()> onLayout;

protected:
    void initialize() override { note("initialize"); }
    void createTextRenderers() override { note("createTextRenderers"); }
    void refreshTexts() override { note("refreshTexts"); }
    void refreshStyles() override { note("refreshStyles"); }
    // The result passes on what saveMeasurements reports, and the control uses it to decide
    // whether a layout is needed beyond what the flags ask for.
    bool autoSizeIfNeeded() override {
        note("autoSize");
        return saveMeasurements(measuredWidth, measuredHeight);
    }
    void layoutChildren() override {
        note("layout");
        if (onLayout) onLayout();
    }

private:
    void note(const std::string& call) { _journal.push_back(_tag.empty() ? call : _tag + ":" + call); }
    std::vector<std::string>& _journal;
    std::string _tag;
};

class ControlTest : public ::testing::Test {
protected:
    // Theme and queue are shared by the whole process, so they are reset before the stage is made
    // and again in TearDown; otherwise waiting controls or styles could leak into the next test.
    void SetUp() override {
        engine::Theme::resetForTests();
        engine::ValidationQueue::resetForTests();
        stage = engine::Stage::create(1024, 576);
    }
    void TearDown() override {
        engine::Theme::resetForTests();
        engine::ValidationQueue::resetForTests();
    }
    std::shared_ptr<RecordingControl> make(std::string tag = "") {
        return std::make_shared<RecordingControl>(journal, std::move(tag));
    }
    void processQueue() { engine::ValidationQueue::instance().process(); }

    // Declared before the stage, so it is destroyed after it: controls that the stage still holds
    // keep a valid journal to the end.
    std::vector<std::string> journal;
    std::shared_ptr<engine::Stage> stage;
};

using Strings = std::vector<std::string>;

TEST_F(ControlTest, FirstValidationInitialisesOnceThenRunsEveryHookInOrder) {
    auto control = make();
    Strings events;
    for (auto type : {Control::EVENT_INITIALIZE, Control::EVENT_CREATION_COMPLETE})
        control->addEventListener(type, [&events, type] { events.emplace_back(type); });

    control->validate();
    // A second call with nothing invalid must add no hook and no event.
    control->validate();

    EXPECT_EQ(journal, (Strings{"initialize", "createTextRenderers", "refreshTexts", "refreshStyles", "autoSize",
                                "layout"}));
    EXPECT_EQ(events, (Strings{"initialize", "creationComplete"}));
    EXPECT_TRUE(control->isCreated());
    EXPECT_FALSE(control->isInvalid());
}

struct FlagCase {
    const char* name;
    Control::InvalidationFlags flags;
    Strings hooks;
};
// Hooks are listed in running order. Measuring follows every flag here, while layout is left out
// for scrolling alone, as long as the measured size stays the same.
const FlagCase kFlagCases[] = {
    {"data refreshes texts", Control::INVALIDATION_FLAG_DATA, {"refreshTexts", "autoSize", "layout"}},
    {"styles refresh styles", Control::INVALIDATION_FLAG_STYLES, {"refreshStyles", "autoSize", "layout"}},
    {"state refreshes styles", Control::INVALIDATION_FLAG_STATE, {"refreshStyles", "autoSize", "layout"}},
    {"text renderer remakes labels and everything on them", Control::INVALIDATION_FLAG_TEXT_RENDERER,
     {"createTextRenderers", "refreshTexts", "refreshStyles", "autoSize", "layout"}},
    {"size only measures and lays out", Control::INVALIDATION_FLAG_SIZE, {"autoSize", "layout"}},
    {"scroll alone needs no layout", Control::INVALIDATION_FLAG_SCROLL, {"autoSize"}},
};

TEST_F(ControlTest, EachFlagRunsItsHooks) {
    for (const auto& c : kFlagCases) {
        SCOPED_TRACE(c.name);
        auto control = make();
        // A new control starts fully invalid, so this first pass uses up those flags; after the
        // journal is cleared, only the flag under test is left to show.
        control->validate();
        journal.clear();
        control->invalidate(c.flags);
        EXPECT_TRUE(control->isInvalid(c.flags));
        control->validate();
        EXPECT_EQ(journal, c.hooks);
    }
}

TEST_F(ControlTest, ASizeChangeFoundWhileMeasuringLaysOutEvenWithoutALayoutFlag) {
    auto control = make();
    control->validate();
    journal.clear();
    // The measured width goes from 0 to 40, and that difference alone brings the layout that the
    // scroll flag would not.
    control->measuredWidth = 40;
    control->invalidate(Control::INVALIDATION_FLAG_SCROLL);
    control->validate();
    EXPECT_EQ(journal, (Strings{"autoSize", "layout"}));
    EXPECT_EQ(control->actualWidth(), 40);
}

TEST_F(ControlTest, OnTheStageInvalidationWaitsForTheQueue) {
    auto control = make();
    stage->addChild(control);
    processQueue();
    journal.clear();

    control->invalidate(Control::INVALIDATION_FLAG_DATA);
    // Two calls before the queue runs must merge into one pass.
    control->invalidate(Control::INVALIDATION_FLAG_DATA);
    EXPECT_TRUE(journal.empty());
    processQueue();
    EXPECT_EQ(journal, (Strings{"refreshTexts", "autoSize", "layout"}));
    journal.clear();
    processQueue();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ControlTest, OffTheStageNothingIsQueuedUntilTheControlArrives) {
    auto control = make();
    control->invalidate(Control::INVALIDATION_FLAG_DATA);
    processQueue();
    EXPECT_TRUE(journal.empty());
    stage->addChild(control);
    // Arriving on the stage initialises the control at once, but the remaining hooks wait for the
    // queue.
    EXPECT_EQ(journal, (Strings{"initialize"}));
    processQueue();
    EXPECT_EQ(journal.back(), "layout");
    EXPECT_TRUE(control->isCreated());
}

TEST_F(ControlTest, InvalidatingWhileDrawingRunsAnotherPassAtOnce) {
    auto control = make();
    int layouts = 0;
    control->onLayout = [&] {
        // Only the first layout invalidates, so the same validate() call runs a second pass and
        // then finds nothing left to do.
        if (++layouts == 1) control->invalidate(Control::INVALIDATION_FLAG_DATA);
    };
    control->validate();
    EXPECT_EQ(layouts, 2);
    EXPECT_FALSE(control->isInvalid());
}

TEST_F(ControlTest, AControlThatAlwaysInvalidatesIsCutOffAndRetriedNextFrame) {
    auto control = make();
    stage->addChild(control);
    int layouts = 0;
    control->onLayout = [&] {
        ++layouts;
        control->invalidate(Control::INVALIDATION_FLAG_LAYOUT);
    };
    control->validate();
    EXPECT_EQ(layouts, Control::MAX_DRAW_PASSES);
    // The flag survives the cut-off, so the work is put off and not lost.
    EXPECT_TRUE(control->isInvalid(Control::INVALIDATION_FLAG_LAYOUT));
    layouts = 0;
    processQueue();  // bounded as well: the queue gives up after its own rounds
    EXPECT_GT(layouts, 0);
    EXPECT_LE(layouts, Control::MAX_DRAW_PASSES * Control::MAX_DRAW_PASSES);  // one wait per control
}

TEST_F(ControlTest, TheQueueValidatesParentsBeforeChildrenSoAResizedChildDrawsOnce) {
    auto parent = make("parent");
    auto child = make("child");
    parent->addChild(child);
    stage->addChild(parent);
    processQueue();
    // The child is resized while it is already waiting in the queue.
    parent->onLayout = [&] { child->setWidth(77); };
    journal.clear();

    // The child is invalidated first on purpose. Run in that order, it would draw once for its
    // data and again after the parent resized it; parents first lets one pass cover both.
    child->invalidate(Control::INVALIDATION_FLAG_DATA);
    parent->invalidate(Control::INVALIDATION_FLAG_DATA);
    processQueue();

    EXPECT_EQ(journal, (Strings{"parent:refreshTexts", "parent:autoSize", "parent:layout", "child:refreshTexts",
                                "child:autoSize", "child:layout"}));
    EXPECT_EQ(child->actualWidth(), 77);
}

TEST_F(ControlTest, AControlGoneBeforeTheQueueRunsIsSkipped) {
    auto control = make();
    stage->addChild(control);
    processQueue();
    control->invalidate(Control::INVALIDATION_FLAG_DATA);
    stage->removeChild(control.get());
    // Drops the test's own pointer after the stage has let go, while the control may still be
    // waiting in the queue.
    control.reset();
    journal.clear();
    processQueue();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ControlTest, ADisposedControlNeitherInvalidatesNorDraws) {
    auto control = make();
    control->validate();
    control->dispose();
    journal.clear();
    control->invalidate();
    control->validate();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ControlTest, ExplicitSizeIsTakenAtOnceAndWinsOverMeasurement) {
    auto control = make();
    control->measuredWidth = 30;
    control->measuredHeight = 20;
    int resizes = 0;
    control->addEventListener(engine::Event::RESIZE, [&] { ++resizes; });
    control->validate();
    EXPECT_EQ(control->width(), 30);
    EXPECT_EQ(resizes, 1);

    // Takes effect before any validation: the width and the resize event are there at once, and
    // the height keeps its measured 20.
    control->setWidth(100);
    EXPECT_EQ(control->width(), 100);
    EXPECT_EQ(control->height(), 20);
    EXPECT_EQ(resizes, 2);
    control->validate();
    EXPECT_EQ(control->width(), 100);

    // NaN stands for "no explicit width", so the next validation returns to the measured 30. It
    // must be tested with isnan, because NaN never equals itself.
    control->setWidth(std::nan(""));
    EXPECT_TRUE(std::isnan(control->explicitWidth()));
    control->validate();
    EXPECT_EQ(control->width(), 30);
}

TEST_F(ControlTest, MeasuredSizeStaysWithinMinAndMax) {
    auto control = make();
    control->measuredWidth = 500;
    control->measuredHeight = 5;
    control->setMaxWidth(200);
    control->setMinHeight(40);
    control->validate();
    // The measured 500 is cut to the maximum of 200, and the measured 5 is raised to the minimum
    // of 40.
    EXPECT_EQ(control->actualWidth(), 200);
    EXPECT_EQ(control->actualHeight(), 40);
}

TEST_F(ControlTest, WidthIsTheBoxInTheParentsSpace) {
    auto control = make();
    control->setScale(2);
    control->setSize(100, 50);
    // At scale 2 a box of 100 needs an inner width of 100 / 2 = 50. Setting a size therefore
    // divides by the scale and reading it multiplies again.
    EXPECT_EQ(control->actualWidth(), 50);
    EXPECT_EQ(control->width(), 100);
    EXPECT_EQ(control->getBounds(control->parent()), (engine::Rectangle{0, 0, 100, 50}));
}

TEST_F(ControlTest, LayoutDataChangesAreAnnounced) {
    auto control = make();
    int changes = 0;
    control->addEventListener(Control::EVENT_LAYOUT_DATA_CHANGE, [&] { ++changes; });
    auto data = engine::AnchorLayoutData::create();
    control->setLayoutData(data);
    data->setLeft(4);
    control->setIncludeInLayout(false);
    control->setIncludeInLayout(false);
    // One for setting the data, one for the change inside it and one for leaving the layout;
    // repeating the same value adds none.
    EXPECT_EQ(changes, 3);
    // Taking the data away is the fourth change. The control must also stop listening to the old
    // object, or the next line would make it five.
    control->setLayoutData(nullptr);
    data->setLeft(8);  // no longer ours
    EXPECT_EQ(changes, 4);
}

}  // namespace
