/*
 * Builds the leaderboards screen from a layout tree and swaps two of its placeholders for a live
 * list and tab bar. createView() must run first, because the other methods work on the members it
 * fills and do nothing while those are null. A change of tab restyles the bar and goes out as an
 * event; the owner answers by clearing the list, adding rows and calling refreshTopList(). The
 * player's badge stays hidden until showPlayerBadge() fills it.
 */
#include "view/leaderboards/LeaderboardsSceneView.h"

#include <algorithm>

#include "config/FontNames.h"
#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/display/Texture.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/TabBar.h"
#include "engine/ui/controls/ToggleButton.h"
#include "engine/ui/data/ListCollection.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "manager/RankingManager.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"
#include "view/mainMenu/SideBarScreen.h"
#include "view/leaderboards/LeaderboardItem.h"

namespace vortalis {

using engine::Value;

namespace {

// Gives null for a null object as well as for one that is not a container, so a child lookup can
// be passed straight in.
std::shared_ptr<engine::DisplayObjectContainer> containerOf(const std::shared_ptr<engine::DisplayObject>& object) {
    return std::dynamic_pointer_cast<engine::DisplayObjectContainer>(object);
}

std::shared_ptr<engine::TextField> textOf(const std::shared_ptr<engine::DisplayObjectContainer>& group, std::string_view name) {
    return group ? std::dynamic_pointer_cast<engine::TextField>(group->getChildByName(name)) : nullptr;
}

// The tab button, its skin and its underline all take their size from these two values, so they
// stay aligned when one changes.
constexpr double TAB_WIDTH = 150;
constexpr double TAB_HEIGHT = 44;

}  // namespace

void LeaderboardsSceneView::createView() {
    _layout = buildLayoutTree(LAYOUT_ID, SCENE_GROUP, "the leaderboards");
    if (!_layout) return;
    _backdrop = SideBarScreen::addBackdrop(*this);
    addChild(_layout);
    const Value layoutData = GameAssetManager::instance().getJson(LAYOUT_ID, SCENE_GROUP);
    buildList(layoutData);
    // The title is taken by position, as the first child, so the count is checked before
    // getChildAt(0).
    if (auto titles = containerOf(_layout->getChildByName("titleContainer")); titles && titles->numChildren() > 0) {
        if (auto title = std::dynamic_pointer_cast<engine::TextField>(titles->getChildAt(0))) {
            title->setFontName("OpenSans-Light");
            title->setText(Text::byKey(TITLE_KEY));
        }
    }
    _badge = containerOf(_layout->getChildByName("badge"));
    if (_badge) {
        for (std::string_view name : {"playerName", "tierType", "playerPoints"}) {
            if (auto field = textOf(_badge, name)) {
                field->setAutoScale(true);
                field->setFontName(name == "playerPoints" ? "OpenSans-Light" : "Lora-Regular");
            }
        }
        if (auto points = textOf(_badge, "playerPoints")) points->setColor(0xFFCC00);
        _badge->setVisible(false);
    }
    buildTabs();
    updateToScreenRatio();
}

// The row definition comes from the layout JSON under "list", then "leaderboardSlot". The renderer
// factory captures it by value because the factory outlives this call.
void LeaderboardsSceneView::buildList(const Value& layoutData) {
    const Value row = UiBuilder::findItemDefinition(layoutData, {Value("list"), Value("leaderboardSlot")});
    auto rows = std::make_shared<engine::VerticalLayout>();
    rows->setGap(ROW_GAP);
    rows->setHorizontalAlign(engine::HorizontalLayoutAlign::Center);
    rows->setVerticalAlign(engine::VerticalLayoutAlign::Middle);
    _list = engine::List::create();
    _list->setStyleName(ThemeNames::NO_BACKGROUND_LIST);
    _list->setClipContent(true);
    _list->setIsSelectable(false);
    _list->setLayout(rows);
    _list->setItemRendererFactory([row] { return LeaderboardItem::create(row); });
    // Without a "list" placeholder the list still exists and accepts rows, but it is not put on
    // the display.
    if (auto place = _layout->getChildByName("list")) UiBuilder::replaceUiElement(place, _list);
}

void LeaderboardsSceneView::buildTabs() {
    _tabs = engine::TabBar::create();
    _tabs->setStyleName(ThemeNames::HERO_SHOP_TAB_BAR);
    _tabs->setDistributeTabSizes(false);
    _tabs->setGap(TAB_GAP);
    _tabs->setTabFactory([] {
        auto tab = engine::ToggleButton::create();
        tab->setStyleName(ThemeNames::NONE);
        tab->setSize(TAB_WIDTH, TAB_HEIGHT);
        return tab;
    });
    std::vector<Value> labels;
    for (std::string_view key : TAB_KEYS) labels.push_back(Value::object({{"label", Text::byKey(key)}}));
    _tabs->dataProvider()->setItems(std::move(labels));
    // Selected before the CHANGE listener is attached, so a change raised by this call is not
    // reported as TAB_CHANGED.
    _tabs->setSelectedIndex(0);
    std::weak_ptr<bool> alive = aliveToken();
    _tabs->addEventListener(engine::Event::CHANGE, [this, alive] {
        if (!alive.lock()) return;
        // The tabs are restyled before the event goes out, so listeners already find the new
        // choice on screen.
        styleTabs();
        dispatchEventWith(TAB_CHANGED, false, Value::object({{std::string(SELECTED_TAB), _tabs->selectedIndex()}}));
    });
    if (auto place = _layout->getChildByName("tabsContainer")) {
        _tabs->setPosition(place->x(), place->y());
        UiBuilder::replaceUiElement(place, _tabs, true, false);
    }
    // styleTabs() walks the buttons that tabs() returns and would style nothing if there were none
    // yet, so the bar is validated first.
    _tabs->validate();
    styleTabs();
}

// The chosen tab bright with a gold bar beneath its label, the others dim.
void LeaderboardsSceneView::styleTabs() {
    if (!_tabs) return;
    const auto& tabs = _tabs->tabs();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // A selected index outside the range matches no tab and leaves them all dim.
        const bool selected = static_cast<int>(i) == _tabs->selectedIndex();
        auto& tab = *tabs[i];
        auto bag = tab.defaultLabelProperties();
        bag->set("font", FontNames::MENU_REGULAR);
        bag->set("size", 20);
        bag->set("color", static_cast<double>(selected ? FontNames::COLOR_WHITE : FontNames::COLOR_GREY_CHAT_OTHER));
        auto skin = engine::Quad::create(TAB_WIDTH, TAB_HEIGHT, 0x000000);
        skin->setAlpha(selected ? 0.6 : 0.3);
        tab.setDefaultSkin(skin);
        // Looked up by name so that the bar is created once per tab; later calls just toggle it.
        // It sits at y = 44 - 3 = 41, flush with the tab's lower edge, and lets presses through to
        // the tab.
        auto underline = tab.getChildByName("underline");
        if (!underline) {
            auto bar = engine::Quad::create(TAB_WIDTH, 3, 0xFFCC00);
            bar->setName("underline");
            bar->setY(TAB_HEIGHT - 3);
            bar->setTouchable(false);
            tab.addChild(bar);
            underline = bar;
        }
        underline->setVisible(selected);
        tab.invalidate();
    }
}

// Can be called repeatedly: the old badge picture is removed before the new one is added, and the
// texts are overwritten.
void LeaderboardsSceneView::showPlayerBadge(std::int32_t battlePoints, const std::string& userName, const std::string& rankName) {
    if (!_badge) return;
    _badge->setVisible(true);
    if (auto holder = containerOf(_badge->getChildByName("badgeContainer"))) {
        holder->removeChildren(0, -1, true);
        if (auto rank = RankingManager::buildBadgeByBattlePoints(battlePoints)) holder->addChild(rank);
    }
    if (auto name = textOf(_badge, "playerName")) name->setText(userName);
    if (auto tier = textOf(_badge, "tierType")) tier->setText(rankName);
    if (auto points = textOf(_badge, "playerPoints"))
        points->setText(std::to_string(battlePoints) + " " + Text::byKey("INFO-POINTS"));
    // The scale is computed from 1 and not from the current scale, so repeated calls do not shrink
    // the badge further. A modifier of 0.5 gives 0.95.
    if (LayoutHelper::getAspectRatio() != "4:3") _badge->setScale(1 - 0.1 * LayoutHelper::getAspectRatioModifier());
}

void LeaderboardsSceneView::clearList() {
    if (_list) _list->dataProvider()->removeAll();
}

void LeaderboardsSceneView::addPlayerToList(const Value& row) {
    if (!_list) return;
    _list->dataProvider()->addItem(row);
    _list->scrollToDisplayIndex(0);
}

// Validating right after invalidating lays the rows out now instead of at the next regular pass.
void LeaderboardsSceneView::refreshTopList() {
    if (!_list) return;
    _list->invalidate();
    _list->validate();
}

// An empty string can mean a missing badge, a missing field or a field with no text.
std::string LeaderboardsSceneView::badgeText(std::string_view name) const {
    auto field = textOf(_badge, name);
    return field ? field->text() : std::string();
}

void LeaderboardsSceneView::updateToScreenRatio(bool) {
    if (!_layout) return;
    SideBarScreen::fit(*_layout, _backdrop.get());
}

// Listeners go first so that nothing reacts while the parts are taken down. With the members
// reset, later calls to the public methods fall through their null checks.
void LeaderboardsSceneView::clean() {
    if (_tabs) _tabs->removeEventListeners();
    if (_list) {
        _list->removeEventListeners();
        _list->removeFromParent(true);
    }
    if (_layout) _layout->removeFromParent(true);
    _list.reset();
    _tabs.reset();
    _badge.reset();
    _layout.reset();
    _backdrop.reset();
    BaseView::clean();
}

}  // namespace vortalis
