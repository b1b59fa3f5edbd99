#include "view/mainMenu/MainMenuView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/AppConstants.h"
#include "config/SceneConfig.h"
#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "server/RemoteUserData.h"
#include "server/commands/ChangeUsernameCommand.h"
#include "socialTemplate/localization/Text.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/LayoutedImage.h"
#include "utils/ui/UiBuilder.h"
#include "view/common/DailyRewardProgressContainer.h"
#include "view/common/LevelBadge.h"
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

MainMenuView::RenameRequest& renameRequest() {
    static MainMenuView::RenameRequest request;
    return request;
}

void sendRename(const std::string& name, std::function<void()> onSuccess, std::function<void()> onFail) {
    if (const auto& request = renameRequest()) {
        request(name, std::move(onSuccess), std::move(onFail));
        return;
    }
    std::make_shared<ChangeUsernameCommand>(name)->execute(
        [onSuccess = std::move(onSuccess)](const engine::Value&) { onSuccess(); },
        [onFail = std::move(onFail)](const engine::Value&) { onFail(); });
}

}  // namespace

void MainMenuView::setRenameRequest(RenameRequest request) { renameRequest() = std::move(request); }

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
    _tree = buildLayoutTree(LAYOUT_ID, SCENE_GROUP, "the main menu");
    if (!_tree) return;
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
    buildLevelBadge();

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
    buildHowToPlayButton();
    buildFBConnectButton();
    createDim();
    buildDailyPanels();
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
    buildNameEdit();
}

// The level badge in "levelIcon" and the experience bar: a black track on "bg", the green bar
// on "progressBar" as wide as the level's share done, and the text over them.
void MainMenuView::buildLevelBadge() {
    const PlayerCard card = _playerCardSource ? _playerCardSource() : PlayerCard{};
    if (auto holder = node({"topRight", "levelIcon"}); holder && holder->asContainer()) {
        auto* icon = holder->asContainer();
        icon->removeChildren(0, -1, true);
        auto badge = LevelBadge::create(card.level);
        // The badge is drawn around its centre.
        badge->setPosition(holder->width() / 2, holder->height() / 2);
        icon->addChild(badge);
    }
    if (auto track = node({"topRight", "progressBar", "bg"}); track && track->asContainer())
        track->asContainer()->addChild(engine::Quad::create(track->width(), track->height(), 0x000000));
    if (auto bar = node({"topRight", "progressBar", "progressBar"}); bar && bar->asContainer()) {
        const double width = std::floor(MAX_PROGRESS_WIDTH * std::clamp(card.progress, 0.0, 1.0));
        auto fill = engine::Quad::create(std::max(width, 1.0), MAX_PROGRESS_HEIGHT, PROGRESS_COLOR);
        fill->setName("progress");
        fill->setVisible(width >= 1);
        bar->asContainer()->addChild(fill);
    }
    if (auto experience = std::dynamic_pointer_cast<engine::TextField>(node({"topRight", "progressBar", "experienceValue"}))) {
        auto format = experience->format();
        format.font = "Lora-Bold-Numerals";
        format.size = 14;
        format.color = 0xF5EBD2;
        format.horizontalAlign = engine::HorizontalAlign::Center;
        format.verticalAlign = engine::VerticalAlign::Center;
        experience->setFormat(format);
        experience->setText(Text::byKey("EXPERIENCE-POINTS") + "   " + card.progressDescription);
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

void MainMenuView::buildNameEdit() {
    auto name = userNameText();
    auto card = node({"topRight"});
    if (!name || !card || !card->asContainer()) return;
    // A hit area over the name: the name itself stays the thing the player reads and presses.
    _editButton = engine::Button::create();
    _editButton->setStyleName(ThemeNames::NONE);
    _editButton->setHasLabelTextRenderer(false);
    auto hitArea = engine::Quad::create(name->width(), name->height(), 0x000000);
    hitArea->setAlpha(0);
    _editButton->setDefaultSkin(hitArea);
    _editButton->setIconPosition(engine::IconPosition::Right);
    _editButton->setPosition(name->x(), name->y());
    _editButton->setSize(name->width(), name->height());
    card->asContainer()->addChild(_editButton);
    std::weak_ptr<bool> alive = aliveToken();
    _editButton->addEventListener(engine::Event::TRIGGERED, [this, alive] {
        if (alive.lock()) openNameEditor();
    });

    _nameInput = engine::TextInput::create();
    _nameInput->setStyleName(ThemeNames::LOGIN_USER_NAME_TEXT_INPUT);
    _nameInput->setPosition(name->x() - 2, name->y() - 7);
    _nameInput->setSize(name->width(), name->height());
    _nameInput->setVisible(false);
    card->asContainer()->addChild(_nameInput);
    _nameInput->addEventListener(engine::TextInput::EVENT_ENTER, [this, alive] {
        if (alive.lock() && _editorOpen) confirmNameEdit();
    });
}

void MainMenuView::openNameEditor() {
    auto name = userNameText();
    if (_editorOpen || !_dimContainer || !_nameInput || !name) return;
    _editorOpen = true;
    PopUpManager::addPopUp(_dimContainer, PopUpManager::DEFAULT_POPUP_LAYER, true, false,
                           PopUpManager::emptyOverlayFactory);
    _dimContainer->setVisible(true);
    _editButton->setVisible(false);
    name->setVisible(false);
    _nameInput->setText(name->text());
    _nameInput->setVisible(true);
    // Above the dim layer while typing, where the card held it, so the name stays legible.
    if (auto* card = _nameInput->parent()) {
        const auto at = card->localToGlobal({_nameInput->x(), _nameInput->y()});
        const auto inDim = _dimContainer->globalToLocal(at);
        _nameInput->setPosition(inDim.x, inDim.y);
        _dimContainer->addChild(_nameInput);
    }
    _nameInput->setFocus();
    _nameInput->selectRange(_nameInput->text().size(), _nameInput->text().size());
}

void MainMenuView::confirmNameEdit() {
    auto name = userNameText();
    if (!_editorOpen || !name) return;
    const std::string wanted = _nameInput->text();
    _oldName = name->text();
    name->setText(wanted);
    closeNameEditor();
    std::weak_ptr<bool> alive = aliveToken();
    std::weak_ptr<engine::TextField> shown = name;
    sendRename(
        wanted, [wanted] { RemoteUserData::userLogin = wanted; },
        [alive, shown, old = _oldName] {
            // A refused name goes back to the one shown before; the screen may be gone by then.
            if (!alive.lock()) return;
            if (auto field = shown.lock()) field->setText(old);
        });
}

void MainMenuView::closeNameEditor() {
    if (!_editorOpen) return;
    _editorOpen = false;
    if (_dimContainer) {
        PopUpManager::removePopUp(_dimContainer, PopUpManager::DEFAULT_POPUP_LAYER);
        _dimContainer->setVisible(false);
    }
    if (_editButton) _editButton->setVisible(true);
    if (auto name = userNameText()) name->setVisible(true);
    if (_nameInput) {
        _nameInput->clearFocus();
        _nameInput->setVisible(false);
        auto name = userNameText();
        auto card = node({"topRight"});
        if (name && card && card->asContainer() && _nameInput->parent() != card.get()) {
            _nameInput->setPosition(name->x() - 2, name->y() - 7);
            card->asContainer()->addChild(_nameInput);
        }
    }
}

void MainMenuView::onCancelAfterDim(engine::Event&) { closeNameEditor(); }

void MainMenuView::onConfirmAfterDim(engine::Event&) { confirmNameEdit(); }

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

void MainMenuView::buildHowToPlayButton() {
    auto slot = node({"howToPlayButton"});
    if (!slot) return;
    _howToPlayButton = engine::Button::create();
    _howToPlayButton->setStyleName(ThemeNames::NONE);
    _howToPlayButton->setHasLabelTextRenderer(false);
    if (auto face = UiBuilder::findTexture("iconHowToPlay")) {
        _howToPlayButton->setDefaultSkin(engine::Image::create(face));
        auto hover = engine::Sprite::create();
        hover->addChild(engine::Image::create(face));
        if (auto ring = UiBuilder::findTexture("sidebarButtonHover")) hover->addChild(engine::Image::create(ring));
        _howToPlayButton->setHoverSkin(hover);
        auto down = engine::Image::create(face);
        down->setTint(0xB0B0B0);
        _howToPlayButton->setDownSkin(down);
    }
    UiBuilder::replaceUiElement(slot, _howToPlayButton);
    // The guide fills the screen: no side bar beside it.
    _howToPlayButton->addEventListener(engine::Event::TRIGGERED, [] {
        CustomEventDispatcher::instance().executeChangeSceneCommand(SceneConfig::TUTORIAL_SCENE_VIEW,
                                                                    engine::Value::object({{"transition", false}}));
    });
}

// The small panel with the days taken toward the chest, while today's reward is not the chest.
void MainMenuView::buildDailyPanels() {
    for (std::string_view panel : {"dailyChestPopupSmall", "dailyChestPopupBig"}) {
        if (auto found = node({panel})) found->setVisible(false);
    }
    const DailyCalendar calendar = _dailyCalendarSource ? _dailyCalendarSource() : DailyCalendar{};
    auto small = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(node({"dailyChestPopupSmall"}));
    if (!calendar.active || !small) return;
    small->setVisible(true);
    if (auto bg = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(small->getChildByName("bg"))) {
        bg->removeChildren(0, -1, true);
        auto back = engine::Quad::create(bg->width() > 0 ? bg->width() : small->width(), bg->height() > 0 ? bg->height() : small->height(), 0x000000);
        back->setAlpha(0.85);
        bg->addChild(back);
    }
    auto inner = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(small->getChildByName("innerContainer"));
    if (!inner) return;
    if (auto progress = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(inner->getChildByName("dailyChestProgress"))) {
        DailyRewardProgressContainer widget(progress);
        widget.update(calendar.current, calendar.chestOpened, false);
    }
    const auto fill = [&](std::string_view name, std::string_view key, std::uint32_t colour) {
        auto field = std::dynamic_pointer_cast<engine::TextField>(inner->getChildByName(name));
        if (!field) return;
        field->setFontName("OpenSans-Regular");
        field->setAutoScale(true);
        field->setColor(colour);
        field->setText(Text::byKey(key));
    };
    fill("topText", "SMALL-DAILY-POPUP-TITLE-1", 0xFFFFFF);
    fill("bottomText", "SMALL-DAILY-POPUP-TITLE-2", 0x66FF66);
    // The chest's own picture in place of the arrow, which opens nothing here.
    if (auto slot = inner->getChildByName("button")) {
        if (auto face = UiBuilder::findTexture(calendar.chestOpened ? "dailyChestOpened" : "dailyChestClosed")) {
            auto chest = engine::Image::create(face);
            chest->setTouchable(false);
            UiBuilder::replaceUiElement(slot, chest);
        }
    }
}

bool MainMenuView::showsDailyPanel() const {
    auto small = _tree ? _tree->getChildByName("dailyChestPopupSmall") : nullptr;
    return small && small->visible();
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
    // Built before it is shown: the keys start once the view is on the stage.
    whenOnStage(*this, _stageListener, [this](engine::Stage& onStage) {
        if (!_tree) return;
        auto buttons = _menuButtons;
        for (const auto& button : {_howToPlayButton, _settingsButton, _fbButton})
            if (button) buttons.push_back(button);
        _keys.attach(onStage, _tree);
        _keys.setButtons(std::move(buttons));
    });
}

void MainMenuView::teardown() {
    // An open editor closes as a cancel does, so its dim layer never outlives the screen.
    closeNameEditor();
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
    _howToPlayButton.reset();
    _fbButton.reset();
    if (_nameInput) _nameInput->removeFromParent(true);
    _nameInput.reset();
    _editButton.reset();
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
