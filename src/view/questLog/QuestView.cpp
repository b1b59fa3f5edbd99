/*
 * Turns the store's achievement items into records and shows them in two lists that lie in one
 * built layout, a grid of badges and a row of cards. createView() builds everything once. After
 * that showGrid() is the one place that switches lists, called by the grid button and by a pick in
 * the grid, and it also renews the buttons the keys can reach. Records are matched between the
 * lists by "typeId". clean() takes it all down again, and the null checks let the other methods
 * run when no layout was built.
 */
#include "view/questLog/QuestView.h"

#include <algorithm>

#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/ToggleButton.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "engine/ui/layout/TiledLayout.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/components/AchievementComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/constants/BehaviorNames.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"
#include "view/mainMenu/SideBarScreen.h"
#include "view/profile/AchievementGridItem.h"
#include "view/profile/AchievementItem.h"

namespace vortalis {

using engine::Value;

namespace {

// The reward entries of a server economy row: every key holding "reward" names a type, its
// amount stands under "ramt" and the key's characters after its sixth ("reward2" - "ramt2").
Value rewardEntries(const Value& row, std::string_view typeId) {
    Value entries = Value::array();
    // A description without a server row simply has no rewards.
    if (!row.isObject()) return entries;
    for (const auto& [key, value] : row.asObject()) {
        if (key.find("reward") == std::string::npos) continue;
        // A row with "reward2": "gems" and "ramt2": 50 gives one entry of type "gems" and value
        // 50. The bare key "reward" has nothing after its sixth character and so pairs with
        // "ramt".
        const std::string amountKey = "ramt" + (key.size() > 6 ? key.substr(6) : std::string());
        const Value* amount = row.asObject().find(amountKey);
        if (!amount || !amount->isNumber() || !value.isString()) {
            Debug::warning("The achievement " + std::string(typeId) + " names a reward under \"" + key +
                           "\" without a number under \"" + amountKey + "\"; it is not shown.");
            continue;
        }
        entries.push(Value::object({{"typeId", value}, {"value", *amount}}));
    }
    return entries;
}

// What completing it pays: the reward list its sign-in record carries, else the economy row's.
Value rewardsOf(const AchievementComponent& achievement, const ResourceDescription& description) {
    const Value& listed = achievement.rewards();
    // Only an empty list falls back to the row. A list whose entries are all malformed gives no
    // rewards, as the two sources are never mixed.
    if (listed.size() == 0) return rewardEntries(description.rawData(), description.typeId());
    Value entries = Value::array();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const Value entry = listed.at(i);
        const Value type = entry.get("itemid");
        const Value amount = entry.get("amount");
        if (!type.isString() || !amount.isNumber()) {
            Debug::warning("The achievement " + description.typeId() + " lists a reward without an item or amount; it is not shown.");
            continue;
        }
        // Renamed to the keys that rewardEntries() uses, so the readers of "reward" needn't know
        // which source it came from.
        entries.push(Value::object({{"typeId", type}, {"value", amount}}));
    }
    return entries;
}

std::shared_ptr<engine::DisplayObjectContainer> containerOf(const std::shared_ptr<engine::DisplayObject>& object) {
    return std::dynamic_pointer_cast<engine::DisplayObjectContainer>(object);
}

// The node a path of names leads to inside the built layout.
std::shared_ptr<engine::DisplayObject> nodeAt(const std::shared_ptr<engine::DisplayObjectContainer>& root,
                                              std::initializer_list<std::string_view> path) {
    // An empty path gives the root itself. Once a name is missing, or a node on the way is no
    // container, `at` turns null and stays null for the rest of the path, so callers need a single
    // check at the end.
    std::shared_ptr<engine::DisplayObject> at = root;
    for (std::string_view name : path) {
        auto holder = containerOf(at);
        at = holder ? holder->getChildByName(name) : nullptr;
    }
    return at;
}

}  // namespace

std::vector<Value> QuestView::buildData() {
    std::vector<Value> records;
    const ResourceManager* store = ResourceManager::instance();
    // Without a store the lists are built empty rather than not at all.
    if (!store) return records;
    for (const auto& item : store->getResourceItemListByBehaviour(BehaviorNames::ACHIEVEMENT_BEHAVIOR)) {
        // The conditional yields a shared_ptr by value, and the const reference keeps that copy
        // alive for the whole turn of the loop.
        const auto& description = item ? item->itemDescription() : nullptr;
        const auto& achievement = item ? item->achievementComponent() : nullptr;
        // An item lacking either part gives no record, so the list can be shorter than the store's
        // own.
        if (!description || !achievement) continue;
        records.push_back(Value::object({
            {"typeId", description->typeId()},
            {"name", description->name()},
            {"desc", description->description()},
            {"current", achievement->currentValue()},
            {"required", achievement->targetValue()},
            {"badgeID", description->genericView()},
            {"isComplete", achievement->isComplete()},
            {"badgeRGB", achievement->badgeRGB()},
            {"reward", rewardsOf(*achievement, *description)},
        }));
    }
    return records;
}

void QuestView::createView() {
    _layout = buildLayoutTree(LAYOUT_ID, SCENE_GROUP, "the quest log");
    // The view then stays without lists, button and keys; the other methods test for that.
    if (!_layout) return;
    _backdrop = SideBarScreen::addBackdrop(*this);
    addChild(_layout);
    // The raw layout is read beside the built tree, because the lists need the definition of one
    // slot to build their renderers from, not the slot already built.
    const Value layoutData = GameAssetManager::instance().getJson(LAYOUT_ID, SCENE_GROUP);
    if (auto title = std::dynamic_pointer_cast<engine::TextField>(nodeAt(_layout, {"infoContainer", "questsInfo"})))
        title->setText(Text::byKey(TITLE_KEY));

    // The listeners below capture a plain `this`. They test this token first, so an event that
    // arrives after the view has gone does nothing.
    std::weak_ptr<bool> alive = aliveToken();
    _gridButton = engine::ToggleButton::create();
    _gridButton->setStyleName(ThemeNames::GRID_BUTTON);
    if (auto place = nodeAt(_layout, {"gridButton"})) UiBuilder::replaceUiElement(place, _gridButton, true, false);
    _gridButton->setSelected(true);
    // The button's own toggle already flipped it: the lists follow it.
    _gridButton->addEventListener(engine::Event::TRIGGERED, [this, alive] {
        if (alive.lock()) showGrid(_gridButton->isSelected());
    });

    // Found by its path in the raw layout and copied into the factory below, which is still called
    // after createView() has returned.
    const Value tile = UiBuilder::findItemDefinition(layoutData, {Value("gridList"), Value("list"), Value("achievementSlot")});
    auto tiles = std::make_shared<engine::TiledRowsLayout>();
    tiles->setHorizontalAlign(engine::HorizontalLayoutAlign::Left);
    tiles->setVerticalAlign(engine::VerticalLayoutAlign::Middle);
    tiles->setPaddingLeft(0);
    tiles->setUseSquareTiles(false);
    _gridList = engine::List::create();
    _gridList->setStyleName(ThemeNames::HORIZONTAL_LIST);
    _gridList->setClipContent(true);
    _gridList->setLayout(tiles);
    _gridList->setItemRendererFactory([tile] { return AchievementGridItem::create(tile); });
    // Each list gets records of its own from a separate buildData() call. They agree in "typeId",
    // which onGridChangeHandler() relies on.
    _gridList->dataProvider()->setItems(buildData());
    if (auto place = nodeAt(_layout, {"gridList", "list"})) UiBuilder::replaceUiElement(place, _gridList);
    _gridList->addEventListener(engine::Event::CHANGE, [this, alive] {
        if (alive.lock()) onGridChangeHandler();
    });

    const Value card = UiBuilder::findItemDefinition(layoutData, {Value("shopList"), Value("list"), Value("questSlot")});
    auto row = std::make_shared<engine::HorizontalLayout>();
    row->setVerticalAlign(engine::VerticalLayoutAlign::Middle);
    row->setHorizontalAlign(engine::HorizontalLayoutAlign::Left);
    row->setGap(0);
    _cardList = engine::List::create();
    _cardList->setStyleName(ThemeNames::HORIZONTAL_LIST);
    _cardList->setClipContent(true);
    _cardList->setLayout(row);
    _cardList->setItemRendererFactory([card] { return AchievementItem::create(card); });
    _cardList->dataProvider()->setItems(buildData());
    if (auto place = nodeAt(_layout, {"shopList", "list"})) UiBuilder::replaceUiElement(place, _cardList);

    // Called only now that both lists and the button exist, so that one call sets all three to the
    // same state: grid shown, cards hidden, button selected.
    showGrid(true);
    updateToScreenRatio();
    attachKeys();
}

bool QuestView::showsGrid() const { return _gridList && _gridList->visible(); }

void QuestView::showGrid(bool grid) {
    if (_gridList) _gridList->setVisible(grid);
    if (_cardList) _cardList->setVisible(!grid);
    // Needed when the change comes from a picked badge, where the button has not been pressed and
    // would otherwise still show the grid as chosen.
    if (_gridButton) _gridButton->setSelected(grid);
    // Badges count as key targets only while the grid is visible, so each switch changes the set.
    refreshKeys();
}

void QuestView::onGridChangeHandler() {
    // Clearing the selection below can raise CHANGE again; the flag ends that inner call at once.
    if (_clearingSelection || !_gridList) return;
    const Value picked = _gridList->selectedItem();
    if (picked.isObject() && _cardList) {
        // The card row is shown before it is scrolled.
        showGrid(false);
        const std::string typeId = picked.get("typeId").toTextOrNull().value_or("");
        // Stays 0 when no card has the picked id, so the row then opens at its first card.
        int index = 0;
        const auto& cards = _cardList->dataProvider();
        for (std::size_t i = 0; i < cards->length(); ++i) {
            if (cards->getItemAt(i).get("typeId").toTextOrNull().value_or("") == typeId) {
                index = static_cast<int>(i);
                break;
            }
        }
        _cardList->scrollToDisplayIndex(index);
    }
    // Cleared so that the same badge can be picked again.
    _clearingSelection = true;
    _gridList->setSelectedIndex(-1);
    _clearingSelection = false;
}

void QuestView::updateToScreenRatio(bool) {
    if (!_layout) return;
    SideBarScreen::fit(*_layout, _backdrop.get());
}

void QuestView::attachKeys() {
    // The keys need a stage, which the view may not have yet when createView() runs. The layout is
    // tested inside as well, since this can run later than the call that set it up.
    whenOnStage(*this, _stageListener, [this](engine::Stage& onStage) {
        if (!_layout) return;
        _keys.attach(onStage, _layout);
        // The refresh made by createView() may have come before the keys were attached, so the
        // buttons are handed over once more.
        refreshKeys();
    });
}

// The grid button, then the badges of the grid while it shows.
void QuestView::refreshKeys() {
    std::vector<std::shared_ptr<engine::Button>> buttons;
    if (_gridButton) buttons.push_back(_gridButton);
    if (_gridList && _gridList->visible()) {
        for (std::size_t i = 0; i < _gridList->dataProvider()->length(); ++i) {
            auto* renderer = _gridList->rendererAt(static_cast<int>(i));
            // An index for which the list has no renderer at the moment is passed over, so just
            // the badges that have one can be reached.
            if (!renderer) continue;
            if (auto button = std::dynamic_pointer_cast<engine::Button>(renderer->shared_from_this())) buttons.push_back(button);
        }
    }
    // The set is built from nothing on each call, with the grid button first, which leaves no
    // badge of a hidden grid in it.
    _keys.setButtons(std::move(buttons));
}

void QuestView::clean() {
    // The keys are cleaned while the buttons they were given still exist.
    _keys.clean();
    if (_stageListener) removeEventListener(_stageListener);
    // Zero stands for no listener, so a second clean() removes nothing.
    _stageListener = 0;
    GameAssetManager::instance().disposeSceneAssets("notCached");
    // The loop runs over copies of the two pointers, which is why the members are reset after it.
    for (const auto& list : {_gridList, _cardList}) {
        if (!list) continue;
        // Listeners go first, so that taking the list down cannot call onGridChangeHandler().
        list->removeEventListeners();
        list->removeFromParent(true);
    }
    _gridList.reset();
    _cardList.reset();
    if (_layout) _layout->removeFromParent(true);
    _layout.reset();
    _gridButton.reset();
    _backdrop.reset();
    BaseView::clean();
}

}  // namespace vortalis
