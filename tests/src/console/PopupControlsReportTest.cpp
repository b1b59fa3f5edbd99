// The report of a popup's controls that the window tests click by: its points land on the
// controls it names, it waits for the popup to stand still, and every popup of the game data
// keeps its controls on the screen in a wide and in a squarer window.
#include "console/PopupControlsReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/UiClock.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "support/DescriptionTesting.h"
#include "support/LogCapture.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/BasePopup.h"
#include "view/popup/InternetConnectionPopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

using namespace vortalis;

namespace {

class PopupControlsReportFixture : public test::GameDataPopupFixture {
protected:
    // A window of that size: the stage keeps its logical width of 1024.
    void useWindow(double width, double height) {
        stage->resize(width, height);
        LayoutHelper::setStageSize(stage->stageWidth(), stage->stageHeight());
    }
    // The stage point of a field "name:x,y" of the line, or false for "none".
    bool pointOf(const std::string& line, const std::string& name, engine::Point& point) const {
        const auto at = line.find(" " + name + ":");
        if (at == std::string::npos) return false;
        double x = 0, y = 0;
        if (std::sscanf(line.c_str() + at + name.size() + 2, "%lf,%lf", &x, &y) != 2) return false;
        point = stage->viewportToStage(x, y);
        return true;
    }
    bool lands(const engine::Point& point, const engine::DisplayObject& on) const {
        for (engine::DisplayObject* at = stage->hitTest(point); at; at = at->parent())
            if (at == &on) return true;
        return false;
    }
};

}  // namespace

TEST_F(PopupControlsReportFixture, ItsPointsLandOnTheControlsItNamesInWindowPixels) {
    useWindow(1280, 720);
    auto description = test::describe(R"({"typeId": "popup-question", "behavior_list": {"Popup": {"popupType": "base",
        "header": "END-GAME-CONCEDE-CONFIRM-HEADER", "okBtnText": "BUTTON-OK", "cancelBtnText": "BUTTON-CANCEL",
        "footerCancel": true, "useHeaderX": true}}})");
    auto popup = PopupFactory::createPopupByDescription(description);
    ASSERT_TRUE(popup);
    PopUpManager::addPopUp(popup);
    step(0.5);
    const std::string line = PopupControlsReport::describe(*popup);
    EXPECT_TRUE(line.starts_with("Popup controls: popup-question back:0 easy:0 ")) << line;
    // Escape presses its cross; Enter nothing, as it asks a question.
    EXPECT_TRUE(line.ends_with(" inside:1 escape:cancel enter:none")) << line;

    const auto& cancels = popup->cancelButtons();
    const auto labelled = std::find_if(cancels.begin(), cancels.end(), [](const auto& b) { return !b->label().empty(); });
    const auto cross = std::find_if(cancels.begin(), cancels.end(), [](const auto& b) { return b->label().empty(); });
    ASSERT_NE(labelled, cancels.end());
    ASSERT_NE(cross, cancels.end());
    struct Case {
        const char* field;
        const engine::DisplayObject* control;
    };
    for (const Case& c : {Case{"ok", popup->okButtons().front().get()}, Case{"cancel", labelled->get()},
                          Case{"cross", cross->get()}}) {
        SCOPED_TRACE(c.field);
        engine::Point point;
        ASSERT_TRUE(pointOf(line, c.field, point)) << line;
        EXPECT_TRUE(lands(point, *c.control)) << line;
    }
    // The point outside lands on the popup and on none of its buttons.
    engine::Point outside;
    ASSERT_TRUE(pointOf(line, "outside", outside)) << line;
    EXPECT_TRUE(lands(outside, *popup));
    for (const auto& button : popup->buttons()) EXPECT_FALSE(lands(outside, *button));
    for (const auto& button : cancels) EXPECT_FALSE(lands(outside, *button));
    popup->closePopup();
}

TEST_F(PopupControlsReportFixture, ItWaitsUntilThePopupStandsStill) {
    useWindow(1280, 720);
    auto popup = PopupFactory::createPopupByTypeId("popup-opponentLeft");
    ASSERT_TRUE(popup);
    PopUpManager::addPopUp(popup);
    step(0.1);
    popup->setY(200);
    engine::UiClock::juggler()->tween(popup, 1.0, {{"y", 0}});
    test::LogCapture log;
    PopupControlsReport::logWhenStill(popup);
    const auto reports = [&] {
        return std::count_if(log.output().begin(), log.output().end(),
                             [](const std::string& line) { return line.find("Popup controls: ") != std::string::npos; });
    };
    step(0.8);
    EXPECT_EQ(reports(), 0) << "still moving";
    step(2.0);
    ASSERT_EQ(reports(), 1);
    const auto line = *std::find_if(log.output().begin(), log.output().end(), [](const std::string& l) {
        return l.find("Popup controls: ") != std::string::npos;
    });
    engine::Point ok;
    ASSERT_TRUE(pointOf(line, "ok", ok)) << line;
    EXPECT_TRUE(lands(ok, *popup->okButtons().front())) << "where the button came to rest: " << line;

    // A popup closed before it stands still gets no line.
    auto closed = PopupFactory::createPopupByTypeId("popup-opponentLeft");
    PopUpManager::addPopUp(closed);
    step(0.1);
    PopupControlsReport::logWhenStill(closed);
    popup->closePopup();
    closed->closePopup();
    step(2.0);
    EXPECT_EQ(reports(), 1);
}

TEST_F(PopupControlsReportFixture, EveryPopupOfTheGameDataKeepsItsControlsOnTheScreen) {
    InternetConnectionPopup::setNetworkTypeSource([] { return std::string("none"); });
    store->store->addResourceItemByDesc(store->store->getResourceDescriptionByTypeId("knight"));
    struct Window {
        const char* name;
        double width, height;
    };
    for (const Window& window : {Window{"16:9", 1280, 720}, Window{"4:3", 1024, 768}}) {
        SCOPED_TRACE(window.name);
        useWindow(window.width, window.height);
        for (const auto& description : store->store->getAllDescriptions()) {
            if (!description->typeId().starts_with("popup-") || !description->popupBehavior()) continue;
            SCOPED_TRACE(description->typeId());
            auto popup = PopupFactory::createPopupByTypeId(description->typeId(), engine::Value::object());
            ASSERT_TRUE(popup);
            PopUpManager::addPopUp(popup);
            step(3.5);  // past every entry animation
            const std::string line = PopupControlsReport::describe(*popup);
            EXPECT_NE(line.find(" inside:1 "), std::string::npos) << line;
            // The network popup's only button waits for the network; it closes by itself.
            if (description->typeId() != "popup-internetConnection") {
                EXPECT_TRUE(line.find(" ok:none cancel:none cross:none") == std::string::npos)
                    << "nothing to close it by: " << line;
            }
            popup->closePopup();
            step(0.6);
        }
    }
    InternetConnectionPopup::setNetworkTypeSource({});
}
