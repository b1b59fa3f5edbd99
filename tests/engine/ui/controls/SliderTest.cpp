/*
 * Checks how a slider turns numbers and touches into a value, and which events it sends on the
 * way. The step table works on a bare slider without a stage; the other tests touch one laid out
 * by SetUp. Their listeners append to one list, so a single comparison covers both the kind and
 * the order of the events.
 */
#include "engine/ui/controls/Slider.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/UiSceneFixture.h"

using namespace engine;

namespace {

// A 220 x 20 slider at (100, 100) from 0 to 100 with a 20 x 20 thumb, so the thumb travels
// 200 units: two units per point of value. Writes its events, "change=<value>" for changes.
class SliderScene : public vortalis::test::UiSceneFixture {
protected:
    // The thumb gets a fixed size because the touch arithmetic in the tests depends on it: a touch
    // at offset t along the slider means the value (t - 10) / 2.
    void SetUp() override {
        UiSceneFixture::SetUp();
        slider = Slider::create();
        slider->setMaximum(100);
        slider->setThumbFactory([] {
            auto thumb = Button::create();
            thumb->setSize(20, 20);
            return thumb;
        });
        slider->setPosition(100, 100);
        slider->setSize(220, 20);
        for (auto type : {Slider::EVENT_BEGIN_INTERACTION, Slider::EVENT_END_INTERACTION}) {
            slider->addEventListener(type, [this](Event& e) { heard.push_back(e.type()); });
        }
        slider->addEventListener(Event::CHANGE,
                                 [this] { heard.push_back("change=" + std::to_string(int(slider->value()))); });
        stage->addChild(slider);
        frame();
    }
    std::shared_ptr<Slider> slider;
    std::vector<std::string> heard;
};

struct StepCase {
    const char* name;
    double step;
    double set;
    double expected;
};
// The range is 0 to 100. For example, 35 with step 10 is 3.5 steps, which rounds to 4 and gives
// 40; 0.3 with step 0.25 is 1.2 steps, which rounds to 1 and gives 0.25.
const StepCase kStepCases[] = {
    {"down to the nearer step", 10, 33, 30},
    {"a half step rounds up", 10, 35, 40},
    {"below the minimum", 10, -5, 0},
    {"above the maximum", 10, 120, 100},
    {"no step keeps the value", 0, 33.3, 33.3},
    {"steps count from the minimum", 0.25, 0.3, 0.25},
};

}  // namespace

TEST(Slider, ValuesSnapToStepsWithinTheRange) {
    for (const auto& c : kStepCases) {
        SCOPED_TRACE(c.name);
        auto slider = Slider::create();
        slider->setMaximum(100);
        slider->setStep(c.step);
        slider->setValue(c.set);
        EXPECT_DOUBLE_EQ(slider->value(), c.expected);
    }
}

TEST_F(SliderScene, DraggingTheThumbChangesTheValueLive) {
    press(110, 110);  // on the thumb at 0
    // The thumb was gripped at its centre, so moving 40 units gives 40 / 2 = 20, and 100 units
    // gives 50.
    move(150, 110);
    move(210, 110);
    release(210, 110);
    EXPECT_EQ(heard, (std::vector<std::string>{"beginInteraction", "change=20", "change=50", "endInteraction"}));
    EXPECT_EQ(slider->thumb()->x(), 100);
}

TEST_F(SliderScene, WithoutLiveDraggingChangeComesOnRelease) {
    slider->setLiveDragging(false);
    press(110, 110);
    move(150, 110);
    move(210, 110);
    release(210, 110);
    EXPECT_EQ(heard, (std::vector<std::string>{"beginInteraction", "change=50", "endInteraction"}));
}

TEST_F(SliderScene, ATrackTouchJumpsToTheTouchedValue) {
    press(100 + 160, 110);  // thumb centred on the touch: its corner at 150
    release(100 + 160, 110);
    EXPECT_EQ(slider->value(), 75);
    slider->setValue(10);  // by code: change at once
    EXPECT_EQ(heard,
              (std::vector<std::string>{"beginInteraction", "change=75", "endInteraction", "change=10"}));
}

TEST_F(SliderScene, PageModeStepsTowardTheTouchWhileHeld) {
    slider->setStep(5);
    slider->setPage(20);
    slider->setTrackInteractionMode(TrackInteractionMode::ByPage);
    // The touch is queued by hand so that the frame delivering it lasts only 0.001 and the first
    // page step can be seen alone. Two longer frames then add two pages, 20 to 60.
    touches->enqueue(1, TouchPhase::Began, 100 + 150, 110);  // the value there is 70
    frame(0.001);
    EXPECT_EQ(slider->value(), 20);
    frame(0.05);
    frame(0.05);
    EXPECT_EQ(slider->value(), 60);
    // A full page would reach 80, so the last step is cut to the touched value, (150 - 10) / 2 =
    // 70.
    frame(0.05);
    frame(0.05);
    EXPECT_EQ(slider->value(), 70);  // never past the touch
    release(100 + 150, 110);
    const double held = slider->value();
    frame(0.05);
    EXPECT_EQ(slider->value(), held);

    // Without a thumb, page mode falls back to jumping.
    slider->setShowThumb(false);
    // A page step down from 70 would give 50. The jump gives (30 - 10) / 2 = 10, the same mapping
    // as with the thumb shown.
    tap(100 + 30, 110);
    EXPECT_EQ(slider->value(), 10);
}

TEST_F(SliderScene, ADisabledSliderIgnoresTouches) {
    slider->setEnabled(false);
    tap(200, 110);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(SliderScene, SplitTracksMeetAtTheThumbCentre) {
    slider->setTrackLayoutMode(TrackLayoutMode::Split);
    slider->setValue(50);
    frame();
    ASSERT_NE(slider->maximumTrack(), nullptr);
    // At 50 the thumb's corner is at 100 and its centre at 110, which halves the 220 units.
    EXPECT_EQ(slider->minimumTrack()->width(), 110);
    EXPECT_EQ(slider->maximumTrack()->x(), 110);
    EXPECT_EQ(slider->maximumTrack()->width(), 110);
}
