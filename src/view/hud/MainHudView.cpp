/*
 * Builds the side bar by replacing named placeholders in the layout with themed buttons and keeps
 * two counters up to date. Scene buttons send a change-scene command over the bus, whereas the
 * back button dispatches BACK from the view itself. A counter event on the bus leads to a fresh
 * read of its source, the result goes into the button's second label, and the icon function picks
 * its picture by whether that label is empty. The sources are shared by all side bars and outlive
 * them, while the bus listeners last from createView to clean.
 */
#include "view/hud/MainHudView.h"

#include <string>

#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/LayoutedImage.h"
#include "utils/ui/UiBuilder.h"
#include "view/common/TwoLabelsButton.h"

namespace vortalis {

namespace {

// Either function may be empty, in which case read gives 0.
struct CountSources {
    MainHudView::CountSource onlineFriends;
    MainHudView::CountSource unreadMessages;
};

// Created on first use, so the sources can be set before any side bar exists.
CountSources& sources() {
    static CountSources instance;
    return instance;
}

// Calling an empty std::function would throw, hence the check.
long long read(const MainHudView::CountSource& source) { return source ? source() : 0; }

void changeScene(std::string_view sceneName) {
    CustomEventDispatcher::instance().executeChangeSceneCommand(sceneName, engine::Value::object({{"transition", false}}));
}

// A count of 0 becomes an empty label rather than "0", because countIcon takes an empty label to
// mean there is nothing to show; 3 becomes "3". The label must be set before the button is
// validated, so that the icon is chosen from the new text.
void showCount(TwoLabelsButton& button, long long count) {
    button.setLabel2(count != 0 ? std::to_string(count) : std::string());
    button.invalidate();
    button.validate();
}

}  // namespace

// Replaces both sources together. Badges already on screen are not refreshed here; they keep their
// text until their next event.
void MainHudView::setCountSources(CountSource onlineFriends, CountSource unreadMessages) {
    sources() = {std::move(onlineFriends), std::move(unreadMessages)};
}

engine::Button::StateToDisplayFunction MainHudView::countIcon(std::string_view iconWith, std::string_view iconWithout,
                                                              double scale) {
    // One icon, re-pointed at the picture the count asks for; it rises a unit under the pointer.
    std::shared_ptr<LayoutedImage> icon;
    // The lambda is mutable because it stores the icon it makes on the first call and reuses it
    // afterwards. The names are copied into strings, since the views passed in may no longer be
    // valid when the button asks for its icon.
    return [icon, scale, with = std::string(iconWith), without = std::string(iconWithout)](
               engine::Button& owner, std::string_view state,
               const std::shared_ptr<engine::DisplayObject>&) mutable -> std::shared_ptr<engine::DisplayObject> {
        // The cast is unchecked, so this function may only be set on a TwoLabelsButton.
        const auto& twoLabels = static_cast<TwoLabelsButton&>(owner);
        const std::string& id = twoLabels.label2().empty() ? without : with;
        auto picture = GameAssetManager::instance().getTexture(id, GameAssetManager::COMMON);
        // With no texture the previous icon is kept, or null is returned if none has been made
        // yet.
        if (!picture) return icon;
        if (!icon) {
            icon = LayoutedImage::create(picture);
            icon->setScale(scale);
        } else {
            icon->setTexture(picture);
        }
        // The pivot is measured before scaling, so it is divided by the scale to give one unit on
        // screen: at scale 0.5 the pivot is 2, and 2 * 0.5 lifts the icon by 1.
        icon->setPivotY(state == engine::Button::STATE_HOVER ? 1 / scale : 0);
        return icon;
    };
}

long long MainHudView::onlineFriendsCount() { return read(sources().onlineFriends); }

long long MainHudView::unreadMessagesCount() { return read(sources().unreadMessages); }

// An empty container name searches the top level of the tree. A missing node is logged with its
// path, such as "menu/buttonPlay", and null is returned so that the caller leaves that button out.
std::shared_ptr<engine::DisplayObject> MainHudView::placeholder(std::string_view container, std::string_view name) const {
    std::shared_ptr<engine::DisplayObject> parent = _tree;
    if (!container.empty()) parent = _tree->getChildByName(container);
    auto found = parent && parent->asContainer() ? parent->asContainer()->getChildByName(name) : nullptr;
    if (!found) {
        Debug::warning("Layout \"" + std::string(LAYOUT_ID) + "\" lacks the node " +
                       (container.empty() ? std::string() : std::string(container) + "/") + std::string(name));
    }
    return found;
}

std::shared_ptr<engine::Button> MainHudView::placeSceneButton(std::string_view container, std::string_view name,
                                                             std::string_view styleName, std::string_view sceneName) {
    auto slot = placeholder(container, name);
    if (!slot) return nullptr;
    auto button = engine::Button::create();
    button->setHasLabelTextRenderer(false);
    button->setStyleName(styleName);
    // An empty scene name marks the back button, which leaves the choice of where to go to whoever
    // listens for BACK on this view.
    if (sceneName.empty()) {
        button->addEventListener(engine::Event::TRIGGERED, [this] { dispatchEventWith(BACK); });
    } else {
        button->addEventListener(engine::Event::TRIGGERED, [scene = std::string(sceneName)] { changeScene(scene); });
    }
    UiBuilder::replaceUiElement(slot, button);
    return button;
}

// Gives null when the slot is missing; the counter updates check for that and do nothing.
std::shared_ptr<TwoLabelsButton> MainHudView::placeCounterButton(std::string_view name, std::string_view styleName,
                                                                 std::string_view sceneName, std::string_view iconWith,
                                                                 std::string_view iconWithout) {
    auto slot = placeholder("menu", name);
    if (!slot) return nullptr;
    auto button = TwoLabelsButton::create();
    button->setStyleName(styleName);
    button->addEventListener(engine::Event::TRIGGERED, [scene = std::string(sceneName)] { changeScene(scene); });
    button->setStateToIconFunction(countIcon(iconWith, iconWithout));
    UiBuilder::replaceUiElement(slot, button);
    return button;
}

void MainHudView::createView() {
    _tree = buildLayoutTree(LAYOUT_ID, GameAssetManager::COMMON, "the side bar");
    if (!_tree) return;
    // The quad goes in at index 0 so that it lies behind the buttons. Its width is taken once from
    // the tree, and only its height follows later resizes.
    _backing = engine::Quad::create(_tree->width(), LayoutHelper::getStageHeight(), 0x000000);
    _tree->addChildAt(_backing, 0);
    addChild(_tree);
    fitToStageHeight();

    placeSceneButton("", "backButton", ThemeNames::MENU_BACK_BUTTON, "");
    placeSceneButton("menu", "buttonPlay", ThemeNames::MENU_PLAY_BUTTON, "playScene");
    placeSceneButton("menu", "buttonQuests", ThemeNames::MENU_QUESTS_BUTTON, "questLog");
    placeSceneButton("menu", "buttonRank", ThemeNames::MENU_RANK_BUTTON, "leaderboardsScene");
    _friendsButton = placeCounterButton("buttonFriends", ThemeNames::MENU_FRIENDS_BUTTON, "friendsScene",
                                        "sidebarIconFriendsOnline", "sidebarIconFriends");
    _storeButton = placeSceneButton("menu", "buttonStore", ThemeNames::MENU_STORE_BUTTON, "shopView");
    _chatButton = placeCounterButton("buttonChat", ThemeNames::HUD_CHAT_BUTTON, "chatScene", "sidebarIconChatMessage",
                                     "sidebarIconChat");

    auto& bus = CustomEventDispatcher::instance();
    // These listeners capture the view itself and the bus outlives it, so their ids are kept for
    // clean, which must run before the view is destroyed.
    _unreadListener = bus.addEventListener(UPDATE_UNREAD_COUNTER, [this] { updateChatCounter(); });
    _statusListener = bus.addEventListener(UPDATE_STATUS_COUNT, [this] { updateFriendsCounter(); });
    _storeListener = bus.addEventListener(CHEAT_ENABLE_STORE, [this] {
        if (_storeButton) _storeButton->setEnabled(true);
    });
    _tree->validate();
    // Both counts are read once here, otherwise the badges would stay blank until the first event
    // arrived.
    updateFriendsCounter();
    updateChatCounter();
}

// The bar runs the whole height of the window, whatever its shape: a window made taller
// (nearer 4:3) would otherwise show the screen beside the bar under its last button.
void MainHudView::fitToStageHeight() {
    if (!_tree) return;
    const double height = LayoutHelper::getStageHeight();
    _tree->setHeight(height);
    if (_backing) _backing->setHeight(height);
}

void MainHudView::updateToScreenRatio(bool) {
    fitToStageHeight();
    if (_tree) _tree->validate();
}

// A negative count is treated as 0, so -1 leaves the label empty and shows the icon without a
// count.
void MainHudView::updateFriendsCounter() {
    if (!_friendsButton) return;
    const long long count = read(sources().onlineFriends);
    showCount(*_friendsButton, count > 0 ? count : 0);
}

void MainHudView::updateChatCounter() {
    if (!_chatButton) return;
    showCount(*_chatButton, read(sources().unreadMessages));
}

// The bus listeners are removed before the buttons they update are released. An id of 0 means not
// registered, and resetting the ids to 0 lets a second call skip the removal.
void MainHudView::clean() {
    auto& bus = CustomEventDispatcher::instance();
    if (_unreadListener) bus.removeEventListener(_unreadListener);
    if (_statusListener) bus.removeEventListener(_statusListener);
    if (_storeListener) bus.removeEventListener(_storeListener);
    _unreadListener = _statusListener = _storeListener = 0;
    _friendsButton.reset();
    _storeButton.reset();
    if (_chatButton) {
        _chatButton->removeEventListeners();
        _chatButton->removeFromParent(true);
        _chatButton.reset();
    }
    _tree.reset();
    _backing.reset();
    BaseView::clean();
}

}  // namespace vortalis
