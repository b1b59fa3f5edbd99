// The quest log: the records it reads from the store, its grid and card views and the switch
// between them (by tap and by keyboard), a picked badge opening its card, what each renderer
// draws for a record, the screen's reach from the side bar, and the screen drawn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/ControllerConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/hud/MainHudController.h"
#include "controller/play/MenuScreens.h"
#include "controller/questLog/QuestController.h"
#include "engine/core/Json.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/ToggleButton.h"
#include "manager/QuestManager.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "support/MenuScreenFixture.h"
#include "support/PixelTesting.h"
#include "view/profile/AchievementGridItem.h"
#include "view/profile/AchievementItem.h"
#include "view/questLog/QuestView.h"

using namespace vortalis;

namespace {

// Records are compared as text, so the expected strings fix the order of the keys as well as their
// values, and a key that appears or goes missing fails the comparison.
std::string jsonOf(const engine::Value& value) { return engine::Json::stringify(value); }

// One achievement is done (1 of 1), one part way (12 of 25) and one not begun (0 of 300). Tests
// address them by index, so their order matters. Just the last brings its own completionRewards,
// and the gems entry there has no amount on purpose.
constexpr const char* ACHIEVEMENTS = R"([
    {"id": "achievement-firstwin", "nameID": "ACHIEVEMENT-FIRSTWIN-NAME", "descriptionID": "ACHIEVEMENT-FIRSTWIN-DESC",
     "badgeID": "achievementBadge_win", "badgeRGB": 13535569, "current": 1, "required": 1, "complete": true},
    {"id": "achievement-veteran", "nameID": "ACHIEVEMENT-VETERAN-NAME", "descriptionID": "ACHIEVEMENT-VETERAN-DESC",
     "badgeID": "achievementBadge_play", "badgeRGB": 8947848, "current": 12, "required": 25},
    {"id": "achievement-silver", "nameID": "ACHIEVEMENT-SILVER-NAME", "descriptionID": "ACHIEVEMENT-SILVER-DESC",
     "badgeID": "achievementBadge_rank", "badgeRGB": 12820025, "current": 0, "required": 300,
     "completionRewards": [{"itemid": "shards", "amount": 100}, {"itemid": "gems"}]}])";

class QuestLog : public test::MenuScreenFixture {
protected:
    // QuestManager is reached through static calls, so what a test signed in would outlast the
    // fixture object and show up in the next test. It is cleared before the base takes down what
    // it set up.
    void TearDown() override {
        QuestManager::clean();
        test::MenuScreenFixture::TearDown();
    }
    void signIn(const char* achievements = ACHIEVEMENTS) { QuestManager::init(test::json("{}"), test::json(achievements)); }
    // Replaces the raw row of an item the store already holds. The description found is used at
    // once, so the typeId must be known by then; the tests therefore call signIn() first.
    void setRow(const char* typeId, const char* row) {
        store->store->getResourceDescriptionByTypeId(typeId)->rawData(test::json(row));
    }
    // Brings the screen up as a test needs it: the controller is initialised, its view is put into
    // the menu layer, and one step of 0.1 runs before anything is measured or tapped. The caller
    // ends with clean() on the controller it gets.
    std::shared_ptr<QuestController> open() {
        auto controller = std::make_shared<QuestController>();
        controller->init();
        controller->setSceneAsset(nullptr);
        root->addViewToLayer("mainMenuLayer", controller->currentView());
        step(0.1);
        return controller;
    }
    // Keeps the order of the data provider. Equal results for two lists therefore mean that one
    // index stands for the same record in both, which is what picking a badge by index relies on.
    static std::vector<std::string> typeIds(const engine::List& list) {
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < list.dataProvider()->length(); ++i)
            ids.push_back(list.dataProvider()->getItemAt(i).get("typeId").toText());
        return ids;
    }
};

// Rewards have two sources. The economy row pairs rewardN with ramtN, so reward1/ramt1 and
// reward2/ramt2 give two entries, while a rewardX with no amount gives none. The sign-in record's
// completionRewards is the other source, and it wins when both exist.
TEST_F(QuestLog, TheRecordsComeFromThePlayersAchievementsWithTheirRowsRewards) {
    signIn();
    setRow("achievement-firstwin", R"({"reward1": "shards", "ramt1": 50, "reward2": "gems", "ramt2": 5})");
    setRow("achievement-veteran", R"({"reward1": "gems", "ramt1": 5, "rewardX": "shards"})");
    const auto records = QuestView::buildData();
    ASSERT_EQ(records.size(), 3u) << "only achievements: the quests stay out";
    // The name and description ids come out as their localized texts, and the sign-in's "id" and
    // "complete" become "typeId" and "isComplete".
    EXPECT_EQ(jsonOf(records[0]),
              R"({"typeId":"achievement-firstwin","name":"First blood","desc":"Win your first match against another player.",)"
              R"("current":1,"required":1,"badgeID":"achievementBadge_win","isComplete":true,"badgeRGB":13535569,)"
              R"("reward":[{"typeId":"shards","value":50},{"typeId":"gems","value":5}]})");
    EXPECT_EQ(jsonOf(records[1].get("reward")), R"([{"typeId":"gems","value":5}])") << "a key without its amount is left out";
    EXPECT_EQ(jsonOf(records[2].get("reward")), R"([{"typeId":"shards","value":100}])")
        << "the sign-in record's own list, an entry without an amount left out";
    // The row now offers 9 gems, yet a freshly built record still says 100 shards, so the row is
    // no more than a fallback for records without a list.
    setRow("achievement-silver", R"({"reward1": "gems", "ramt1": 9})");
    EXPECT_EQ(jsonOf(QuestView::buildData()[2].get("reward")), R"([{"typeId":"shards","value":100}])")
        << "the record's list comes before the economy row";
}

TEST_F(QuestLog, TheGridButtonSwitchesBetweenExactlyOneOfTheTwoListsByTapAndByKeyboard) {
    // None first: the items stay in the store until the next sign-in rebuilds it.
    for (const bool withAchievements : {false, true}) {
        // The pass without achievements shows that empty lists still exist and still switch, so
        // the button does not depend on there being records.
        SCOPED_TRACE(withAchievements ? "three achievements" : "none");
        if (withAchievements) signIn();
        auto controller = open();
        const auto& view = controller->view();
        // Stops the test here if a control was not built, since the lines below dereference all
        // three.
        ASSERT_TRUE(view->gridList() && view->cardList() && view->gridButton());
        EXPECT_EQ(view->gridList()->dataProvider()->length(), withAchievements ? 3u : 0u);
        EXPECT_EQ(view->cardList()->dataProvider()->length(), withAchievements ? 3u : 0u);
        // Checks the invariant on each call before answering: the two lists are never both shown
        // or both hidden, and the button is selected exactly while the grid shows. The callers
        // then only state which list they expect.
        const auto shows = [&] {
            EXPECT_NE(view->gridList()->visible(), view->cardList()->visible()) << "exactly one list shows";
            EXPECT_EQ(view->gridButton()->isSelected(), view->gridList()->visible());
            return view->showsGrid();
        };
        EXPECT_TRUE(shows()) << "the grid first";
        tapOn(*view->gridButton());
        EXPECT_FALSE(shows());
        tapOn(*view->gridButton());
        EXPECT_TRUE(shows());
        // TAB moves the focus and ENTER presses what has it. The view starts this part on the
        // grid, so ending on the cards proves that the first focus stop is the grid button.
        key(engine::KeyCode::TAB);
        key(engine::KeyCode::ENTER);
        EXPECT_FALSE(shows()) << "the keyboard reaches the button first";
        controller->clean();
        QuestManager::clean();
    }
}

TEST_F(QuestLog, PickingABadgeOpensTheCardsAtItsCardEveryTime) {
    signIn();
    auto controller = open();
    const auto& view = controller->view();
    EXPECT_EQ(typeIds(*view->gridList()), typeIds(*view->cardList()));
    // Picking 2 twice running shows that the same badge works again, which a list reporting only
    // changes of selection would miss. Going on to 0 then makes the card list move back to its
    // start.
    for (int pick : {2, 2, 0}) {
        SCOPED_TRACE(pick);
        // The first round starts on the grid, so this tap leaves it and the next line's tap
        // returns. Later rounds start on the cards, where the pick left them, and one tap is
        // enough.
        tapOn(*view->gridButton());
        if (!view->showsGrid()) tapOn(*view->gridButton());
        ASSERT_TRUE(view->showsGrid());
        step(0.1);
        auto* badge = view->gridList()->rendererAt(pick);
        ASSERT_NE(badge, nullptr);
        tapOn(*badge);
        step(0.1);
        EXPECT_FALSE(view->showsGrid());
        EXPECT_FALSE(view->gridButton()->isSelected());
        EXPECT_EQ(view->gridList()->selectedIndex(), -1) << "cleared, so the same badge opens it again";
        auto* card = view->cardList()->rendererAt(pick);
        ASSERT_NE(card, nullptr) << "the picked card is in view";
        const auto bounds = card->getBounds(nullptr);
        // The card has to lie wholly between x = 86 and x = 1024, with one unit of slack at each
        // end, so a card scrolled only partly into view fails.
        EXPECT_GE(bounds.x, 86 - 1);
        EXPECT_LE(bounds.x + bounds.width, 1024 + 1);
    }
    controller->clean();
}

struct RecordCase {
    const char* name;
    const char* record;
    // True for a record that is not complete. A grey renderer shows its progress, and the card
    // hides its description; a complete one does the opposite. The bar, progress and reward
    // columns are compared only for grey rows.
    bool grey;
    // Expected bar width on the grid tile, where a full bar is 125: 3 of 10 gives 125 * 0.3 =
    // 37.5.
    double gridBar;
    // The same share on the card, where a full bar is 264: 3 of 10 gives 79.2.
    double cardBar;
    const char* progress;
    // The amount of shards alone: gems 5 with shards 40 reads "40", and gems alone leave the text
    // empty and the icon hidden.
    const char* reward;
    const char* title;
    // The badge id is unknown: a badge object is still made, but it is not an Image.
    bool blackBadge;
};
// The edge rows fix the limits of the bar. 12 of 10 stops at the full width while the text still
// says "12 / 10"; 0 of 0 counts as full instead of dividing by zero; missing keys read as 0 of 1.
// The order matters too, as each row has to overwrite what the one before it left.
const RecordCase kRecords[] = {
    {"open, part way", R"({"name": "Veteran", "desc": "d", "current": 3, "required": 10, "badgeID": "achievementBadge_play",
       "isComplete": false, "badgeRGB": 255, "reward": [{"typeId": "gems", "value": 5}, {"typeId": "shards", "value": 40}]})",
     true, 37.5, 79.2, "3 / 10", "40", "VETERAN", false},
    {"past its target", R"({"name": "a", "current": 12, "required": 10, "badgeID": "achievementBadge_play", "isComplete": false,
       "reward": [{"typeId": "gems", "value": 5}]})",
     true, 125, 264, "12 / 10", "", "A", false},
    {"complete", R"({"name": "First", "current": 1, "required": 1, "badgeID": "achievementBadge_win", "isComplete": true,
       "badgeRGB": 16711680, "reward": [{"typeId": "shards", "value": 50}]})",
     false, 125, 264, "1 / 1", "", "FIRST", false},
    {"open, nothing done yet", R"({"name": "Veteran", "current": 0, "required": 25, "badgeID": "achievementBadge_play",
       "isComplete": false, "reward": [{"typeId": "shards", "value": 100}]})",
     true, 0, 0, "0 / 25", "100", "VETERAN", false},
    {"missing keys and an unknown badge", R"({"badgeID": "noSuchBadge"})", true, 0, 0, "0 / 1", "", "", true},
    {"asks for nothing", R"({"current": 0, "required": 0, "isComplete": false})", true, 125, 264, "0 / 0", "", "", false},
};

TEST_F(QuestLog, EachRendererDrawsWhatItsRecordSaysAndForgetsThePreviousOne) {
    const engine::Value layout = GameAssetManager::instance().getJson("quests", "mainMenuScene");
    auto tile = AchievementGridItem::create(
        UiBuilder::findItemDefinition(layout, {engine::Value("gridList"), engine::Value("list"), engine::Value("achievementSlot")}));
    auto card = AchievementItem::create(
        UiBuilder::findItemDefinition(layout, {engine::Value("shopList"), engine::Value("list"), engine::Value("questSlot")}));
    // Each row is drawn into renderers that showed every other row before, as a list reuses them.
    for (const auto& c : kRecords) {
        SCOPED_TRACE(c.name);
        const engine::Value record = test::json(c.record);
        tile->setData(record);
        card->setData(record);
        // No frame is stepped in this test, so validate() is what makes the renderers take in the
        // new record before their state is read.
        tile->validate();
        card->validate();
        EXPECT_EQ(tile->isGrey(), c.grey);
        EXPECT_EQ(tile->showsProgress(), c.grey);
        if (c.grey) { EXPECT_NEAR(tile->barWidth(), c.gridBar, 0.01); }
        EXPECT_EQ(card->isGrey(), c.grey);
        EXPECT_EQ(card->showsProgress(), c.grey);
        EXPECT_EQ(card->showsDescription(), !c.grey);
        if (c.grey) {
            EXPECT_NEAR(card->barWidth(), c.cardBar, 0.01);
            EXPECT_EQ(card->progressText(), c.progress);
            EXPECT_EQ(card->rewardText(), c.reward);
            EXPECT_EQ(card->showsRewardIcon(), *c.reward != '\0') << "the shards' icon goes with an amount";
        }
        EXPECT_EQ(card->nameText(), c.title);
        EXPECT_EQ(card->backgroundColor(), static_cast<std::uint32_t>(record.get("badgeRGB").toInt32()));
        // The key decides whether there is a badge, not whether its id is known. The last row has
        // no badgeID and follows one that drew a badge, so it also proves that the old badge is
        // taken away.
        const bool hasBadge = !record.get("badgeID").isUndefined();
        ASSERT_EQ(tile->badge() != nullptr, hasBadge);
        ASSERT_EQ(card->badge() != nullptr, hasBadge);
        if (hasBadge) {
            EXPECT_EQ(dynamic_cast<engine::Image*>(tile->badge().get()) == nullptr, c.blackBadge);
            EXPECT_DOUBLE_EQ(tile->badge()->scaleX(), 0.5);
            EXPECT_DOUBLE_EQ(card->badge()->scaleX(), 1.0);
        }
    }
    // These two were created outside any list, so the test has to dispose of them itself.
    tile->dispose();
    card->dispose();
}

// The lists hold the records as they were when the screen was built. Progress reaches QuestManager
// at once, but the open screen keeps showing 12, and only a newly opened one reads 20.
TEST_F(QuestLog, ProgressThatArrivesWhileOpenShowsTheNextTime) {
    signIn();
    auto controller = open();
    QuestManager::achievementProgress(test::json(R"({"id": "achievement-veteran", "current": 20})"));
    const auto& cards = controller->view()->cardList()->dataProvider();
    EXPECT_EQ(cards->getItemAt(1).get("current").toInt32(), 12);
    controller->clean();
    auto again = open();
    EXPECT_EQ(again->view()->cardList()->dataProvider()->getItemAt(1).get("current").toInt32(), 20);
    again->clean();
}

TEST_F(QuestLog, TheFactoryMakesItUnderItsNameAndCleaningLeavesNothing) {
    ControllerFactory factory;
    MenuScreens::install(factory);
    // The controller is fetched before uninstall() and used after it, so it must not need the
    // registration once it has been made.
    auto made = factory.getControllerByName(ControllerConfig::QUEST_SCENE_CONTROLLER);
    MenuScreens::uninstall();
    ASSERT_TRUE(std::dynamic_pointer_cast<QuestController>(made));
    EXPECT_EQ(made->transintonIn(), 0);
    EXPECT_EQ(made->transintonOut(), 0);
    signIn();
    made->setSceneAsset(nullptr);
    root->addViewToLayer("mainMenuLayer", made->currentView());
    made->clean();
    // Cleaning has to do both: let go of the view and take it out of its layer. A view left in the
    // layer would still be drawn after the controller was gone.
    EXPECT_EQ(made->currentView(), nullptr);
    EXPECT_EQ(root->getLayerByName("mainMenuLayer")->numChildren(), 0);
}

TEST_F(QuestLog, BothViewsAreDrawnBesideTheSideBar) {
    signIn();
    setRow("achievement-veteran", R"({"reward1": "shards", "ramt1": 100})");
    MainHudController sideBar;
    sideBar.setSceneAsset(nullptr);
    root->addViewToLayer("hudLayer", sideBar.currentView());
    auto controller = open();
    const auto& view = controller->view();
    step(0.3);
    const auto grid = draw("questLogGrid");
    ASSERT_FALSE(grid.isEmpty());
    // The complete badge in colour: the firstwin badge's tint is (206, 136, 81).
    auto* first = view->gridList()->rendererAt(0);
    ASSERT_NE(first, nullptr);
    const auto bounds = first->getBounds(nullptr);
    EXPECT_GE(bounds.x, 86);
    tapOn(*view->gridButton());
    step(0.3);
    const auto cards = draw("questLogCards");
    ASSERT_FALSE(cards.isEmpty());
    auto* card = view->cardList()->rendererAt(0);
    ASSERT_NE(card, nullptr);
    const auto cardBounds = card->getBounds(nullptr);
    // The card's bounds serve directly as pixel coordinates in the drawn picture. More than 1000
    // pixels near the colour are asked for, so that a background is needed and a few matching
    // pixels of the badge or text do not pass.
    EXPECT_GT(test::countNear(cards, static_cast<int>(cardBounds.x), static_cast<int>(cardBounds.y),
                              static_cast<int>(cardBounds.x + cardBounds.width), static_cast<int>(cardBounds.y + cardBounds.height),
                              {0xCE, 0x88, 0x51, 255}, 30),
              1000)
        << "the complete card's background in its badge's colour";
    controller->clean();
    sideBar.clean();
}

}  // namespace
