#include "view/mainMenu/MainMenuView.h"

#include <cmath>
#include <string>

#include "config/AppConstants.h"
#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/localization/Text.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/LayoutedImage.h"
#include "utils/ui/UiBuilder.h"
#include "view/common/TwoLabelsButton.h"
#include "view/hud/MainHudView.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

namespace {

// Leaving the hub: the side bar becomes the overlay first, so it is built right before the
// next screen comes up, then the scene changes.
void leaveTo(const std::string& sceneName) {
    auto& bus = CustomEventDispatcher::instance();
    bus.executeChangeOverlaySceneCommand("mainHudScene",
                                         engine::Value::object({{"overlayScene", true}, {"transition", false}}));
    bus.executeChangeSceneCommand(sceneName, engine::Value::object({{"transition", false}}));
}

void showCount(TwoLabelsButton& button, long long count) {
    button.setLabel2(count != 0 ? std::to_string(count) : std::string());
    button.invalidate();
    button.validate();
}

void openPopup(std::string_view typeId, const engine::Value& data) {
    if (auto popup = PopupFactory::createPopupByTypeId(typeId, data)) PopUpManager::addPopUp(popup);
}

}  // namespace

std::shared_ptr<engine::DisplayObject> MainMenuView::node(std::initializer_list<std::string_view> path) const {
    std::shared_ptr<engine::DisplayObject> at = _tree;
    std::string walked;
    for (std::string_view name : path) {
        walked += (walked.empty() ? "" : "/") + std::string(name);
        auto* container = at ? at->asContainer() : nullptr;
        at = container ? container->getChildByName(name) : nullptr;
        if (!at) {
            Debug::warning("Layout \"" + std::string(LAYOUT_ID) + "\" lacks the node " + walked);
            return nullptr;
        }
    }
    return at;
}

std::shared_ptr<engine::TextField> MainMenuView::userNameText() const {
    return std::dynamic_pointer_cast<engine::TextField>(node({"topRight", "userName"}));
}

std::shared_ptr<engine::DisplayObject> MainMenuView::logo() const { return node({"logo"}); }

void MainMenuView::createView() {
    auto& assets = GameAssetManager::instance();
    engine::Value layout = assets.getJson(LAYOUT_ID, SCENE_GROUP);
    if (!layout.isObject()) {
        Debug::error("Layout \"" + std::string(LAYOUT_ID) + "\" is not loaded; the main menu stays empty.",
                     Debug::LOG_LEVEL_CRITICAL, false);
        return;
    }
    _tree = std::dynamic_pointer_cast<engine::LayoutGroup>(UiBuilder::buildUI(layout, LAYOUT_ID));
    if (!_tree) {
        Debug::error("Layout \"" + std::string(LAYOUT_ID) + "\" has no container at its root.",
                     Debug::LOG_LEVEL_CRITICAL, false);
        return;
    }
    _tree->setSize(LayoutHelper::getStageWidth(), LayoutHelper::getStageHeight());
    addChild(_tree);

    buildPlayerCard();

    auto play = placeMenuButton("buttonPlay", engine::Button::create(), ThemeNames::MENU_PLAY_BUTTON, "BUTTON-PLAY",
                                "playScene", false);
    auto quests = placeMenuButton("buttonQuests", engine::Button::create(), ThemeNames::MENU_QUESTS_BUTTON,
                                  "BUTTON-QUEST", "questLog", false);
    auto rank = placeMenuButton("buttonRank", engine::Button::create(), ThemeNames::MENU_RANK_BUTTON, "BUTTON-RANKED",
                                "leaderboardsScene", false);
    _friendsButton = placeCounterButton("buttonFriends", ThemeNames::MENU_FRIENDS_BUTTON, "BUTTON-FRIENDS",
                                        "friendsScene", "sidebarIconFriendsOnline", "sidebarIconFriends", false);
    auto store = placeMenuButton("buttonStore", engine::Button::create(), ThemeNames::MENU_STORE_BUTTON, "BUTTON-SHOP",
                                 "shopView", false);
    _chatButton = placeCounterButton("buttonChat", ThemeNames::MENU_CHAT_BUTTON, "BUTTON-CHAT", "chatScene",
                                     "sidebarIconChatMessage", "sidebarIconChat", true);
    _menuButtons = {play, quests, rank, _friendsButton, store, _chatButton};

    auto& bus = CustomEventDispatcher::instance();
    std::weak_ptr<bool> alive = aliveToken();
    _unreadListener = bus.addEventListener(MainHudView::UPDATE_UNREAD_COUNTER, [this, alive] {
        if (alive.lock()) updateChatCounter();
    });
    _statusListener = bus.addEventListener(MainHudView::UPDATE_STATUS_COUNT, [this, alive] {
        if (alive.lock()) updateFriendsCounter();
    });

    scaleLogo();
    buildSettingsButton();
    buildFBConnectButton();
    createDim();
    // The daily panels stay down until the calendar shows them.
    for (std::string_view panel : {"dailyChestPopupSmall", "dailyChestPopupBig"}) {
        if (auto found = node({panel})) found->setVisible(false);
    }
    _tree->validate();
    updateFriendsCounter();
    updateChatCounter();
    attachKeys();
}

void MainMenuView::buildPlayerCard() {
    if (auto name = userNameText()) {
        auto format = name->format();
        format.font = std::string(LayoutHelper::getDeviceFontName());
        name->setFormat(format);
        name->setText(RemoteUserData::userLogin.value_or(std::string()));
    }
    // The bar's track is black, the progress solid green, filled from the player's progress.
    if (auto bar = node({"topRight", "progressBar", "progressBar"})) {
        if (auto* holder = bar->asContainer()) {
            auto background = node({"topRight", "progressBar", "bg"});
            const double trackWidth = background ? background->width() : 195;
            const double trackHeight = background ? background->height() : 28;
            holder->addChild(engine::Quad::create(trackWidth, trackHeight, 0x000000));
        }
    }
    if (auto experience = std::dynamic_pointer_cast<engine::TextField>(node({"topRight", "progressBar", "experienceValue"}))) {
        auto format = experience->format();
        format.font = "Lora-Bold-Numerals";
        format.size = 14;
        format.color = 0xF5EBD2;
        format.horizontalAlign = engine::HorizontalAlign::Center;
        format.verticalAlign = engine::VerticalAlign::Center;
        experience->setFormat(format);
        experience->setText(Text::byKey("EXPERIENCE-POINTS"));
    }
}

std::shared_ptr<engine::Button> MainMenuView::placeMenuButton(std::string_view name,
                                                              std::shared_ptr<engine::Button> button,
                                                              std::string_view styleName, std::string_view labelKey,
                                                              std::string_view sceneName, bool keepOwnSize) {
    auto slot = node({"menu", "menu", name});
    if (!slot) return nullptr;
    button->setStyleName(styleName);
    button->setLabel(Text::byKey(labelKey));
    button->addEventListener(engine::Event::TRIGGERED, [scene = std::string(sceneName)] { leaveTo(scene); });
    UiBuilder::replaceUiElement(slot, button, true, !keepOwnSize);
    if (!keepOwnSize) button->setWidth(MENU_BUTTON_WIDTH);
    return button;
}

std::shared_ptr<TwoLabelsButton> MainMenuView::placeCounterButton(std::string_view name, std::string_view styleName,
                                                                  std::string_view labelKey, std::string_view sceneName,
                                                                  std::string_view iconWith,
                                                                  std::string_view iconWithout, bool keepOwnSize) {
    auto button = TwoLabelsButton::create();
    button->setStateToIconFunction(MainHudView::countIcon(iconWith, iconWithout, 0.72));
    auto placed = placeMenuButton(name, button, styleName, labelKey, sceneName, keepOwnSize);
    return placed ? button : nullptr;
}

void MainMenuView::scaleLogo() {
    auto picture = logo();
    if (!picture || LayoutHelper::getAspectRatio() == "4:3") return;
    const auto bounds = picture->getBounds(picture->parent());
    picture->setPivot(0, 0);
    picture->setPosition(bounds.x, bounds.y);
    const double scale = 1 - LOGO_WIDE_SHRINK * LayoutHelper::getAspectRatioModifier();
    picture->setScale(scale);
}

void MainMenuView::buildSettingsButton() {
    auto slot = node({"settingsButton"});
    if (!slot) return;
    _settingsButton = engine::Button::create();
    _settingsButton->setStyleName(ThemeNames::SETTINGS_BUTTON);
    _settingsButton->setHasLabelTextRenderer(false);
    UiBuilder::replaceUiElement(slot, _settingsButton);
    _settingsButton->setVisible(!AppConstants::isAir() || AppConstants::platform == AppConstants::PLATFORM_STEAM);
    std::weak_ptr<bool> alive = aliveToken();
    _settingsButton->addEventListener(engine::Event::TRIGGERED, [this, alive] {
        if (!alive.lock()) return;
        auto self = std::static_pointer_cast<BaseView>(shared_from_this());
        auto popup = PopupFactory::createPopupByTypeId(
            "popup-settings", engine::Value::object({{"from", "mainMenu"}, {"scene", engine::Value::native(self)}}));
        if (popup) PopUpManager::addPopUp(popup);
    });
}

void MainMenuView::buildFBConnectButton() {
    auto slot = node({"fbButton"});
    if (!slot) return;
    _fbButton = engine::Button::create();
    _fbButton->setStyleName(ThemeNames::FACEBOOK_BUTTON);
    _fbButton->setLabel("Facebook");
    UiBuilder::replaceUiElement(slot, _fbButton);
    _fbButton->setVisible(_fbButtonWanted);
    _fbButton->addEventListener(engine::Event::TRIGGERED,
                                [] { openPopup("popup-facebookConnect", engine::Value::object()); });
}

void MainMenuView::addFBConnectButton() {
    _fbButtonWanted = true;
    if (_fbButton) _fbButton->setVisible(true);
}

void MainMenuView::removeFBConnectButton() {
    _fbButtonWanted = false;
    if (_fbButton) _fbButton->setVisible(false);
}

void MainMenuView::updateFriendsCounter() {
    if (!_friendsButton) return;
    const long long count = MainHudView::onlineFriendsCount();
    showCount(*_friendsButton, count > 0 ? count : 0);
}

void MainMenuView::updateChatCounter() {
    if (!_chatButton) return;
    showCount(*_chatButton, MainHudView::unreadMessagesCount());
}

void MainMenuView::attachKeys() {
    auto buttons = _menuButtons;
    if (_settingsButton) buttons.push_back(_settingsButton);
    if (_fbButton) buttons.push_back(_fbButton);
    if (auto* onStage = stage()) {
        _keys.attach(*onStage, _tree);
        _keys.setButtons(std::move(buttons));
        return;
    }
    // Built before it is shown: the keys start once the view is on the stage.
    if (_stageListener) return;
    _stageListener = addEventListener(engine::Event::ADDED_TO_STAGE, [this] {
        removeEventListener(_stageListener);
        _stageListener = 0;
        if (_tree) attachKeys();
    });
}

void MainMenuView::teardown() {
    _keys.clean();
    if (_stageListener) removeEventListener(_stageListener);
    _stageListener = 0;
    auto& bus = CustomEventDispatcher::instance();
    if (_unreadListener) bus.removeEventListener(_unreadListener);
    if (_statusListener) bus.removeEventListener(_statusListener);
    _unreadListener = _statusListener = 0;
    _menuButtons.clear();
    _friendsButton.reset();
    _chatButton.reset();
    _settingsButton.reset();
    _fbButton.reset();
    if (_dimContainer) _dimContainer->removeFromParent(true);
    _dimContainer.reset();
    _dimIMG.reset();
    _tree.reset();
}

void MainMenuView::updateToScreenRatio(bool) {
    if (!_tree) return;
    teardown();
    removeChildren(0, -1, true);
    createView();
}

void MainMenuView::clean() {
    teardown();
    BaseView::clean();
}

}  // namespace vortalis
