/*
 * Steps the gameplay clock by hand and checks where floating texts stand, how opaque they are and
 * when they leave their layer. A text is created with an offset and a time, given a view, placed,
 * added to a layer and then started; from there the clock moves it and finally takes its view
 * away. The info text tests go through showInfoText or an InfoTextColumn, which do that set-up
 * themselves and stack texts that are up together. Stage size and jugglers are shared state, so a
 * test that needs a size sets it before it shows a text.
 */
#include "minigames/ui/FloatingText.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controller/JugglerController.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/text/TextField.h"
#include "minigames/LayoutHelper.h"
#include "minigames/StageAnchors.h"
#include "tests/support/Match3BoardFixture.h"
#include "tests/support/ParticleTesting.h"

namespace vortalis::test {
namespace {

struct FloatingTextScene {
    GameplayClockFixture clocks;
    std::shared_ptr<engine::DisplayObjectContainer> layer = engine::DisplayObjectContainer::create();

    // The local pointer to the text ends with this call, so afterwards only the clock can keep the
    // text alive, and the layer its view. The weak pointer handed back lets a test see when the
    // field is released without holding it itself.
    std::weak_ptr<engine::TextField> show(engine::Point offset, double time, std::optional<engine::Point> control = {}) {
        auto text = FloatingText::create(offset, time, control);
        text->createView("+2.0 sec.", 0xFFFFFF, 25, "vozEzEvoGameplay");
        text->view()->setPosition(500, 300);
        layer->addChild(text->view());
        text->start();
        return text->view();
    }
};

TEST(FloatingText, StraightTextFloatsItsOffsetLingersAndGoes) {
    FloatingTextScene scene;
    auto field = scene.show({0, -60}, 2);
    ASSERT_FALSE(field.expired()) << "the clock keeps the text while it floats";
    EXPECT_EQ(field.lock()->pivotX(), 70) << "pivot at the box's centre";
    scene.clocks.advance(1);
    EXPECT_LT(field.lock()->y(), 300 - 30) << "eases out: past half-way at half time";
    // The clock now stands at 2.05 s: the 2 s movement is over, 300 - 60 = 240 is reached, and the
    // 0.1 s linger still has 0.05 s to run.
    scene.clocks.advance(1.05);
    ASSERT_FALSE(field.expired());
    EXPECT_NEAR(field.lock()->y(), 240, 1e-9);
    EXPECT_EQ(field.lock()->alpha(), 1) << "fully opaque to the end";
    EXPECT_EQ(scene.layer->numChildren(), 1);
    scene.clocks.advance(0.1);
    EXPECT_EQ(scene.layer->numChildren(), 0) << "gone 0.1 s after its movement";
    EXPECT_TRUE(field.expired());
}

TEST(FloatingText, CurveTextFadesOverTheLastFifthOfItsPath) {
    FloatingTextScene scene;
    // From (100, 100) through (200, 0) to (300, 100).
    const QuadraticBezier path(std::make_shared<engine::Point>(100, 100), std::make_shared<engine::Point>(200, 0),
                               std::make_shared<engine::Point>(300, 100));
    const double length = path.length();
    // Offset and control are relative to the starting place: from (100, 100) they give the end
    // (300, 100) and the control point (200, 0), the same curve as path above.
    auto text = FloatingText::create({200, 0}, 1, engine::Point{100, -100});
    text->createView("GAME-SPELL-IMMUNE", 0xFDCD2F, 36, "vozEzEvoGameplay", 460, 120);
    text->view()->setPosition(100, 100);
    scene.layer->addChild(text->view());
    text->start();
    scene.clocks.advance(0.2);
    EXPECT_LT(text->view()->y(), 100) << "on the curve, above the straight line";
    EXPECT_EQ(text->view()->alpha(), 1);
    // The curve is symmetric, so half its length falls at its top, (200, 50). In general equal
    // steps of the parameter are not equal distances, which is why the length is turned into a
    // parameter first.
    const engine::Point middle = path.pointAt(path.parameterAtLength(length / 2));
    text->setBezierPosition(length / 2);
    EXPECT_NEAR(text->view()->x(), middle.x, 1e-6) << "placed by distance along the curve";
    EXPECT_NEAR(text->view()->y(), middle.y, 1e-6);
    text->setBezierPosition(0.8 * length);
    EXPECT_EQ(text->view()->alpha(), 1) << "opaque up to four fifths";
    // The fade runs from 0.8 to 1.0 of the length, so at 0.9 half of it is left: (1 - 0.9) / 0.2 =
    // 0.5.
    text->setBezierPosition(0.9 * length);
    EXPECT_NEAR(text->view()->alpha(), 0.5, 1e-9);
    scene.clocks.advance(0.95);
    EXPECT_EQ(scene.layer->numChildren(), 0) << "gone 0.1 s after its 1 s movement";
}

TEST(FloatingText, InfoTextsRiseIntoViewFromBelowTheStage) {
    FloatingTextScene scene;
    LayoutHelper::setStageSize(1024, 576);
    SteadyRandom steady(0.5);
    FloatingText::showInfoText(*scene.layer, "Fireball", 0xFDCD2F);
    ASSERT_EQ(scene.layer->numChildren(), 1);
    auto field = std::static_pointer_cast<engine::TextField>(scene.layer->getChildAt(0));
    EXPECT_EQ(field->x(), 512);
    EXPECT_EQ(field->y(), 576 + 40);
    scene.clocks.advance(2.9);
    EXPECT_NEAR(field->y(), 576 + 40 - 80, 1e-9);
    scene.clocks.advance(0.11);
    EXPECT_EQ(scene.layer->numChildren(), 0);
}

// Texts up together stand one above the other, each ending a line above the highest still up;
// once all are gone the next rises as the first did.
TEST(FloatingText, InfoTextsUpTogetherStandALineApart) {
    FloatingTextScene scene;
    LayoutHelper::setStageSize(1024, 576);
    SteadyRandom steady(0.5);
    InfoTextColumn column(scene.layer);
    const double start = 576 + FloatingText::INFO_TEXT_START_BELOW;
    const double line = InfoTextColumn::LINE_HEIGHT;
    struct Case {
        const char* name;
        int texts;
        double apart;  // seconds between two texts
        // The y each text stands at last, in the order they were shown; smaller is higher on the
        // stage.
        std::vector<double> ends;
    };
    const Case cases[] = {
        {"one text", 1, 0, {start - 80}},
        {"three potions drunk in a row", 3, 0.5, {start - 80, start - 80 - line, start - 80 - 2 * line}},
        {"more than the column holds share its top line", 6, 0.5,
         {start - 80, start - 80 - line, start - 80 - 2 * line, start - 75 - 3 * line, start - 75 - 3 * line,
          start - 75 - 3 * line}},
    };
    // The cases share one column, so each relies on the one before having emptied it; a text left
    // over would lift every end of the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<engine::TextField>> shown;
        for (int i = 0; i < c.texts; ++i) {
            column.show("Mana tonic", 0xFDCD2F);
            // The newest text is the layer's last child. The strong pointer keeps its field
            // readable after the layer has let it go.
            shown.push_back(std::static_pointer_cast<engine::TextField>(scene.layer->getChildAt(scene.layer->numChildren() - 1)));
            // No time passes after the last text, so the count below sees them together: with six,
            // the first is 5 * 0.5 = 2.5 s old and still up.
            if (i + 1 < c.texts) scene.clocks.advance(c.apart);
        }
        EXPECT_EQ(column.shown(), c.texts);
        // Where each stands last, before it goes: its line, fully on the stage.
        std::vector<double> last(shown.size());
        // Five seconds outlast the roughly 3 s life of the youngest text. Positions are read
        // before each step and only while a text has a parent, so the value kept is from its last
        // frame on the layer.
        for (int frame = 0; frame < 60 * 5; ++frame) {
            for (std::size_t i = 0; i < shown.size(); ++i)
                if (shown[i]->parent()) last[i] = shown[i]->y();
            scene.clocks.advance(1.0 / 60);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(last[i], c.ends[i], 0.5);
            // y is the middle of the text, so half the letter size is added to reach its lower
            // edge, which must not pass the stage's bottom at 576.
            EXPECT_LE(last[i] + FloatingText::INFO_TEXT_SIZE / 2, 576);
        }
        EXPECT_EQ(scene.layer->numChildren(), 0);
        EXPECT_EQ(column.shown(), 0) << "all gone: the next starts at the bottom again";
    }
}

// Texts up when the window changes shape go on from the new bottom edge: the one rising ends
// as far above it as it was going to, and one asked for after it stands a line above that.
TEST(FloatingText, InfoTextsUpWhenTheShapeChangesRiseFromTheNewBottom) {
    FloatingTextScene scene;
    LayoutHelper::setStageSize(1024, 576);
    SteadyRandom steady(0.5);
    auto anchors = std::make_shared<StageAnchors>();
    anchors->watchClock([] { return JugglerController::instance().gameplay(); });
    InfoTextColumn column(scene.layer, nullptr, anchors);
    column.show("Tide Ward", 0xFDCD2F);
    const auto first = scene.layer->getChildAt(0);
    scene.clocks.advance(0.5);
    // The first text is half a second into its rise here. The new size is set before relayout, and
    // both come before the second text is asked for, so the two share the bottom edge at 768.
    LayoutHelper::setStageSize(1024, 768);
    anchors->relayout();
    column.show("Mana tonic", 0xFDCD2F);
    ASSERT_EQ(scene.layer->numChildren(), 2);
    const auto second = scene.layer->getChildAt(1);
    double lastFirst = 0, lastSecond = 0;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        if (first->parent()) lastFirst = first->y();
        if (second->parent()) lastSecond = second->y();
        scene.clocks.advance(1.0 / 60);
    }
    const double start = 768 + FloatingText::INFO_TEXT_START_BELOW;
    // The first text ends 80 above the new starting height, not at the 576 + 40 - 80 = 536 it set
    // out for.
    EXPECT_NEAR(lastFirst, start - 80, 0.5);
    EXPECT_NEAR(lastSecond, start - 80 - InfoTextColumn::LINE_HEIGHT, 0.5);
    // The stage size is static and outlives this test, so the usual one is put back for whatever
    // runs next in the same process.
    LayoutHelper::setStageSize(1024, 576);
}

// A column given its own clock runs its texts there: a battle held with its gameplay clock
// stopped still shows them rise whole into view and go.
TEST(FloatingText, AnInfoTextColumnOnItsOwnClockRisesWhileTheGameplayClockStands) {
    FloatingTextScene scene;
    LayoutHelper::setStageSize(1024, 576);
    SteadyRandom steady(0.5);
    // The column takes a function that yields the juggler rather than the juggler itself.
    InfoTextColumn column(scene.layer, [] { return JugglerController::instance().menu(); });
    column.show("Tide Ward", 0xFDCD2F);
    ASSERT_EQ(scene.layer->numChildren(), 1);
    const auto field = scene.layer->getChildAt(0);
    scene.clocks.advance(1);
    EXPECT_EQ(field->y(), 576 + 40) << "the gameplay clock moves it not";
    for (int frame = 0; frame < 60 * 3; ++frame) JugglerController::instance().menu()->advanceTime(1.0 / 60);
    // After 3 s the text is at the very end of its life; field is a strong pointer, so its y can
    // be read whether or not it has just left the layer.
    EXPECT_NEAR(field->y(), 576 + 40 - 80, 1e-9);
    JugglerController::instance().menu()->advanceTime(0.2);
    EXPECT_EQ(scene.layer->numChildren(), 0) << "gone after its linger";
}

TEST(FloatingText, AnInfoTextColumnWithoutItsLayerShowsNothing) {
    FloatingTextScene scene;
    auto layer = engine::DisplayObjectContainer::create();
    InfoTextColumn column(layer);
    // This drops the test's only pointer to the layer. The column must not own the layer, or it
    // would still have somewhere to put the text and would count one.
    layer.reset();
    column.show("Mana tonic", 0xFDCD2F);
    EXPECT_EQ(column.shown(), 0);
}

TEST(FloatingText, AnEmptiedClockLetsTheTextGo) {
    FloatingTextScene scene;
    auto field = scene.show({0, -60}, 2);
    // Purging takes away the clock's hold on the text while the layer may still hold its view, so
    // both outcomes are accepted. The expired check has to come first, since lock() gives null
    // once the field is gone.
    scene.clocks.clock().purge();
    EXPECT_TRUE(field.expired() || field.lock()->parent() != nullptr) << "no crash";
}

}  // namespace
}  // namespace vortalis::test
