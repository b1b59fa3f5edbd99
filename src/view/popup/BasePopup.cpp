/*
 * Builds a popup from a JSON layout and a description, and carries it through to its close.
 * construct() loads the skin and settles the five containers; the first arrival on stage runs
 * initializeHandler(), which fills them, and subclasses extend that step. Clicks, easy close and
 * the keys lead to the OK or cancel handler, which store the answer in _exitData, or straight to
 * hide(). closePopup() then takes the popup off, reports the answer and cleans up. The flags
 * _closing and _cleaned make late triggers and key presses do nothing.
 */
#include "view/popup/BasePopup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/UnseededRandom.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/TouchEvent.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Label.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "utils/ui/UiBuilder.h"
#include "view/popup/PopUpManager.h"

namespace vortalis {

namespace {

constexpr std::string_view MENU_NEXT_BUTTON = "MENU_NEXT_BUTTON";
constexpr std::string_view CLOSE_LABELED_BUTTON = "CLOSE_LABELED_BUTTON";
constexpr std::string_view CLOSE_BUTTON = "CLOSE_BUTTON";

void removeFrom(std::vector<std::shared_ptr<engine::Button>>& list, const engine::Button* button) {
    std::erase_if(list, [button](const auto& entry) { return entry.get() == button; });
}

// The listeners go first, so that nothing raised by the removal or the disposal reaches a handler.
void takeDown(const std::shared_ptr<engine::Button>& button) {
    button->removeEventListeners();
    button->removeFromParent();
    button->dispose();
}

}  // namespace

// An empty style id falls back to DEFAULT_STYLE. The exit data starts as an empty object, so a
// close without an answer still hands its listeners an object, just one without EXIT_BY.
BasePopup::BasePopup(std::shared_ptr<PopupBehavior> description, engine::Value data, std::string styleJsonFileId,
                     bool isEasyClose)
    : _description(std::move(description)),
      _data(std::move(data)),
      _styleJsonFileId(styleJsonFileId.empty() ? std::string(DEFAULT_STYLE) : std::move(styleJsonFileId)),
      _exitData(engine::Value::object()),
      _isEasyClose(isEasyClose) {}

BasePopup::~BasePopup() {
    // A popup that dies unclosed must leave nothing on the bus.
    if (!_busListeners.empty()) {
        // After clean() the list is empty and this block is skipped.
        auto& bus = CustomEventDispatcher::instance();
        for (auto id : _busListeners) bus.removeEventListener(id);
    }
}

// The array is static because the span only points at it and must stay valid after the return.
std::span<const std::string_view> BasePopup::styleKinds() const {
    // A kind the theme does not know: the popup keeps the skin of its layout.
    static constexpr std::array<std::string_view, 1> KINDS = {STYLE_KIND};
    return KINDS;
}

// Second half of the construction, apart from the constructor because shared_from_this() needs a
// shared_ptr that already owns the popup. The listener holds a weak pointer: a strong one, kept by
// the popup's own listener list, would keep the popup alive for ever.
void BasePopup::construct() {
    initStyle();
    std::weak_ptr<BasePopup> weak = std::static_pointer_cast<BasePopup>(shared_from_this());
    _stageListener = addEventListener(engine::Event::ADDED_TO_STAGE, [weak] {
        if (auto popup = weak.lock()) popup->onFirstAddedToStage();
    });
    if (_isEasyClose) easyClose();
    // A window that changes shape while the popup is up (or waiting in its queue) gets a popup
    // of its new size, which its layer then centres again.
    listenOnBus(engine::Event::RESIZE, [](BasePopup& popup, engine::Event&) { popup.updateToScreenRatio(); });
}

// Looks for the named child directly under the skin and uses it if it is a container. Otherwise it
// adds an empty group of that name to the popup, so the callers can add children without checking
// whether the layout had the node.
std::shared_ptr<engine::DisplayObjectContainer> BasePopup::takeContainer(std::string_view name) {
    if (auto* skin = _skin ? _skin->asContainer() : nullptr) {
        if (auto child = skin->getChildByName(name)) {
            // The layout's box is a placeholder: the group measures what it is given, so a
            // second button grows the corner's stack instead of falling off the screen.
            if (auto group = std::dynamic_pointer_cast<engine::LayoutGroup>(child)) {
                group->setSize(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
            }
            if (auto container = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child)) return container;
        }
    }
    auto group = engine::LayoutGroup::create();
    group->setName(std::string(name));
    addChild(group);
    return group;
}

// Returns one line of text per problem, or an empty string when none is found. It only reports:
// what to do with a faulty layout is left to the caller.
std::string BasePopup::checkLayout(const engine::Value& layout, std::string_view layoutId) {
    if (!layout.isObject()) return "layout \"" + std::string(layoutId) + "\" is not loaded\n";
    std::string problems;
    const auto& assets = GameAssetManager::instance();
    // A lambda cannot name itself, so it is passed in as `self` to recurse. The path grows with
    // each level, as in "popup/footer/ok", to show where a problem sits.
    const auto walk = [&](const auto& self, const engine::Value& node, const std::string& path, int depth) -> void {
        // Stops at the builder's own depth limit, counting the top node as 0, which also bounds
        // the recursion.
        if (depth > UiBuilder::MAX_DEPTH) return;
        const std::string kind = node.get("type").toText();
        const std::string where = "layout \"" + std::string(layoutId) + "\" node \"" + path + "\"";
        if (kind != "movie clip" && kind != "bitmap" && kind != "text" && kind != "button")
            problems += where + ": unknown node type \"" + kind + "\"\n";
        std::string texture = node.has("texture") ? node.get("texture").toText() : std::string();
        // Cuts from the last dot on, since textures are looked up without extension:
        // "panel.big.png" becomes "panel.big".
        if (const auto dot = texture.rfind('.'); dot != std::string::npos) texture.erase(dot);
        // An absent, empty or literal "null" texture means the node has none and is no problem.
        if (!texture.empty() && texture != "null" && !assets.hasTexture(texture))
            problems += where + ": texture \"" + texture + "\" is not loaded\n";
        const engine::Value children = node.get("children");
        for (std::size_t i = 0; i < children.size(); ++i) {
            const engine::Value child = children.at(i);
            self(self, child, path + "/" + child.get("name").toText(), depth + 1);
        }
    };
    walk(walk, layout, layout.get("name").toText(), 0);
    return problems;
}

// Problems are logged but do not stop the popup. A layout that is not an object gives a null skin,
// and takeContainer() then makes all five containers itself; one with a bad node is still handed
// to the builder.
void BasePopup::initStyle() {
    const engine::Value layout = GameAssetManager::instance().getJson(_styleJsonFileId);
    _layoutProblems = checkLayout(layout, _styleJsonFileId);
    if (!_layoutProblems.empty()) {
        Debug::error("Popup of type \"" + popupType() + "\": " + _layoutProblems, Debug::LOG_LEVEL_CRITICAL, false);
    }
    useSkin(layout.isObject() ? UiBuilder::buildUI(layout, _styleJsonFileId) : nullptr);
}

// _skin must be set before the containers are taken, as takeContainer() searches it. The indexes
// tie each field to its place in CONTAINER_NAMES, so reordering that array would swap the
// containers.
void BasePopup::useSkin(std::shared_ptr<engine::DisplayObject> skin) {
    _skin = std::move(skin);
    if (_skin) setBackgroundSkin(_skin);
    _closeButtonContainer = takeContainer(CONTAINER_NAMES[0]);
    _buttonsContainer = takeContainer(CONTAINER_NAMES[1]);
    _descContainer = takeContainer(CONTAINER_NAMES[2]);
    _headerContainer = takeContainer(CONTAINER_NAMES[3]);
    _cancelButtonsContainer = takeContainer(CONTAINER_NAMES[4]);
    updateToScreenRatio();
}

// The popup is always as large as the stage, so positions worked out from width() are stage
// positions.
void BasePopup::updateToScreenRatio(bool) {
    setSize(LayoutHelper::getStageWidth(), LayoutHelper::getStageHeight());
    setX(0);
}

std::string BasePopup::popupType() const { return _description ? _description->popupType() : std::string(); }

// Picks the most telling name at hand: the type id, then the header key if the type is NO_TYPE,
// then the popup type. Once clean() has dropped the description only the placeholder text is left,
// so log before cleaning.
std::string BasePopup::typeIdForLog() const {
    if (!_description) return "(no description)";
    if (!_description->typeId().empty()) return _description->typeId();
    // A popup made in code names no type: its header's key tells a reader which one it is.
    if (_description->popupType() == NO_TYPE && _description->headerText()) return *_description->headerText();
    return _description->popupType();
}

std::shared_ptr<engine::DisplayObject> BasePopup::getSkinChild(std::string_view name) const {
    auto* skin = _skin ? _skin->asContainer() : nullptr;
    return skin ? skin->getChildByName(name) : nullptr;
}

// Searches depth first and does not test the root itself. An earlier child's whole subtree comes
// before the next sibling: with children A (holding an "x") and then "x", the one inside A is
// returned.
std::shared_ptr<engine::DisplayObject> BasePopup::findDescendant(engine::DisplayObject* root, std::string_view name) {
    auto* container = root ? root->asContainer() : nullptr;
    if (!container) return nullptr;
    for (int i = 0; i < container->numChildren(); ++i) {
        auto child = container->getChildAt(i);
        if (child->name() == name) return child;
        if (auto found = findDescendant(child.get(), name)) return found;
    }
    return nullptr;
}

// Null when the header container has no direct child "header" that is a text field;
// addHeaderText() then drops its text.
std::shared_ptr<engine::TextField> BasePopup::headerField() const {
    if (!_headerContainer) return nullptr;
    return std::dynamic_pointer_cast<engine::TextField>(_headerContainer->getChildByName("header"));
}

// Builds the content once, however often the popup is added to a stage. The flag is set before the
// work, so an add raised during it cannot start a second build.
void BasePopup::onFirstAddedToStage() {
    if (_initialized || _cleaned) return;
    _initialized = true;
    removeEventListener(_stageListener);
    _stageListener = 0;
    initializeHandler();
    playShowSound();
    show();
    Debug::log("Popup shown: " + typeIdForLog());
}

void BasePopup::playShowSound() {
    // Scales the random number to an index. With three sounds 0.5 gives 1; should the number ever
    // reach 1, the index 3 would be cut to 2 by the min below.
    const auto pick = static_cast<std::size_t>(engine::UnseededRandom::next() * SHOW_SOUNDS.size());
    auto request = engine::Value::object({{"name", std::string(SHOW_SOUNDS[std::min(pick, SHOW_SOUNDS.size() - 1)])},
                                          {"sceneName", "common"},
                                          {"duplicate", true}});
    if (const auto& transform = AccountCache::instance().soundsTransform()) request.set("transform", transform->volume);
    SoundManager::instance().playSound(request);
}

// Subclasses call this first and then change or add to what it built.
void BasePopup::initializeHandler() {
    setHeaderStyleName(HEADER_STYLE);
    createLayout();
    createButtons();
    createTexts();
}

void BasePopup::createLayout() {
    auto layout = std::make_shared<engine::VerticalLayout>();
    layout->setHorizontalAlign(engine::HorizontalLayoutAlign::Center);
    layout->setVerticalAlign(engine::VerticalLayoutAlign::Top);
    layout->setGap(14);
    layout->setPadding(10);
    setLayout(layout);
    setHorizontalScrollPolicy(engine::ScrollPolicy::Off);
    setVerticalScrollPolicy(engine::ScrollPolicy::Off);
}

// A missing key in the description means no such button. OK goes to the buttons container, a
// labelled cancel to the container footerCancel picks, and the cross to the close button
// container.
void BasePopup::createButtons() {
    if (!_description) return;
    if (const auto& key = _description->okButtonText()) addFooterOKButton(buildButton(*key));
    if (const auto& key = _description->cancelButtonText())
        addFooterCancelButton(buildButton(*key), _description->footerCancel());
    if (_description->useHeaderX()) {
        auto cross = engine::Button::create();
        cross->setName("closeCross");
        // The cross keeps an empty label, which is how usableCross() tells it from a labelled
        // cancel button.
        cross->setHasLabelTextRenderer(false);
        cross->styleNameList().add(CLOSE_BUTTON);
        // The cross does not come from buildButton(), so it is listed here for clean() to take
        // down. Disabling with `any` walks _buttons and does not reach it.
        _otherButtons.push_back(cross);
        addFooterCancelButton(cross, false);
    }
}

void BasePopup::createTexts() {
    if (!_description) return;
    if (const auto& key = _description->headerText()) addHeaderText(*key);
    if (const auto& key = _description->messageText()) addMessageText(*key);
}

// An empty key gives an empty text without a lookup.
std::string BasePopup::localized(std::string_view key) { return key.empty() ? std::string() : Text::byKey(key); }

// The key wins over the plain text when both are given. The button is recorded for clean(), but it
// has no parent and no handler until one of the add or register methods gets it.
std::shared_ptr<engine::Button> BasePopup::buildButton(std::string_view buttonTextKey, std::string_view buttonText) {
    auto button = engine::Button::create();
    button->setLabel(buttonTextKey.empty() ? std::string(buttonText) : localized(buttonTextKey));
    _buttons.push_back(button);
    return button;
}

// The button is held by the popup, so its handler holds the popup weakly to avoid a cycle. The
// check on _cleaned ignores a trigger that comes after the close.
void BasePopup::wireTrigger(const std::shared_ptr<engine::Button>& button, bool ok) {
    std::weak_ptr<BasePopup> weak = std::static_pointer_cast<BasePopup>(shared_from_this());
    button->addEventListener(engine::Event::TRIGGERED, [weak, ok] {
        auto popup = weak.lock();
        if (!popup || popup->_cleaned) return;
        if (ok)
            popup->okButtonTriggeredHandler();
        else
            popup->cancelButtonTriggeredHandler();
    });
}

void BasePopup::addFooterOKButton(const std::shared_ptr<engine::Button>& button) {
    button->setStyleName(MENU_NEXT_BUTTON);
    _buttonsContainer->addChild(button);
    _okButtons.push_back(button);
    wireTrigger(button, true);
}

void BasePopup::addFooterCancelButton(const std::shared_ptr<engine::Button>& button, bool footerCancel) {
    button->styleNameList().add(CLOSE_LABELED_BUTTON);
    addCancelButton(button, footerCancel);
    _cancelButtons.push_back(button);
    wireTrigger(button, false);
}

void BasePopup::addCancelButton(const std::shared_ptr<engine::Button>& button, bool footerCancel) {
    (footerCancel ? _cancelButtonsContainer : _closeButtonContainer)->addChild(button);
}

// Takes in a button that already has its place on screen: it is listed and wired as an OK, but not
// added to a container.
void BasePopup::registerOkButton(const std::shared_ptr<engine::Button>& button) {
    _okButtons.push_back(button);
    // A button from buildButton() is already in _buttons; listing it here too would make clean()
    // take it down twice.
    if (std::find(_buttons.begin(), _buttons.end(), button) == _buttons.end()) _otherButtons.push_back(button);
    wireTrigger(button, true);
}

void BasePopup::registerCancelButton(const std::shared_ptr<engine::Button>& button) {
    _cancelButtons.push_back(button);
    if (std::find(_buttons.begin(), _buttons.end(), button) == _buttons.end()) _otherButtons.push_back(button);
    wireTrigger(button, false);
}

// Adds the button to the display and nothing more: the caller wires its trigger, and clean() takes
// it down only if it came from buildButton() or was registered.
void BasePopup::addFooterButton(const std::shared_ptr<engine::Button>& button) { _buttonsContainer->addChild(button); }

void BasePopup::addHeaderCancelButton(const std::shared_ptr<engine::Button>& button) {
    button->styleNameList().add(CLOSE_BUTTON);
    // Out of the layout, or the popup's vertical layout would move the cross into its column.
    button->setIncludeInLayout(false);
    // The qualified call goes past any addChild override in between, so the cross becomes a direct
    // child of the popup itself.
    engine::DisplayObjectContainer::addChild(button);
    // Inside the top right corner: a popup as wide as the stage would leave a cross placed past
    // its edge off the screen.
    button->validate();
    // The width is known only after the validation above. A cross 60 wide in a popup of 1200 lands
    // at 1200 - 60 - 15 = 1125.
    button->setPosition(width() - button->width() - 15, 14);
    _cancelButtons.push_back(button);
    if (std::find(_buttons.begin(), _buttons.end(), button) == _buttons.end()) _otherButtons.push_back(button);
    wireTrigger(button, false);
}

// The button leaves each list before it is taken down, so a later clean() does not dispose it
// again.
void BasePopup::removeButton(const std::shared_ptr<engine::Button>& button) {
    if (!button) return;
    removeFrom(_buttons, button.get());
    removeFrom(_okButtons, button.get());
    removeFrom(_cancelButtons, button.get());
    removeFrom(_otherButtons, button.get());
    takeDown(button);
}

// `any` covers the buttons from buildButton() and makes the other two flags irrelevant; without it
// they work independently. A disabled button also stops being usable, so the answers to the back
// and Enter keys can change with this call.
void BasePopup::disableButtons(bool any, bool okButtons, bool cancelButtons) {
    if (any) {
        for (auto& button : _buttons) button->setEnabled(false);
        return;
    }
    if (okButtons)
        for (auto& button : _okButtons) button->setEnabled(false);
    if (cancelButtons)
        for (auto& button : _cancelButtons) button->setEnabled(false);
}

void BasePopup::enableButtons(bool any, bool okButtons, bool cancelButtons) {
    if (any) {
        for (auto& button : _buttons) button->setEnabled(true);
        return;
    }
    if (okButtons)
        for (auto& button : _okButtons) button->setEnabled(true);
    if (cancelButtons)
        for (auto& button : _cancelButtons) button->setEnabled(true);
}

std::shared_ptr<engine::Label> BasePopup::addMessageText(std::string_view textKey, std::string_view frameName,
                                                         double framePadding, std::string_view text) {
    auto label = engine::Label::create(textKey.empty() ? std::string(text) : localized(textKey));
    label->setStyleName(MESSAGE_STYLE);
    label->setWordWrap(true);
    // Leaves 100 on each side when centred: a popup 1200 wide gives a label of 1000, and one under
    // 200 gives 0 instead of a negative width.
    label->setWidth(std::max(0.0, width() - 200));
    _messageLabels.push_back(label);
    // A frame whose texture is not loaded is left out and the label is added bare, so the message
    // still shows.
    auto texture = frameName.empty() ? nullptr : GameAssetManager::instance().getTexture(frameName);
    if (!frameName.empty() && texture) {
        auto framed = engine::LayoutGroup::create();
        const double w = texture->width(), h = texture->height();
        // The middle third of the texture stretches and the corners keep their size: a 90 x 60
        // texture has the centre {30, 20, 30, 20}.
        framed->setBackgroundSkin(engine::Scale9Image::create(texture, {w / 3, h / 3, w / 3, h / 3}));
        auto layout = std::make_shared<engine::VerticalLayout>();
        layout->setPadding(framePadding);
        framed->setLayout(layout);
        framed->addChild(label);
        _descContainer->addChild(framed);
    } else {
        _descContainer->addChild(label);
    }
    // Measures the label now, so the caller can read its size on return.
    label->validate();
    return label;
}

void BasePopup::addHeaderText(std::string_view textKey, std::string_view text) {
    if (auto field = headerField()) field->setText(textKey.empty() ? std::string(text) : localized(textKey));
}

// The answer is stored before hide(), because closePopup() copies _exitData while it runs. A plain
// hide() stores none and is logged as "none".
void BasePopup::okButtonTriggeredHandler() {
    _exitData.set(std::string(EXIT_BY), std::string(EXIT_BY_OK));
    hide();
}

void BasePopup::cancelButtonTriggeredHandler() {
    _exitData.set(std::string(EXIT_BY), std::string(EXIT_BY_CANCEL));
    hide();
}

void BasePopup::hide() { closePopup(); }

// Makes a touch on the popup count as OK. Calling it again adds no second listener.
void BasePopup::easyClose() {
    if (_touchListener) return;
    std::weak_ptr<BasePopup> weak = std::static_pointer_cast<BasePopup>(shared_from_this());
    _touchListener = addEventListener(engine::TouchEvent::TOUCH, [weak](engine::TouchEvent& event) {
        auto popup = weak.lock();
        if (!popup || popup->_cleaned || event.touches().empty()) return;
        // Only the start of a touch counts, so the end of one that was already down when the popup
        // opened does not close it.
        if (event.touches().front().phase != engine::TouchPhase::Began) return;
        // Keeps the listeners that would come next from acting on a popup that is about to close.
        event.stopImmediatePropagation();
        popup->okButtonTriggeredHandler();
    });
}

// The flag does two things: it prevents a second listener, and it makes backKeyAnswer() choose
// Back ahead of the buttons.
void BasePopup::hideOnBackEvent() {
    if (_listensToBack) return;
    _listensToBack = true;
    listenOnBus(GO_BACK, [](BasePopup& popup, engine::Event&) { popup.hide(); });
}

// A button counts only if a player could press it: on stage, enabled, and with no hidden or fully
// transparent parent up to the top. A visible button in a hidden container is therefore not
// usable.
bool BasePopup::isUsable(const std::shared_ptr<engine::Button>& button) {
    if (!button || !button->stage() || !button->isEnabled()) return false;
    for (const engine::DisplayObject* at = button.get(); at; at = at->parent())
        if (!at->visible() || at->alpha() <= 0) return false;
    return true;
}

std::shared_ptr<engine::Button> BasePopup::usableCross() const {
    for (const auto& button : _cancelButtons)
        if (button->label().empty() && isUsable(button)) return button;
    return nullptr;
}

// With several usable OK buttons, the one registered first wins.
std::shared_ptr<engine::Button> BasePopup::firstUsableOk() const {
    for (const auto& button : _okButtons)
        if (isUsable(button)) return button;
    return nullptr;
}

// Gives the OK button only when it is the one thing to press; a usable cross or second button
// makes it null. Buttons are compared by pointer, so the same button found in two lists does not
// count against itself.
std::shared_ptr<engine::Button> BasePopup::soleOkButton() const {
    auto ok = firstUsableOk();
    if (!ok) return nullptr;
    // Every control the popup knows of, whichever list holds it.
    for (const auto* list : {&_buttons, &_otherButtons, &_okButtons, &_cancelButtons})
        for (const auto& button : *list)
            if (button != ok && isUsable(button)) return nullptr;
    return ok;
}

// The order decides: the back listener, then the cross, then a lone OK. OK with a cross gives
// Cancel, OK alone gives Ok, and OK beside a labelled cancel gives None, as the key cannot tell
// which is meant.
BasePopup::KeyAnswer BasePopup::backKeyAnswer() const {
    if (_cleaned || _closing) return KeyAnswer::None;
    if (_listensToBack) return KeyAnswer::Back;
    if (usableCross()) return KeyAnswer::Cancel;
    if (soleOkButton()) return KeyAnswer::Ok;
    return KeyAnswer::None;
}

// Enter needs a lone OK unless _okOnEnter is set; then the first usable OK is taken even with a
// cross or cancel beside it.
BasePopup::KeyAnswer BasePopup::enterKeyAnswer() const {
    if (_cleaned || _closing) return KeyAnswer::None;
    if (soleOkButton() || (_okOnEnter && firstUsableOk())) return KeyAnswer::Ok;
    return KeyAnswer::None;
}

std::string_view BasePopup::keyAnswerName(KeyAnswer answer) {
    switch (answer) {
        case KeyAnswer::Back: return "back";
        case KeyAnswer::Ok: return "ok";
        case KeyAnswer::Cancel: return "cancel";
        case KeyAnswer::None: break;
    }
    return "none";
}

// Returns whether the key was used, so false leaves it to the caller. The button is looked up by
// the same helpers that chose the answer.
bool BasePopup::press(KeyAnswer answer) {
    // The button's own trigger, as a click: subclasses that wired their own handling to it act
    // as they would for the click.
    std::shared_ptr<engine::Button> button;
    switch (answer) {
        case KeyAnswer::None: return false;
        case KeyAnswer::Back: hide(); return true;
        case KeyAnswer::Ok: button = firstUsableOk(); break;
        case KeyAnswer::Cancel: button = usableCross(); break;
    }
    if (!button) return false;
    button->trigger();
    return true;
}

bool BasePopup::answerBackKey() { return press(backKeyAnswer()); }

bool BasePopup::answerEnterKey() { return press(enterKeyAnswer()); }

// The order matters throughout: the log and the events need the description and the answer, both
// of which clean() drops at the end.
void BasePopup::closePopup() {
    // Listeners of "close" may drop the last reference of their creator to the popup.
    auto self = std::static_pointer_cast<BasePopup>(shared_from_this());
    // The answer, for whoever reads the log (the window tests): "none" for a close by the back
    // event or by code.
    if (!_cleaned) {
        const engine::Value exitBy = _exitData.get(EXIT_BY);
        Debug::log("Popup closed: " + typeIdForLog() + " exitBy: " + (exitBy.isString() ? exitBy.toText() : "none"));
    }
    // Set before the removal and the events, so a key asked about while they run gets None and
    // cannot start a second close.
    _closing = true;
    PopUpManager::removePopUp(self);
    // A closed popup must not come back with the next scene.
    PopUpManager::dropHeldBack(this);
    // A copy of the value, because a listener that disposes the popup runs clean(), which replaces
    // _exitData.
    engine::Value exitData = _exitData;
    // The popup's own listeners hear of the close, with the answer, before the bus tells everyone
    // else, with the popup type alone.
    dispatchEventWith(CLOSE, false, exitData);
    CustomEventDispatcher::instance().dispatchEventWith(POPUP_CLOSED, false,
                                                        engine::Value::object({{"popupType", popupType()}}));
    clean();
}

// Clearing the ids keeps the destructor from removing them again. With the flag reset, the back
// key is no longer answered through the bus.
void BasePopup::stopListening() {
    auto& bus = CustomEventDispatcher::instance();
    for (auto id : _busListeners) bus.removeEventListener(id);
    _busListeners.clear();
    _listensToBack = false;
}

void BasePopup::clean() {
    // Only these two lists are taken down. The OK and cancel lists hold further references to
    // registered buttons, so they are just cleared below; going through them here would dispose a
    // button twice.
    for (auto& button : _buttons) takeDown(button);
    for (auto& button : _otherButtons) takeDown(button);
    stopListening();
    removeEventListeners(CLOSE);
    if (_touchListener) removeEventListener(_touchListener);
    if (_stageListener) removeEventListener(_stageListener);
    _touchListener = 0;
    _stageListener = 0;
    _description.reset();
    _data = engine::Value();
    _exitData = engine::Value::object();
    _buttons.clear();
    _okButtons.clear();
    _cancelButtons.clear();
    _otherButtons.clear();
    // From here on triggers, touches and key answers are refused, and dispose() does not clean
    // again.
    _cleaned = true;
}

// A popup disposed without closePopup() is cleaned here, and raises no close event.
void BasePopup::dispose() {
    if (!_cleaned) clean();
    engine::Panel::dispose();
}

// Runs after the panel's own layout, which would otherwise overwrite the header's width and place.
// At 1200 the header is 900 wide at x = (1200 - 900) / 2 = 150; the rounding keeps x whole for odd
// widths.
void BasePopup::layoutChildren() {
    engine::Panel::layoutChildren();
    if (const auto& panelHeader = header()) {
        panelHeader->setWidth(std::max(0.0, actualWidth() - 300));
        panelHeader->setPosition(std::round((actualWidth() - panelHeader->width()) / 2), 0);
    }
}

}  // namespace vortalis
