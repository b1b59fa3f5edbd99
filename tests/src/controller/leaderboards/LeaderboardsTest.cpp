// The leaderboards: each tab asks for its standings and shows the reply's rows numbered from
// the right place, with the player's own row always present and highlighted (ids compared by
// value), renderers reused without leftovers, the screen's reach and leaving, and the screen
// drawn.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/GoBackCommand.h"
#include "config/ControllerConfig.h"
#include "config/SceneConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/hud/MainHudController.h"
#include "controller/leaderboards/LeaderboardsSceneController.h"
#include "controller/play/MenuScreens.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/TabBar.h"
#include "engine/ui/controls/ToggleButton.h"
#include "manager/RankingManager.h"
#include "server/RemoteUserData.h"
#include "support/MenuScreenFixture.h"
#include "support/PixelTesting.h"
#include "view/leaderboards/LeaderboardItem.h"

using namespace vortalis;

namespace {

// Two tiers are enough to tell ranks apart: from 0 points a player is bronze and from 200 silver,
// so the player's own 230 reads as silver and a row without points as bronze.
constexpr const char* TIERS = R"([
  {"minbattlepoints": 0, "tiernameid": "tier-bronze1-name", "badgeid": "rankIcon_Tier1_Base", "iconid": "rankIcon_Tier1_Gem", "level": 1, "tiertype": "bronze"},
  {"minbattlepoints": 200, "tiernameid": "tier-silver2-name", "badgeid": "rankIcon_Tier2_Base", "iconid": "rankIcon_Tier2_Gem", "level": 2, "tiertype": "silver"}
])";

class Leaderboards : public test::MenuScreenFixture {
protected:
    void SetUp() override {
        test::MenuScreenFixture::SetUp();
        // The player's id is held as text here, while the replies below bring it as the number 42,
        // as "42" and as "042"; all three must be found to be the player's.
        RemoteUserData::userId = std::string("42");
        RankingManager::init(test::json(R"({"type": 2, "rating": 230, "tier": "tier-silver2-name"})"), engine::Value(),
                             test::json(TIERS));
        // Requests are recorded and left unanswered. Entry i of sent and entry i of replies belong
        // to the same request, so a test chooses when each answer arrives, and in which order, by
        // calling the stored function.
        LeaderboardsSceneController::setRequest([this](int tab, std::function<void(const engine::Value&)> onReply) {
            sent.push_back(tab);
            replies.push_back(std::move(onReply));
        });
    }
    void TearDown() override {
        // The request function holds a pointer to this fixture, so it is taken out before the
        // fixture goes.
        LeaderboardsSceneController::setRequest(nullptr);
        RankingManager::clean();
        test::MenuScreenFixture::TearDown();
    }
    // Opening already sends the first request, so sent and replies have one entry each when this
    // returns.
    std::shared_ptr<LeaderboardsSceneController> open() {
        auto controller = std::make_shared<LeaderboardsSceneController>();
        controller->init();
        controller->setSceneAsset(nullptr);
        root->addViewToLayer("mainMenuLayer", controller->currentView());
        step(0.1);
        return controller;
    }
    // "position name uid raiting" per shown row, joined by "|".
    static std::string shown(const LeaderboardsSceneController& controller) {
        // A value the row lacks is written as toText gives it, so a row without a rating ends in
        // "undefined".
        std::string text;
        for (const auto& row : controller.shownRows()) {
            if (!text.empty()) text += "|";
            text += row.get("position").toText() + " " + row.get("name").toText() + " " + row.get("uid").toText() + " " +
                    row.get("raiting").toText();
        }
        return text;
    }

    std::vector<int> sent;
    std::vector<std::function<void(const engine::Value&)>> replies;
};

// A reply to one tab and the rows it must leave on screen, written in the form that shown() gives.
struct ReplyCase {
    const char* name;
    int tab;
    const char* reply;
    const char* rows;
};
// Index 41 on the near tab numbers its three rows 41, 42 and 43, while the friends tab counts from
// 1 whatever the index says. When no row is the player's, one is added at the end with "-" for its
// place; id "420" must not pass for 42. A reply without usable rows therefore still shows one row.
const ReplyCase kReplies[] = {
    {"near: numbered from the first row's index, own id as a number", 0,
     R"({"rankings": [{"id": 7, "username": "Bo", "ti_rating": 300, "index": 41}, {"id": 42, "username": "Ann", "ti_rating": 230},
         {"id": 9, "username": "Cy", "ti_rating": 0}]})",
     "41 Bo 7 300|42 Ann 42 230|43 Cy 9 0"},
    {"near without an index starts at 1", 0, R"({"rankings": [{"id": "42", "username": "Ann", "ti_rating": 230}]})", "1 Ann 42 230"},
    {"friends ignore an index; own row missing is appended", 1,
     R"({"rankings": [{"id": "7", "username": "Bo", "ti_rating": 300, "index": 41}, {"id": "420", "username": "Di"}]})",
     "1 Bo 7 300|2 Di 420 undefined|- Ann 42 230"},
    {"top 100 rows nest in the first list of the first list", 2,
     R"({"rankings": [[[{"id": 1, "username": "Top", "ti_rating": 900}, {"id": "042", "username": "Ann", "ti_rating": 230}]]]})",
     "1 Top 1 900|2 Ann 042 230"},
    {"an empty reply shows the own row alone", 0, R"({"rankings": []})", "- Ann 42 230"},
    {"no rankings at all", 1, R"({"result": 0})", "- Ann 42 230"},
    {"a top reply without the nested list", 2, R"({"rankings": [{"id": 1}]})", "- Ann 42 230"},
    {"rows that are no objects are left out", 1, R"({"rankings": [3, {"id": 5, "username": "Ed", "ti_rating": 10}]})",
     "1 Ed 5 10|- Ann 42 230"},
};

TEST_F(Leaderboards, EachReplyShowsItsRowsNumberedWithTheOwnRowAlwaysThere) {
    // One controller takes all the replies in turn, so the list's renderers go from one reply to
    // the next and a highlight left behind would be seen.
    auto controller = open();
    EXPECT_EQ(sent, std::vector<int>{0}) << "the near players are asked for at once";
    EXPECT_EQ(controller->view()->list()->dataProvider()->length(), 0u) << "empty until the first reply";
    for (const auto& c : kReplies) {
        SCOPED_TRACE(c.name);
        // The reply is handed over directly with its tab, without a tap on the tab bar or a
        // request.
        controller->onRankings(c.tab, test::json(c.reply));
        EXPECT_EQ(shown(*controller), c.rows);
        const auto& list = *controller->view()->list();
        ASSERT_EQ(list.dataProvider()->length(), controller->shownRows().size());
        // The list needs a frame to bring its renderers in line with the new rows before they are
        // read.
        step(0.05);
        // Exactly one renderer is the player's own, whatever it showed before.
        int own = 0;
        for (std::size_t i = 0; i < list.dataProvider()->length(); ++i) {
            auto* row = dynamic_cast<LeaderboardItem*>(list.rendererAt(static_cast<int>(i)));
            ASSERT_NE(row, nullptr);
            // The expected own row is told by its name, because its id is written differently from
            // case to case.
            const bool mine = list.dataProvider()->getItemAt(i).get("name").toText() == "Ann";
            EXPECT_EQ(row->isOwnRow(), mine) << i;
            // Adds 1 for an own row and 0 for another, so the total catches a highlight that is
            // doubled as well as one that is missing.
            own += row->isOwnRow();
            EXPECT_DOUBLE_EQ(row->plateAlpha(), mine ? 0.3 : 0.15);
            EXPECT_EQ(row->position()->format().color, mine ? LeaderboardItem::WHITE : LeaderboardItem::GOLD);
            EXPECT_EQ(row->points()->format().color, mine ? LeaderboardItem::WHITE : LeaderboardItem::GOLD);
            EXPECT_EQ(row->name()->format().color, LeaderboardItem::WHITE);
        }
        EXPECT_EQ(own, 1);
    }
    controller->clean();
}

TEST_F(Leaderboards, RowTextsShowPlacePointsAndTheRankOfThePoints) {
    auto controller = open();
    // Neither row is the player's, so the list holds three: places 7 and 8 from the reply and the
    // player's own added at index 2. The second row has no rating on purpose.
    controller->onRankings(0, test::json(R"({"rankings": [{"id": 7, "username": "Bo", "ti_rating": 250, "index": 7},
                                                        {"id": 8, "username": "Cy"}]})"));
    step(0.05);
    const auto& list = *controller->view()->list();
    auto* first = dynamic_cast<LeaderboardItem*>(list.rendererAt(0));
    auto* second = dynamic_cast<LeaderboardItem*>(list.rendererAt(1));
    auto* own = dynamic_cast<LeaderboardItem*>(list.rendererAt(2));
    ASSERT_TRUE(first && second && own);
    EXPECT_EQ(first->position()->text(), "7.");
    EXPECT_EQ(first->points()->text(), "250pts");
    EXPECT_EQ(first->tier()->text(), RankingManager::getRankNameByBattlePoints(250));
    EXPECT_EQ(second->points()->text(), "0pts") << "no rating reads 0";
    EXPECT_EQ(second->tier()->text(), RankingManager::getRankNameByBattlePoints(0));
    // 250 points lie in the silver tier and 0 in the bronze; without this check, a rank name that
    // was the same for all points would pass the two comparisons above.
    EXPECT_NE(first->tier()->text(), second->tier()->text());
    EXPECT_EQ(own->position()->text(), "-");
    EXPECT_EQ(controller->view()->badgeText("playerName"), "Ann");
    EXPECT_EQ(controller->view()->badgeText("tierType"), RankingManager::getRankNameByBattlePoints(230));
    EXPECT_EQ(controller->view()->badgeText("playerPoints"), "230 Points");
    controller->clean();
}

TEST_F(Leaderboards, EveryTabChoiceAsksAnewAndLateOrFailedRepliesChangeNothing) {
    auto controller = open();
    const auto& view = controller->view();
    ASSERT_EQ(view->tabBar()->tabs().size(), 3u);
    EXPECT_EQ(view->tabBar()->tabs()[2]->label(), "Top 100");
    // Answers the request that open() sent, so there are rows on screen before the tabs are
    // tapped.
    replies[0](test::json(R"({"rankings": [{"id": 7, "username": "Bo", "ti_rating": 300}]})"));
    EXPECT_EQ(shown(*controller), "1 Bo 7 300|- Ann 42 230");
    // The third tap returns to a tab whose first request is still unanswered, and must send
    // another all the same.
    tapOn(*view->tabBar()->tabs()[2]);
    tapOn(*view->tabBar()->tabs()[0]);
    tapOn(*view->tabBar()->tabs()[2]);
    EXPECT_EQ(sent, (std::vector<int>{0, 2, 0, 2}));
    EXPECT_EQ(shown(*controller), "1 Bo 7 300|- Ann 42 230") << "a request under way changes nothing";
    // Entry 3 is the latest request for the top 100; the two before it are still open at this
    // point.
    replies[3](test::json(R"({"rankings": [[[{"id": 1, "username": "Top", "ti_rating": 900}]]]})"));
    EXPECT_EQ(shown(*controller), "1 Top 1 900|- Ann 42 230");
    // The stored rows are the reply's alone: one here, though two are shown, as the player's own
    // row is added only for display.
    EXPECT_EQ(controller->storedRows(2).size(), 1u);
    EXPECT_EQ(controller->storedRows(0).size(), 1u) << "each tab keeps its own rows";
    controller->clean();
    // The test still holds this function after clean(), as a slow server's answer would, so
    // calling it must not bring the view back.
    replies[1](test::json(R"({"rankings": [[[{"id": 5}]]]})"));  // after the screen went: dropped
    EXPECT_EQ(controller->currentView(), nullptr);
}

TEST_F(Leaderboards, ReachedFromTheMenusAndLeftBackToTheMainMenu) {
    ControllerFactory factory;
    MenuScreens::install(factory);
    auto made = factory.getControllerByName(ControllerConfig::LEADERBOARDS_SCENE_CONTROLLER);
    MenuScreens::uninstall();
    ASSERT_TRUE(std::dynamic_pointer_cast<LeaderboardsSceneController>(made));
    EXPECT_EQ(made->transintonIn(), 0);
    EXPECT_EQ(made->transintonOut(), 0);
    EXPECT_EQ(GoBackCommand::findTargetScene(SceneConfig::LEADERBOARDS_SCENE, engine::Value()), SceneConfig::MAIN_MENU_SCENE);
    // Opened without the step that open() makes, so clean() must also remove a view that has not
    // yet had a frame.
    made->init();
    made->setSceneAsset(nullptr);
    root->addViewToLayer("mainMenuLayer", made->currentView());
    made->clean();
    EXPECT_EQ(made->currentView(), nullptr);
    EXPECT_EQ(root->getLayerByName("mainMenuLayer")->numChildren(), 0);
}

TEST_F(Leaderboards, TheScreenIsDrawnBesideTheSideBar) {
    MainHudController sideBar;
    sideBar.setSceneAsset(nullptr);
    root->addViewToLayer("hudLayer", sideBar.currentView());
    auto controller = open();
    // The player is in the reply, so no row is added: the five rows have indexes 0 to 4 and the
    // player's own is at index 2.
    controller->onRankings(0, test::json(R"({"rankings": [
        {"id": 3, "username": "Moonshadow", "ti_rating": 512, "index": 12}, {"id": 5, "username": "Brannoch", "ti_rating": 488},
        {"id": 42, "username": "Ann", "ti_rating": 230}, {"id": 6, "username": "Quillon", "ti_rating": 199},
        {"id": 8, "username": "Tesk", "ti_rating": 0}]})"));
    step(0.3);
    const auto picture = draw("leaderboards");
    ASSERT_FALSE(picture.isEmpty());
    auto* own = controller->view()->list()->rendererAt(2);
    ASSERT_NE(own, nullptr);
    const auto bounds = own->getBounds(nullptr);
    EXPECT_GE(bounds.x, 86) << "right of the side bar";
    EXPECT_LE(bounds.y + bounds.height, 576);
    // Each row is one even colour above and below its texts: the menu's figures behind the list
    // do not show through it (they stand behind the lower rows).
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        const auto row = controller->view()->list()->rendererAt(index)->getBounds(nullptr);
        // Two lines of pixels are read in each row, 3 below its top edge and 4 above its bottom
        // edge, where no text reaches.
        for (const int y : {static_cast<int>(row.y) + 3, static_cast<int>(row.bottom()) - 4}) {
            // The first pixel, 2 in from the left edge, sets the colour that the rest of its line
            // is compared with.
            const test::Rgba first = test::pixelAt(picture, static_cast<int>(row.x) + 2, y);
            int uneven = 0;
            for (int x = static_cast<int>(row.x) + 2; x < static_cast<int>(row.right()) - 2; ++x) {
                const test::Rgba at = test::pixelAt(picture, x, y);
                // The gap between the position's plate and the name's shows the screen behind.
                if (x >= static_cast<int>(row.x) + 78 && x <= static_cast<int>(row.x) + 88) continue;
                // The sum is compared before it is added, so this counts pixels: differences of 4,
                // 4 and 4 make 12 and pass, while 5, 4 and 4 make 13 and count as one uneven
                // pixel.
                uneven += std::abs(at.r - first.r) + std::abs(at.g - first.g) + std::abs(at.b - first.b) > 12;
            }
            EXPECT_EQ(uneven, 0) << "at y " << y;
        }
    }
    controller->clean();
    sideBar.clean();
}

}  // namespace
