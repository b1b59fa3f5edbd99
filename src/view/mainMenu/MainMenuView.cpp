/*
 * Builds the main menu from a layout tree: the player card with its name editor, the scene
 * buttons, the rank card and the daily-chest panels. createView() replaces named placeholders with
 * live controls, reading player, rank and calendar data from optional source callbacks as it goes.
 * After that, bus events refresh the two counters, and button presses change scene, open popups or
 * slide the daily panel. teardown() undoes createView(), and updateToScreenRatio() runs both to
 * rebuild for a new screen shape. Callbacks that use the view hold an alive token, since the event
 * bus and pending requests can outlast it.
 */
#include "view/mainMenu/MainMenuView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/AppConstants.h"
#include "config/SceneConfig.h"
#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/Sprite.h"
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
#include "utils/assets/RawAssetContainer.h"
#include "utils/ui/LayoutedImage.h"
#include "utils/ui/UiBuilder.h"
#include "view/common/DailyRewardProgressContainer.h"
#include "utils/ui/Scale9LayoutedImage.h"
#include "view/common/LevelBadge.h"
#include "view/common/LevelFrame.h"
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

// A zero count clears the second label instead of showing "0". Validating at once makes the change
// visible without waiting for the next layout pass.
void showCount(TwoLabelsButton& button, long long count) {
    button.setLabel2(count != 0 ? std::to_string(count) : std::string());
    button.invalidate();
    button.validate();
}

// When the factory returns no popup for the type, nothing is opened.
void openPopup(std::string_view typeId, const engine::Value& data) {
    if (auto popup = PopupFactory::createPopupByTypeId(typeId, data)) PopUpManager::addPopUp(popup);
}

// One request handler shared by all menu views. Being a function-local static, it is created on
// first use, so it can be set before any view exists and it survives rebuilds.
MainMenuView::RenameRequest& renameRequest() {
    static MainMenuView::RenameRequest request;
    return request;
}

// Exactly one route runs: the installed handler if there is one, otherwise the server command. The
// callbacks are moved into that route, so they must not be used here afterwards.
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

// Passing an empty function brings back the server command as the way to rename.
void MainMenuView::setRenameRequest(RenameRequest request) { renameRequest() = std::move(request); }

// Walks down from the tree root, one name per level, and stops at the first gap. For {"topRight",
// "progressBar", "bg"} with no progress bar, the warning names "topRight/progressBar". A null tree
// fails on the first name in the same way, and an empty path returns the tree itself.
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

// Null when the node is missing or is not a text field. It is looked up anew on each call, so it
// follows a rebuilt tree where a stored pointer would go stale.
std::shared_ptr<engine::TextField> MainMenuView::userNameText() const {
    return std::dynamic_pointer_cast<engine::TextField>(node({"topRight", "userName"}));
}

std::shared_ptr<engine::DisplayObject> MainMenuView::logo() const { return node({"logo"}); }

// The order matters: the tree must exist before any node() lookup, the buttons before their
// counters are filled, and the key navigation comes last because it collects the finished buttons.
// Without a tree the view stays empty.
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
    // This order is the one handed to the key navigation; attachKeys() appends the optional
    // buttons after it.
    _menuButtons = {play, quests, rank, _friendsButton, store, _chatButton};
    buildLevelBadge();
    buildRankCard();

    auto& bus = CustomEventDispatcher::instance();
    std::weak_ptr<bool> alive = aliveToken();
    // The bus is a singleton that outlives this view, so both listener ids are kept for teardown()
    // to unregister. The alive token covers an event that still arrives afterwards.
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
    // The bus events report later changes, so the starting counts are read once here.
    updateFriendsCounter();
    updateChatCounter();
    attachKeys();
}

// Before a login is known the name is shown empty. The format is read, changed and written back so
// that the layout's size, colour and alignment survive the font change.
void MainMenuView::buildPlayerCard() {
    if (auto name = userNameText()) {
        auto format = name->format();
        format.font = std::string(LayoutHelper::getDeviceFontName());
        name->setFormat(format);
        name->setText(RemoteUserData::userLogin.value_or(std::string()));
    }
    buildNameEdit();
}

// The level badge in "levelIcon" and the experience bar: the framed track on "bg", the bar on
// "progressBar" as wide as the level's share done, and the text over them. The bar's art is
// inset in the track's rim; too narrow for its rounded ends, it is not drawn.
void MainMenuView::buildLevelBadge() {
    // Without a source a default card is drawn. The same record supplies the level for the frame
    // and the badge and the share for the bar, so they cannot disagree.
    const PlayerCard card = _playerCardSource ? _playerCardSource() : PlayerCard{};
    buildCardFrame(card.level);
    if (auto holder = node({"topRight", "levelIcon"}); holder && holder->asContainer()) {
        auto* icon = holder->asContainer();
        icon->removeChildren(0, -1, true);
        auto badge = LevelBadge::create(card.level);
        // The badge is drawn around its centre.
        badge->setPosition(holder->width() / 2, holder->height() / 2);
        icon->addChild(badge);
    }
    // With no frame texture a plain black track of the same size takes its place, so the bar still
    // has a ground to stand on.
    if (auto track = node({"topRight", "progressBar", "bg"}); track && track->asContainer()) {
        if (auto texture = UiBuilder::findTexture("progressBarFrame")) {
            auto frame = engine::Scale9Image::create(texture, PROGRESS_FRAME_GRID);
            frame->setSize(track->width(), track->height());
            track->asContainer()->addChild(frame);
        } else {
            track->asContainer()->addChild(engine::Quad::create(track->width(), track->height(), 0x000000));
        }
    }
    if (auto bar = node({"topRight", "progressBar", "progressBar"}); bar && bar->asContainer()) {
        // The share is clamped before scaling: 1.3 fills the bar, -0.2 leaves it empty and 0.5
        // gives half of MAX_PROGRESS_WIDTH, rounded down to a whole unit.
        const double width = std::floor(MAX_PROGRESS_WIDTH * std::clamp(card.progress, 0.0, 1.0));
        auto progress = engine::Sprite::create();
        progress->setName("progress");
        const double inner = width - 2 * PROGRESS_INSET;
        // The stretched art is used once the inner width reaches PROGRESS_MIN_DRAWN. Below that,
        // or without the texture, a plain rectangle is drawn as long as at least one unit is left;
        // under one unit nothing is added.
        if (auto texture = UiBuilder::findTexture("progressBarFill"); texture && inner >= PROGRESS_MIN_DRAWN) {
            auto fill = engine::Scale9Image::create(texture, PROGRESS_FILL_GRID);
            fill->setSize(inner, MAX_PROGRESS_HEIGHT - 2 * PROGRESS_INSET);
            fill->setPosition(PROGRESS_INSET, PROGRESS_INSET);
            progress->addChild(fill);
        } else if (inner >= 1) {
            auto fill = engine::Quad::create(inner, MAX_PROGRESS_HEIGHT - 2 * PROGRESS_INSET, PROGRESS_COLOR);
            fill->setPosition(PROGRESS_INSET, PROGRESS_INSET);
            progress->addChild(fill);
        }
        // With no fill added the sprite stays hidden, but it is still in the tree under its name.
        progress->setVisible(progress->numChildren() > 0);
        bar->asContainer()->addChild(progress);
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

// The player card stands on the frame of the player's level band, over a dark backing that
// keeps the name and the bar readable on any background. Both go under everything else on the
// card and take no touches.
void MainMenuView::buildCardFrame(std::int32_t level) {
    // A missing card, or a level for which no frame is made, leaves the card without both frame
    // and backing.
    auto card = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(node({"topRight"}));
    if (!card) return;
    auto frame = LevelFrame::create(level);
    if (!frame) return;
    auto holder = engine::Sprite::create();
    holder->setName("cardFrame");
    holder->setTouchable(false);
    // Measured before the holder is attached, because the holder is larger than the card. The
    // outset counts twice, once per side: a card 200 wide with an outset of 10 gets a frame of
    // 220, placed at -10.
    const double width = card->width() + 2 * CARD_FRAME_OUTSET_X;
    const double height = card->height() + 2 * CARD_FRAME_OUTSET_Y;
    // The backing is inset by the rim on all four sides so that it does not show outside the
    // frame's edge.
    auto backing = engine::Quad::create(width - 2 * CARD_FRAME_RIM, height - 2 * CARD_FRAME_RIM, CARD_BACKING_COLOR);
    backing->setAlpha(CARD_BACKING_ALPHA);
    backing->setPosition(CARD_FRAME_RIM, CARD_FRAME_RIM);
    holder->addChild(backing);
    frame->setSize(width, height);
    holder->addChild(frame);
    holder->setPosition(-CARD_FRAME_OUTSET_X, -CARD_FRAME_OUTSET_Y);
    // Index 0 puts the frame beneath the name, the edit button and the input that
    // buildPlayerCard() has already added.
    card->addChildAt(holder, 0);
}

// The rank under the player card: the tier's badge, its name and the player's battle points.
// Without a tier table (no sign-in yet) the badge has no picture, and the card stays hidden.
void MainMenuView::buildRankCard() {
    auto card = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(node({"rankCard"}));
    if (!card) return;
    const RankCard rank = _rankCardSource ? _rankCardSource() : RankCard{};
    // The card needs both a picture and a tier name. Returning here while hidden also guarantees
    // that rank.badge is not null in the code below.
    card->setVisible(rank.badge != nullptr && !rank.tierName.empty());
    if (!card->visible()) return;
    if (auto holder = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(card->getChildByName("badgeContainer"))) {
        holder->removeChildren(0, -1, true);
        // The smaller ratio makes the whole badge fit without distortion. A badge of 120 by 80 in
        // a holder of 60 by 60 gives min(0.5, 0.75) = 0.5 and is drawn 60 by 40. The lower limit
        // of 1 avoids dividing by zero for an empty picture.
        const double scale = std::min(holder->width() / std::max(rank.badge->width(), 1.0),
                                      holder->height() / std::max(rank.badge->height(), 1.0));
        rank.badge->setScale(scale);
        // The width is read again after scaling, so the badge is centred at its drawn size. Only x
        // is set; y stays as the badge came.
        rank.badge->setX(std::floor((holder->width() - rank.badge->width()) / 2));
        holder->addChild(rank.badge);
    }
    if (auto name = std::dynamic_pointer_cast<engine::TextField>(card->getChildByName("tierName"))) {
        name->setFontName(std::string(LayoutHelper::getDeviceFontName()));
        name->setText(rank.tierName);
    }
    if (auto points = std::dynamic_pointer_cast<engine::TextField>(card->getChildByName("rankPoints"))) {
        points->setFontName("Lora-Bold-Numerals");
        points->setText(std::to_string(rank.points) + " " + Text::byKey("INFO-POINTS"));
    }
    card->setTouchable(false);
}

// Puts the button in the place of the layout slot and returns null when the slot is missing, in
// which case the button is dropped. Callers that keep the result must allow for null.
std::shared_ptr<engine::Button> MainMenuView::placeMenuButton(std::string_view name,
                                                              std::shared_ptr<engine::Button> button,
                                                              std::string_view styleName, std::string_view labelKey,
                                                              std::string_view sceneName, bool keepOwnSize) {
    auto slot = node({"menu", "menu", name});
    if (!slot) return nullptr;
    button->setStyleName(styleName);
    button->setLabel(Text::byKey(labelKey));
    // The scene name is copied into a string because the view parameter need not live as long as
    // the button. The handler does not touch this object, so it needs no alive token.
    button->addEventListener(engine::Event::TRIGGERED, [scene = std::string(sceneName)] { leaveTo(scene); });
    UiBuilder::replaceUiElement(slot, button, true, !keepOwnSize);
    // Applied after the swap, so the common menu width is the last one set. Buttons that keep
    // their own size skip this.
    if (!keepOwnSize) button->setWidth(MENU_BUTTON_WIDTH);
    return button;
}

// placeMenuButton() returns the base type, so its result serves just as a sign of success and the
// concrete button is returned. Null here makes the matching counter update do nothing.
std::shared_ptr<TwoLabelsButton> MainMenuView::placeCounterButton(std::string_view name, std::string_view styleName,
                                                                  std::string_view labelKey, std::string_view sceneName,
                                                                  std::string_view iconWith,
                                                                  std::string_view iconWithout, bool keepOwnSize) {
    auto button = TwoLabelsButton::create();
    button->setStateToIconFunction(MainHudView::countIcon(iconWith, iconWithout, 0.72));
    auto placed = placeMenuButton(name, button, styleName, labelKey, sceneName, keepOwnSize);
    return placed ? button : nullptr;
}

// Creates the press area and the hidden input together, or neither of them when the name or the
// card is missing. openNameEditor() relies on this: it checks the input and then uses the press
// area unchecked.
void MainMenuView::buildNameEdit() {
    auto name = userNameText();
    auto card = node({"topRight"});
    if (!name || !card || !card->asContainer()) return;
    // A hit area over the name: the name itself stays the thing the player reads and presses.
    _editButton = engine::Button::create();
    _editButton->setStyleName(ThemeNames::NONE);
    _editButton->setHasLabelTextRenderer(false);
    // A fully transparent skin gives the button a pressable size without covering the name beneath
    // it.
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
    // closeNameEditor() restores the input with the same offsets of 2 and 7, so the two places
    // must change together.
    _nameInput->setPosition(name->x() - 2, name->y() - 7);
    _nameInput->setSize(name->width(), name->height());
    _nameInput->setVisible(false);
    card->asContainer()->addChild(_nameInput);
    // Enter counts only while the editor is open; a late event after closing is ignored.
    _nameInput->addEventListener(engine::TextInput::EVENT_ENTER, [this, alive] {
        if (alive.lock() && _editorOpen) confirmNameEdit();
    });
}

// Every required part is checked before anything changes, so a refused call leaves the screen as
// it was. Calling it while the editor is already open does nothing.
void MainMenuView::openNameEditor() {
    auto name = userNameText();
    if (_editorOpen || !_dimContainer || !_nameInput || !name) return;
    _editorOpen = true;
    // closeNameEditor() removes the dim container from this same layer, so the two calls have to
    // name the same one.
    PopUpManager::addPopUp(_dimContainer, PopUpManager::DEFAULT_POPUP_LAYER, true, false,
                           PopUpManager::emptyOverlayFactory);
    _dimContainer->setVisible(true);
    _editButton->setVisible(false);
    name->setVisible(false);
    _nameInput->setText(name->text());
    _nameInput->setVisible(true);
    // Above the dim layer while typing, where the card held it, so the name stays legible.
    if (auto* card = _nameInput->parent()) {
        // Moving the input to another parent would make it jump, so its position goes through
        // stage coordinates. With an unscaled card at (800, 20) and the input at (50, 5), the
        // global point is (850, 25), which is then expressed in the dim container's space. The
        // container must already be on the stage for this, hence the popup call above.
        const auto at = card->localToGlobal({_nameInput->x(), _nameInput->y()});
        const auto inDim = _dimContainer->globalToLocal(at);
        _nameInput->setPosition(inDim.x, inDim.y);
        _dimContainer->addChild(_nameInput);
    }
    // Focus comes last, once the field is visible and in its final parent. The empty range at the
    // end of the text puts the caret after the last character.
    _nameInput->setFocus();
    _nameInput->selectRange(_nameInput->text().size(), _nameInput->text().size());
}

// The new name is shown at once, before the server answers. The stored login changes on success
// alone, and on failure the label returns to the old text.
void MainMenuView::confirmNameEdit() {
    auto name = userNameText();
    if (!_editorOpen || !name) return;
    const std::string wanted = _nameInput->text();
    _oldName = name->text();
    name->setText(wanted);
    // Closes the editor before the request is sent, so an answer that comes back immediately finds
    // the normal card.
    closeNameEditor();
    std::weak_ptr<bool> alive = aliveToken();
    // A rebuild replaces the label while the view itself lives on. The weak pointer then fails to
    // lock, and the new label, filled from the stored login, is left alone.
    std::weak_ptr<engine::TextField> shown = name;
    sendRename(
        wanted, [wanted] { RemoteUserData::userLogin = wanted; },
        [alive, shown, old = _oldName] {
            // A refused name goes back to the one shown before; the screen may be gone by then.
            if (!alive.lock()) return;
            if (auto field = shown.lock()) field->setText(old);
        });
}

// Shared ending for cancel, confirm and teardown. It returns at once unless the editor is open, so
// teardown() can call it unconditionally.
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
        // Moves the input from the dim container back to the card at its resting place. Without
        // this the next opening would start its coordinate conversion from the wrong parent.
        if (name && card && card->asContainer() && _nameInput->parent() != card.get()) {
            _nameInput->setPosition(name->x() - 2, name->y() - 7);
            card->asContainer()->addChild(_nameInput);
        }
    }
}

// Cancelling needs no restore step, because the typed text reaches the label in confirmNameEdit()
// alone.
void MainMenuView::onCancelAfterDim(engine::Event&) { closeNameEditor(); }

void MainMenuView::onConfirmAfterDim(engine::Event&) { confirmNameEdit(); }

void MainMenuView::scaleLogo() {
    auto picture = logo();
    if (!picture || LayoutHelper::getAspectRatio() == "4:3") return;
    // The bounds are read before the pivot changes, since moving the pivot would shift them. With
    // the pivot at the origin and the position at the old top-left corner, the logo shrinks
    // towards that corner.
    const auto bounds = picture->getBounds(picture->parent());
    picture->setPivot(0, 0);
    picture->setPosition(bounds.x, bounds.y);
    // The shrink grows with the modifier: at 0.5 half of LOGO_WIDE_SHRINK is taken off, at 1 all
    // of it.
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
    // Shown when isAir() is false, or on Steam whatever isAir() says; hidden in the remaining
    // cases.
    _settingsButton->setVisible(!AppConstants::isAir() || AppConstants::platform == AppConstants::PLATFORM_STEAM);
    std::weak_ptr<bool> alive = aliveToken();
    _settingsButton->addEventListener(engine::Event::TRIGGERED, [this, alive] {
        if (!alive.lock()) return;
        // The popup receives the view itself, so the view must be owned by a shared_ptr. The
        // strong reference is taken at press time; captured in the listener, it would form a cycle
        // from view to button and back.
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
    // Each state gets its own Image because a display object can have just one parent. Without the
    // texture the button is placed with no skins.
    if (auto face = UiBuilder::findTexture("iconHowToPlay")) {
        _howToPlayButton->setDefaultSkin(engine::Image::create(face));
        auto hover = engine::Sprite::create();
        hover->addChild(engine::Image::create(face));
        if (auto ring = UiBuilder::findTexture("sidebarButtonHover")) hover->addChild(engine::Image::create(ring));
        _howToPlayButton->setHoverSkin(hover);
        auto down = engine::Image::create(face);
        // The tint multiplies the picture's colours by 176/255, about 0.69, to darken it while
        // pressed.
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

// The daily-chest panels, while today's reward is not the chest: the small one with the days
// taken toward the chest, and the big one it slides up, presenting the chest and its skin.
void MainMenuView::buildDailyPanels() {
    // Both panels are hidden first, so the early return below leaves neither of them showing.
    for (std::string_view panel : {"dailyChestPopupSmall", "dailyChestPopupBig"}) {
        if (auto found = node({panel})) found->setVisible(false);
    }
    const DailyCalendar calendar = _dailyCalendarSource ? _dailyCalendarSource() : DailyCalendar{};
    auto small = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(node({"dailyChestPopupSmall"}));
    if (!calendar.active || !small) return;
    small->setVisible(true);
    // The small panel comes first: it sets _smallPanelBack, which the big panel's build measures.
    buildSmallDailyPanel(*small, calendar);
    buildBigDailyPanel(*small, calendar);
}

namespace {

// A press area that draws nothing.
std::shared_ptr<engine::Button> transparentButton(double width, double height) {
    auto button = engine::Button::create();
    button->setStyleName(ThemeNames::NONE);
    button->setHasLabelTextRenderer(false);
    // The skin is at least 1 by 1 even when the layout reports a zero size, while the button
    // itself keeps the size it was given.
    auto area = engine::Quad::create(std::max(width, 1.0), std::max(height, 1.0), 0x000000);
    area->setAlpha(0);
    button->setDefaultSkin(area);
    button->setSize(width, height);
    return button;
}

std::shared_ptr<engine::Quad> panelBack(double width, double height) {
    auto back = engine::Quad::create(std::max(width, 1.0), std::max(height, 1.0), 0x000000);
    back->setAlpha(MainMenuView::PANEL_BACK_ALPHA);
    return back;
}

// An arrow that only shows where to press: the press areas over it take the touches.
std::shared_ptr<engine::Button> arrowInPlaceOf(const std::shared_ptr<engine::DisplayObject>& slot,
                                               std::string_view styleName, double dx, double dy) {
    auto arrow = engine::Button::create();
    arrow->setStyleName(styleName);
    arrow->setHasLabelTextRenderer(false);
    arrow->setTouchable(false);
    // If the slot is missing, the arrow is still returned but belongs to no parent, so callers can
    // toggle it without a special case.
    if (slot && slot->parent()) UiBuilder::replaceUiElement(slot, arrow, true, false);
    arrow->validate();
    arrow->setScale(0.5);
    // dx and dy are added to the position the arrow has after the swap; they make up for drawing
    // it at half size.
    arrow->setPosition(arrow->x() + dx, arrow->y() + dy);
    return arrow;
}

// Accepts a null or non-text node and ignores it, so lookups can be passed in directly. Leaving
// out the colour or the font keeps the layout's own.
void showText(const std::shared_ptr<engine::DisplayObject>& node, std::string_view key,
              std::optional<std::uint32_t> colour = std::nullopt, std::string_view font = {}) {
    auto field = std::dynamic_pointer_cast<engine::TextField>(node);
    if (!field) return;
    if (!font.empty()) field->setFontName(std::string(font));
    field->setAutoScale(true);
    if (colour) field->setColor(*colour);
    field->setText(Text::byKey(key));
}

}  // namespace

void MainMenuView::buildSmallDailyPanel(engine::DisplayObjectContainer& small, const DailyCalendar& calendar) {
    if (auto bg = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(small.getChildByName("bg"))) {
        bg->removeChildren(0, -1, true);
        // Once emptied, the background may report no size, so each dimension falls back to the
        // whole panel's on its own.
        bg->addChild(panelBack(bg->width() > 0 ? bg->width() : small.width(), bg->height() > 0 ? bg->height() : small.height()));
        // Kept because opening and closing the big panel hide and show this back, and the content
        // is centred on its width.
        _smallPanelBack = bg;
    }
    auto inner = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(small.getChildByName("innerContainer"));
    if (inner) {
        // Centred in its slot, left of the texts.
        _showArrow = arrowInPlaceOf(inner->getChildByName("button"), ThemeNames::MENU_UP_SMALL_BUTTON, 9, 5);
        if (auto progress = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(inner->getChildByName("dailyChestProgress"))) {
            _dailyProgress.emplace(progress);
            _dailyProgress->update(calendar.current, calendar.chestOpened, false);
        }
        showText(inner->getChildByName("topText"), "SMALL-DAILY-POPUP-TITLE-1", 0xFFFFFF, "OpenSans-Regular");
        showText(inner->getChildByName("bottomText"), "SMALL-DAILY-POPUP-TITLE-2", 0x66FF66, "OpenSans-Regular");
    }
    // Over the whole small panel: the first slides the big panel up, the second (shown while it
    // is up) slides it down again.
    std::weak_ptr<bool> alive = aliveToken();
    _openBigArea = transparentButton(small.width(), small.height());
    _openBigArea->addEventListener(engine::Event::TRIGGERED, [this, alive] {
        if (alive.lock()) forceShowBigDailyPopup();
    });
    small.addChild(_openBigArea);
    // Added after the opening area and so lying above it. While visible it takes the press, which
    // is why the opening area is never hidden.
    _closeBigArea = transparentButton(small.width(), small.height());
    _closeBigArea->setVisible(false);
    _closeBigArea->addEventListener(engine::Event::TRIGGERED, [this, alive] {
        if (alive.lock()) hideBigDailyPopup();
    });
    small.addChild(_closeBigArea);
}

// Runs after the small panel is built, because it also lays out that panel's content. The big
// panel stays hidden here until forceShowBigDailyPopup().
void MainMenuView::buildBigDailyPanel(engine::DisplayObjectContainer& small, const DailyCalendar& calendar) {
    _bigPanel = node({"dailyChestPopupBig"});
    auto list = std::dynamic_pointer_cast<engine::LayoutGroup>(node({"dailyChestPopupBig", "list"}));
    if (!_bigPanel || !list) return;
    const double stageHeight = LayoutHelper::getStageHeight();
    const bool wide = LayoutHelper::getAspectRatio() != "4:3";
    // Zero on 4:3 screens, which cancels every shrink that is multiplied by it.
    const double modifier = wide ? LayoutHelper::getAspectRatioModifier() : 0;
    list->setBackgroundSkin(panelBack(list->width(), stageHeight));
    list->setHeight(stageHeight);

    std::weak_ptr<bool> alive = aliveToken();
    _bigCloseAreas.clear();
    // One strip at the top and one at the foot, each as high as the small panel: with a stage of
    // 768 and a panel of 100 they sit at 0 and 668. They are left out of the list's layout so that
    // they keep these positions and do not push the texts.
    for (const double y : {0.0, stageHeight - small.height()}) {
        auto area = transparentButton(list->width(), small.height());
        area->setIncludeInLayout(false);
        area->setPosition(0, y);
        area->addEventListener(engine::Event::TRIGGERED, [this, alive] {
            if (alive.lock()) hideBigDailyPopup();
        });
        _bigCloseAreas.push_back(area);
    }

    auto titles = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(list->getChildByName("titleContainer"));
    if (titles) {
        _hideArrow = arrowInPlaceOf(titles->getChildByName("button"), ThemeNames::MENU_DOWN_SMALL_BUTTON, 3, 0);
        showText(titles->getChildByName("title"), "BIG-DAILY-POPUP-TITLE-TOP");
    }
    showText(list->getChildByName("title_2"), "BIG-DAILY-POPUP-TITLE-TOP-1");
    showText(list->getChildByName("desc_1"), "BIG-DAILY-POPUP-DESC-1");
    if (wide) {
        const auto shrink = [&](const std::shared_ptr<engine::DisplayObject>& field, double by) {
            // The loss is the given share times the modifier: a field 100 high with 0.2 at a
            // modifier of 0.5 becomes 90.
            if (field) field->setHeight(field->height() * (1 - by * modifier));
        };
        shrink(titles ? titles->getChildByName("title") : nullptr, 0.2);
        shrink(list->getChildByName("title_2"), 0.2);
        shrink(list->getChildByName("desc_1"), 0.4);
    }
    if (auto holder = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(list->getChildByName("pictureContainer"))) {
        // The holder is shrunk before the picture is centred and the clip is set, because both
        // read its final height.
        if (wide) holder->setHeight(holder->height() * (1 - 0.2 * modifier));
        // Centred in the frame, which cuts it on wide screens.
        if (!calendar.chestSkinPicture.empty()) {
            auto picture = RawAssetContainer::create(calendar.chestSkinPicture, CHEST_PICTURE_WIDTH, CHEST_PICTURE_HEIGHT,
                                                     true, true);
            // The offset is negative when the picture is larger than the frame: 400 in 300 gives
            // -50, which cuts both sides equally.
            picture->setPosition(std::floor((holder->width() - CHEST_PICTURE_WIDTH) / 2),
                                 std::floor((holder->height() - CHEST_PICTURE_HEIGHT) / 2));
            holder->addChild(picture);
        }
        holder->setClipRect(engine::Rectangle{0, 0, holder->width(), holder->height()});
    }
    if (auto progress = list->getChildByName("chestProgress")) progress->setVisible(false);
    // The top and bottom strips go on after the layout's own children, so they take the
    // presses over the title and the foot of the panel.
    for (const auto& area : _bigCloseAreas) list->addChild(area);

    // The small panel's content is centred on its own back (the panel stands beside the
    // menu's column here, not under the big panel) and, on wide screens, shrunk to its foot.
    if (auto inner = small.getChildByName("innerContainer")) {
        // The back is preferred to the whole panel as the width to centre on; without a back the
        // panel's own width serves.
        const double backWidth = _smallPanelBack ? _smallPanelBack->width() : small.width();
        if (wide) {
            // Scaling comes first because the width and height read below include it. With a back
            // 100 high and content now 90 high, y moves down by 10, so the content rests on the
            // foot.
            inner->setScale(1 - 0.1 * modifier);
            inner->setX(std::floor((backWidth - inner->width()) / 2));
            const double back = _smallPanelBack ? _smallPanelBack->height() : small.height();
            inner->setY(inner->y() + back - inner->height());
        } else {
            inner->setX(std::floor((backWidth - inner->width()) / 2) + 6);
        }
    }
    // Lays the list out now, after all children and heights are final, instead of during the first
    // slide.
    list->invalidate();
    list->validate();
}

// Starts from below the stage on every call, even if a slide was under way. Any running tween is
// removed first so that two tweens do not fight over the same y.
void MainMenuView::forceShowBigDailyPopup() {
    if (!_bigPanel) return;
    const auto& clock = JugglerController::instance().menu();
    if (clock) clock->removeTweens(_bigPanel);
    _bigPanelUp = true;
    _bigPanel->setY(LayoutHelper::getStageHeight());
    _bigPanel->setVisible(true);
    // Held weakly so that the tween does not keep the back alive after teardown. The back is
    // hidden when the slide ends, so it stays visible while the panel is still rising.
    std::weak_ptr<engine::DisplayObject> back = _smallPanelBack;
    if (clock) {
        clock->tween(_bigPanel, BIG_PANEL_SLIDE_TIME, {{"y", 0}}).get()->onComplete([back] {
            if (auto shown = back.lock()) shown->setVisible(false);
        });
    } else {
        // Without a clock the end state is set directly: panel at the top, back hidden.
        _bigPanel->setY(0);
        if (_smallPanelBack) _smallPanelBack->setVisible(false);
    }
    if (_closeBigArea) _closeBigArea->setVisible(true);
    if (_showArrow) _showArrow->setVisible(false);
}

void MainMenuView::hideBigDailyPopup() {
    if (!_bigPanel) return;
    const auto& clock = JugglerController::instance().menu();
    // Removing an unfinished opening slide also drops its completion callback, which would
    // otherwise hide the small panel's back after it is shown again below.
    if (clock) clock->removeTweens(_bigPanel);
    _bigPanelUp = false;
    if (auto small = node({"dailyChestPopupSmall"})) small->setVisible(true);
    // Slides from wherever the panel is now, so an interrupted opening reverses smoothly. The
    // panel ends below the stage and keeps its visible flag.
    if (clock) clock->tween(_bigPanel, BIG_PANEL_SLIDE_TIME, {{"y", LayoutHelper::getStageHeight()}});
    else _bigPanel->setY(LayoutHelper::getStageHeight());
    if (_closeBigArea) _closeBigArea->setVisible(false);
    if (_showArrow) _showArrow->setVisible(true);
    if (_smallPanelBack) _smallPanelBack->setVisible(true);
}

// Looks in the tree directly instead of through node(), so asking before the view is built, or
// with a layout lacking the panel, logs no warning.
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
    // The wish is stored apart from the button, so a call made before createView() takes effect
    // here, and a rebuild keeps the last choice.
    _fbButton->setVisible(_fbButtonWanted);
    _fbButton->addEventListener(engine::Event::TRIGGERED,
                                [] { openPopup("popup-facebookConnect", engine::Value::object()); });
}

void MainMenuView::addFBConnectButton() {
    _fbButtonWanted = true;
    if (_fbButton) _fbButton->setVisible(true);
}

// Hides the button without destroying it, so addFBConnectButton() can show it again.
void MainMenuView::removeFBConnectButton() {
    _fbButtonWanted = false;
    if (_fbButton) _fbButton->setVisible(false);
}

void MainMenuView::updateFriendsCounter() {
    if (!_friendsButton) return;
    const long long count = MainHudView::onlineFriendsCount();
    // A negative count is treated as zero, so -1 leaves the label blank instead of showing a minus
    // sign.
    showCount(*_friendsButton, count > 0 ? count : 0);
}

void MainMenuView::updateChatCounter() {
    if (!_chatButton) return;
    showCount(*_chatButton, MainHudView::unreadMessagesCount());
}

void MainMenuView::attachKeys() {
    // Built before it is shown: the keys start once the view is on the stage.
    whenOnStage(*this, _stageListener, [this](engine::Stage& onStage) {
        // The tree can already be torn down by the time the stage callback runs.
        if (!_tree) return;
        // Works on a copy, so the optional buttons do not pile up in _menuButtons.
        auto buttons = _menuButtons;
        for (const auto& button : {_howToPlayButton, _settingsButton, _fbButton})
            if (button) buttons.push_back(button);
        _keys.attach(onStage, _tree);
        _keys.setButtons(std::move(buttons));
    });
}

// Ends everything that reaches outside the tree (popup, tweens, bus and stage listeners) and then
// drops the references. Handles are zeroed and pointers reset, so a second call finds nothing left
// to undo.
void MainMenuView::teardown() {
    // An open editor closes as a cancel does, so its dim layer never outlives the screen.
    closeNameEditor();
    if (_bigPanel) {
        // The clock is shared, so a slide still running would go on moving a panel of the old
        // tree.
        if (const auto& clock = JugglerController::instance().menu()) clock->removeTweens(_bigPanel);
    }
    _bigPanel.reset();
    _bigPanelUp = false;
    _smallPanelBack.reset();
    _showArrow.reset();
    _hideArrow.reset();
    _openBigArea.reset();
    _closeBigArea.reset();
    _bigCloseAreas.clear();
    if (_dailyProgress) _dailyProgress->clean();
    _dailyProgress.reset();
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
    // Removed explicitly because the input has been moved between the card and the dim container
    // while editing.
    if (_nameInput) _nameInput->removeFromParent(true);
    _nameInput.reset();
    _editButton.reset();
    if (_dimContainer) _dimContainer->removeFromParent(true);
    _dimContainer.reset();
    _dimIMG.reset();
    // Released last, because closeNameEditor() above still looks nodes up in it.
    _tree.reset();
}

// Rebuilds the whole view instead of adjusting it. The sources are asked again, an open name edit
// is cancelled and the big daily panel comes back closed. teardown() must come before
// removeChildren() so that the tweens and listeners are gone before the objects they use.
void MainMenuView::updateToScreenRatio(bool) {
    if (!_tree) return;
    teardown();
    removeChildren(0, -1, true);
    createView();
}

// The view's own parts are released before the base class cleans up, while the listener removal in
// teardown() still has an intact view to work on.
void MainMenuView::clean() {
    teardown();
    BaseView::clean();
}

}  // namespace vortalis
