// The battle result popup's timeline on a stepped menu clock, frame by frame (1/15 s): the
// banner, the bars and their counters, the rank counter and the OK button, and the wait for a
// ranking figure that has not arrived.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "support/DescriptionTesting.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/BattleResultPopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

using namespace vortalis;

namespace {

// Frame numbers times F give seconds. This is the popup's own frame and is separate from the
// fixture's FRAME, which is the size of one clock step in until().
constexpr double F = BattleResultPopup::FRAME;

// Opens the popup through the factory and moves time forward by absolute seconds since the show.
// The tests then read bars, counters and buttons by name from the popup itself.
class BattleResult : public test::PopupSceneFixture {
protected:
    // The aura level lookup is static on the popup class, so a lambda installed by one test would
    // still answer in the next. It is emptied before the base fixture tears down.
    void TearDown() override {
        BattleResultPopup::setAuraLevels({});
        test::PopupSceneFixture::TearDown();
    }
    // Builds the popup from a description and the given JSON record, puts it on the default layer
    // and sets the timeline's zero. The cast yields null if the factory made another type, which
    // the expectation reports.
    std::shared_ptr<BattleResultPopup> open(std::string_view data) {
        auto description = test::describe(
            R"({"typeId": "popup-levelComplete", "behavior_list": {"Popup": {"popupType": "levelComplete"}}})");
        auto popup = std::dynamic_pointer_cast<BattleResultPopup>(
            PopupFactory::createPopupByDescription(description, test::json(data)));
        EXPECT_TRUE(popup);
        PopUpManager::addPopUp(popup, "defaultPopupLayer", false);
        // A test may open several popups in turn, and until() counts from here, so each one needs
        // its own zero.
        elapsed = 0;
        return popup;
    }
    // Steps the clocks on to `seconds` after the show.
    void until(double seconds) {
        while (elapsed + FRAME / 2 < seconds) {
            step(FRAME);
            elapsed += FRAME;
        }
    }
    std::string counter(const BattleResultPopup& popup, std::string_view name) { return popup.text(name)->text(); }
    double elapsed = 0;
};

// The worked timeline: hero 0.30 to 0.50 (+120), account 0.60 to 0.70 (+85), aura 0 to 0.04 (+1),
// rank +12.
constexpr const char* kWorked = R"({"result": true, "rankChange": 12, "aura": "aura-fury",
    "heroXp": {"change": 120, "prev": 0.3, "current": 0.5},
    "playerXp": {"change": 85, "prev": 0.6, "current": 0.7},
    "auraXp": {"change": 1, "prev": 0, "current": 0.04}})";

}  // namespace

// The bars run one after another, each for 20 frames per full width: hero 0.2 takes 4 frames,
// account 0.1 takes 2, aura 0.04 takes 0.8. Those 6.8 frames after a start at frame 28 end at
// frame 34.8, which is 2.32 s.
TEST_F(BattleResult, TheWorkedTimelineFrameByFrame) {
    // Only the worked record's aura has a level here; 2 selects the silver colour and the a2 node
    // checked further down.
    BattleResultPopup::setAuraLevels([](const std::string& aura) -> std::optional<int> {
        return aura == "aura-fury" ? std::optional<int>(2) : std::nullopt;
    });
    auto popup = open(kWorked);
    EXPECT_NEAR(popup->barsEnd() * F, 2.32, 0.005);
    auto header = popup->banner()->getChildAt(0);
    EXPECT_EQ(popup->banner()->name(), "won");
    EXPECT_FALSE(header->visible()) << "laid out hidden";
    EXPECT_FALSE(popup->okButton()->visible());

    // Half a frame past the mark, so that the check does not hang on which side of frame 5 the
    // last clock step falls.
    until(5 * F + F / 2);
    EXPECT_TRUE(header->visible()) << "the header comes in at frame 5";
    until(1.0);
    EXPECT_TRUE(popup->banner()->getChildAt(3)->visible()) << "the stick at 1.0 s";
    EXPECT_FALSE(popup->banner()->getChildAt(1)->visible()) << "the body not before 1.27 s";
    until(1.30);
    EXPECT_TRUE(popup->banner()->getChildAt(1)->visible());

    until(1.87);
    EXPECT_EQ(counter(*popup, "heroXpChange"), "+0") << "the hero counter starts with its bar";
    EXPECT_NEAR(popup->fill("hero")->scaleX(), 0.3, 0.02);
    // The hero bar runs from 1.87 to 2.13 s, so 2.0 s is its middle and 60 of the 120 points are
    // counted. The account counter is still empty because its bar waits for the hero's to end.
    until(2.0);
    EXPECT_EQ(counter(*popup, "heroXpChange"), "+60") << "half way";
    EXPECT_EQ(counter(*popup, "playerXpChange"), "");
    until(2.14);
    EXPECT_EQ(counter(*popup, "heroXpChange"), "+120");
    EXPECT_NEAR(popup->fill("hero")->scaleX(), 0.5, 0.01);
    // The account bar fills frames 32 to 34, which is 2.13 to 2.27 s.
    until(2.27);
    EXPECT_EQ(counter(*popup, "playerXpChange"), "+85");
    EXPECT_NEAR(popup->fill("account")->scaleX(), 0.7, 0.01);
    until(2.33);
    EXPECT_EQ(counter(*popup, "auraXpChange"), "+1");
    EXPECT_EQ(popup->text("auraXpChange")->format().color, 0x888888u) << "the silver of level 2";
    EXPECT_TRUE(popup->node("a2")->visible());
    EXPECT_FALSE(popup->node("a1")->visible());

    EXPECT_FALSE(popup->okButton()->visible());
    // The rank counter takes 4 frames from the end of the bars, and the button takes another 4 to
    // reach full size and opacity: 2.32 to 2.59 s, then 2.59 to 2.86 s.
    until(2.60);
    EXPECT_EQ(counter(*popup, "rankChange"), "+12") << "the rank counts up from 2.32 to 2.59 s";
    EXPECT_TRUE(popup->okButton()->visible()) << "the OK button grows in from 2.59 s";
    until(2.86);
    EXPECT_NEAR(popup->okButton()->scaleX(), 1, 0.01);
    EXPECT_NEAR(popup->okButton()->alpha(), 1, 0.01);

    // Only the OK button closes it.
    auto exit = std::make_shared<engine::Value>();
    popup->addEventListener(BasePopup::CLOSE, [exit](engine::Event& event) { *exit = event.data(); });
    // A tap away from the button and the back event both have to leave the popup on its layer
    // before the real press is tried.
    tap(100, 100);
    CustomEventDispatcher::instance().dispatchEventWith(BasePopup::GO_BACK);
    EXPECT_TRUE(PopUpManager::isPopUp(popup.get()));
    tapOn(*popup->okButton());
    until(3.5);
    EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "ok");
}

// A bar that levels up runs in two parts: 0.8 to 1 in 4 frames, then, after a pause of 0.1 s, from
// 0.01 on by the new level's 0.1 in 2 frames. The record holds no player or aura entry, which also
// covers the rows without data.
TEST_F(BattleResult, ALevelUpRunsTheBarToFullPausesAndStartsAgain) {
    auto popup = open(R"({"result": false, "rankChange": -15,
        "heroXp": {"change": 150, "prev": 0.8, "current": 0.1, "levelUp": true}})");
    EXPECT_EQ(popup->banner()->name(), "defeat");
    const double start = BattleResultPopup::BARS_START * F;
    until(start + 4 * F);
    EXPECT_NEAR(popup->fill("hero")->scaleX(), 1, 0.02) << "full after 4 frames";
    until(start + 4 * F + 0.1 + F / 2);
    EXPECT_LT(popup->fill("hero")->scaleX(), 0.1) << "dropped to 0.01 after the pause";
    // The second part adds 0.1 to the 0.01 it starts from, hence 0.11 and not the record's 0.1.
    // Two frames are added so that the bar has come to rest.
    until(start + 6 * F + 0.1 + 2 * F);
    EXPECT_NEAR(popup->fill("hero")->scaleX(), 0.11, 0.01);
    EXPECT_EQ(counter(*popup, "heroXpChange"), "+150") << "counted over the 6 frames";
    // barsEnd counts 4 + 2 frames and leaves the 0.1 s pause out, so the rank counter is timed
    // from the frames alone.
    EXPECT_NEAR(popup->barsEnd() - BattleResultPopup::BARS_START, 6, 1e-9);
    EXPECT_EQ(counter(*popup, "playerXpChange"), "") << "a missing record is no change";
    EXPECT_NEAR(popup->fill("account")->scaleX(), 0, 1e-9);
    EXPECT_FALSE(popup->node("auraXpProgress")->visible()) << "an aura outside every chain has no row";
    // Four frames for the rank to count down after the 6 of the bars, and half a frame to be past
    // the end.
    until(start + 6 * F + 4 * F + F / 2);
    EXPECT_EQ(counter(*popup, "rankChange"), "-15");
}

// A rank change of 0 hides both the figure and its caption, but the 4 frames the count would have
// taken still pass before the button appears. It is checked one frame before that moment and one
// frame after it.
TEST_F(BattleResult, WithoutARankFigureTheOkButtonComesFourFramesAfterTheBars) {
    auto popup = open(R"({"result": true, "rankChange": 0, "heroXp": {"change": 10, "prev": 0.2, "current": 0.4}})");
    EXPECT_FALSE(popup->node("rankChange")->visible());
    EXPECT_FALSE(popup->node("rankInfo")->visible());
    const double end = popup->barsEnd() * F;
    until(end + 3 * F);
    EXPECT_FALSE(popup->okButton()->visible());
    until(end + 4 * F + F);
    EXPECT_TRUE(popup->okButton()->visible());
}

// With "sync" in place of a number the popup waits for RANKING_CHANGE. The counter starts at the
// later of two moments: the figure's arrival, or 0.5 s after the bars have ended.
TEST_F(BattleResult, ASyncedRankWaitsForItsFigure) {
    struct Case {
        const char* name;
        double arrives;  // seconds after the show
        double shows;    // when the rank counter starts
    };
    // The hero bar moves by 0.2, which is 4 frames, and the record has no other bar to run.
    const double barsEnd = (BattleResultPopup::BARS_START + 4) * F;
    for (const Case c :
         {Case{"while the bars run", 2.0, barsEnd + 0.5}, Case{"3 s later", barsEnd + 3.5, barsEnd + 3.5}}) {
        SCOPED_TRACE(c.name);
        auto popup =
            open(R"({"result": true, "rankChange": "sync", "heroXp": {"change": 10, "prev": 0.2, "current": 0.4}})");
        // Unlike the timeline with a known rank, the button is visible from the start and merely
        // transparent, so the player can leave without waiting for the figure.
        EXPECT_TRUE(popup->okButton()->visible()) << "in place and pressable";
        EXPECT_DOUBLE_EQ(popup->okButton()->alpha(), 0);
        until(c.arrives);
        EXPECT_EQ(counter(*popup, "rankChange"), "");
        CustomEventDispatcher::instance().dispatchEventWith(BattleResultPopup::RANKING_CHANGE, false, 7);
        EXPECT_EQ(popup->data().get("rankChange").toInt32(), 7) << "kept in the record";
        // Holds for the early figure alone. The late one starts its counter on arrival, so there
        // is no waiting time to look into.
        if (c.shows > c.arrives) {
            until(c.shows - F);
            EXPECT_EQ(counter(*popup, "rankChange"), "") << "not before the bars have ended and 0.5 s passed";
        }
        // The count takes 4 frames and the button's fade 4 more; each check allows one frame on
        // top.
        until(c.shows + 5 * F);
        EXPECT_EQ(counter(*popup, "rankChange"), "+7");
        until(c.shows + 9 * F);
        EXPECT_NEAR(popup->okButton()->alpha(), 1, 0.01);
        popup->closePopup();
        // The dispatcher is shared and outlives the popup, so closing has to take the listener off
        // it.
        EXPECT_FALSE(CustomEventDispatcher::instance().hasEventListener(BattleResultPopup::RANKING_CHANGE));
    }
}

// A hero the player does not hold gains nothing: the experience manager's record for it has a
// fill that is no number. Its row goes and the account row takes its place; its bar counts on.
TEST_F(BattleResult, AHeroThePlayerDoesNotHoldHasNoRow) {
    auto data = test::json(kWorked);
    data.set("heroXp", test::json(R"({"change": 0, "levelUp": false})"));
    // JSON has no way to write NaN, so the two fills are set on the parsed record. This works
    // because get() hands back the same object that data holds.
    data.get("heroXp").set("prev", std::nan(""));
    data.get("heroXp").set("current", std::nan(""));
    auto popup = std::dynamic_pointer_cast<BattleResultPopup>(
        PopupFactory::createPopupByDescription(test::describe(R"({"typeId": "popup-levelComplete",
            "behavior_list": {"Popup": {"popupType": "levelComplete"}}})"), data));
    ASSERT_TRUE(popup);
    // Shown without open(), so the timeline counts from the fixture's initial elapsed of 0.
    PopUpManager::addPopUp(popup, "defaultPopupLayer", false);
    until(3.0);
    ASSERT_FALSE(draw("battleResult-unheldHero").isEmpty());
    for (auto name : {"heroFrame", "heroXpInfo", "heroXpChange", "heroXpProgress"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(popup->node(name)->visible());
    }
    // No fill is built for the hero at all, whereas the frame, texts and progress node exist and
    // are hidden.
    EXPECT_FALSE(popup->fill("hero"));
    EXPECT_EQ(popup->node("accountFrame")->y(), 0) << "where the hero's row stood";
    // The account's fill has to move up along with its progress node, or the bar would be drawn
    // beside its own frame.
    EXPECT_EQ(popup->node("playerXpProgress")->getBounds(nullptr).y, popup->fill("account")->getBounds(nullptr).y);
    EXPECT_EQ(counter(*popup, "playerXpChange"), "+85");
    EXPECT_NEAR(popup->fill("account")->scaleX(), 0.7, 0.01);
}

// Checks pixels and bounds on the 1024 by 576 stage: the word must really be painted inside its
// bounds, the hero's counter must end within the width, and the button must reach into the lowest
// 40 units.
TEST_F(BattleResult, TheResultDraws) {
    BattleResultPopup::setAuraLevels([](const std::string&) { return std::optional<int>(3); });
    auto popup = open(kWorked);
    until(3.0);
    const auto picture = draw("battleResult");
    ASSERT_FALSE(picture.isEmpty());
    const auto word = popup->banner()->getChildByName("resultText")->getBounds(nullptr);
    EXPECT_GT(word.y, 0);
    EXPECT_GT(
        test::countNear(picture, static_cast<int>(word.x), static_cast<int>(word.y), static_cast<int>(word.right()),
                        static_cast<int>(word.bottom()), {255, 233, 160, 255}, 60),
        100)
        << "the banner's word";
    const auto hero = popup->text("heroXpChange")->getBounds(nullptr);
    EXPECT_LT(hero.right(), 1024);
    EXPECT_GT(popup->okButton()->getBounds(nullptr).bottom(), 576 - 40);
}

TEST_F(BattleResult, AWindowThatChangesShapeGetsTheOkButtonAtTheLayoutsPlace) {
    // The button grows about its centre outside the layout: resized before it comes and after,
    // it stands at the bottom right corner of the new shape, the dim over all of it.
    for (const double resizeAt : {1.0, 3.0}) {
        SCOPED_TRACE(resizeAt);
        // The round before left the stage at 768 high, so each round sets the starting shape
        // again.
        stage->resize(1024, 576);
        LayoutHelper::setStageSize(1024, 576);
        auto popup = open(kWorked);
        until(resizeAt);
        // As the window does it: the stage first, then the game's own announcement.
        stage->resize(1024, 768);
        LayoutHelper::setStageSize(1024, 768);
        CustomEventDispatcher::instance().dispatchEventWith(engine::Event::RESIZE);
        until(4.0);
        const auto ok = popup->okButton()->getBounds(nullptr);
        // The layout keeps the button 13 from the right and 14 from the bottom, so its corner
        // belongs at 1011, 754 in the new shape.
        EXPECT_NEAR(ok.right(), 1024 - 13, 1);
        EXPECT_NEAR(ok.bottom(), 768 - 14, 1);
        EXPECT_NEAR(popup->node("background")->getBounds(nullptr).bottom(), 768, 1);
        popup->closePopup();
        step(1);
    }
    // The layout size is static and would carry the taller shape into later tests.
    LayoutHelper::setStageSize(1024, 576);
}
