/*
 * Ties a screen view to the event bus, the menu clock and the layout assets. The constructor
 * subscribes to resize events, and clean or the destructor ends that subscription, whichever comes
 * first. Callbacks capture a raw this beside a weak copy of the _alive token and test the token
 * before touching the view. Each transition locks the screen, starts a tween, schedules the unlock
 * and returns a wait time without blocking.
 */
#include "view/base/BaseView.h"

#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Mesh.h"
#include "engine/text/FontRegistry.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ToggleButton.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/LayoutedImage.h"
#include "utils/ui/UiBuilder.h"
#include "utils/ui/WidgetUtils.h"

namespace vortalis {

namespace {

constexpr double FRAME = 1.0 / 30;
constexpr double FADE_IN_DELAY = 7 * FRAME;
constexpr double FADE_IN_TIME = 10 * FRAME;
// The 7-frame delay plus the 10-frame fade, about 0.57 s, so the unlock falls due as the fade
// ends. Change the three together.
constexpr double FADE_IN_TOTAL = 17 * FRAME;
constexpr double FADE_OUT_TIME = 13 * FRAME;
// Seven frames more than the fade itself: the screen unlocks after about 0.43 s, while the caller
// is told to wait about 0.67 s.
constexpr double FADE_OUT_TOTAL = 20 * FRAME;

// The unlock waits on the menu clock and holds nothing of the view, so cleaning the view never
// cancels it and the scene controller's lock count always comes back.
void unlockAfter(double seconds) {
    const auto& menu = JugglerController::instance().menu();
    if (!menu) {
        CustomEventDispatcher::instance().unlockScreen();
        return;
    }
    menu->delayCall([] { CustomEventDispatcher::instance().unlockScreen(); }, seconds);
}

}  // namespace

BaseView::BaseView() {
    // The copy must be weak: a shared one inside the callback would keep the token alive and the
    // check would always pass. shared_from_this is no alternative, as it cannot be used during
    // construction.
    std::weak_ptr<bool> alive = _alive;
    _resizeListener = CustomEventDispatcher::instance().addEventListener(engine::Event::RESIZE, [this, alive] {
        if (alive.lock()) updateToScreenRatio();
    });
}

BaseView::~BaseView() {
    // Dropped before unsubscribing, so a resize callback that still ran from here on would find
    // the token expired.
    _alive.reset();
    unsubscribeResize();
}

void BaseView::unsubscribeResize() {
    // Zero means not subscribed, which lets the destructor follow clean without removing the
    // listener twice.
    if (_resizeListener == 0) return;
    CustomEventDispatcher::instance().removeEventListener(_resizeListener);
    _resizeListener = 0;
}

void BaseView::updateToScreenRatio(bool) {}

void BaseView::registerBitmapFont(std::string_view fontName) {
    _fontName = std::string(fontName);
    _font = engine::FontRegistry::font(fontName);
}

void BaseView::onCancelAfterDim(engine::Event& event) { Debug::log("onCancelAfterDim " + std::string(event.type())); }

void BaseView::onConfirmAfterDim(engine::Event& event) {
    Debug::log("onConfirmAfterDim " + std::string(event.type()));
}

std::shared_ptr<engine::LayoutGroup> BaseView::buildLayoutTree(std::string_view layoutId, std::string_view groupKey,
                                                              std::string_view whatStaysEmpty) {
    const engine::Value layout = GameAssetManager::instance().getJson(layoutId, groupKey);
    if (!layout.isObject()) {
        Debug::error("Layout \"" + std::string(layoutId) + "\" is not loaded; " + std::string(whatStaysEmpty) + " stays empty.",
                     Debug::LOG_LEVEL_CRITICAL, false);
        return nullptr;
    }
    // The cast also gives null when the root is another kind of object, so that case and a failed
    // build share one message.
    auto tree = std::dynamic_pointer_cast<engine::LayoutGroup>(UiBuilder::buildUI(layout, layoutId));
    if (!tree)
        Debug::error("Layout \"" + std::string(layoutId) + "\" has no container at its root.", Debug::LOG_LEVEL_CRITICAL, false);
    return tree;
}

void BaseView::createDim() {
    // Half the stage size, which DIM_SCALE doubles back: a 1024-wide stage gives a 512-wide quad
    // drawn 1024 wide. Changing the divisor means changing the scale too.
    const int w = LayoutHelper::getStageWidth() / 2;
    const int h = LayoutHelper::getStageHeight() / 2;
    _dimIMG = engine::Quad::create(w, h, 0x000000);
    _dimIMG->setAlpha(0.7);
    _dimIMG->setScale(DIM_SCALE);
    _dimContainer = engine::Sprite::create();

    auto cancel = engine::Button::create();
    cancel->setStyleName(ThemeNames::NONE);
    // The dim quad is the skin of the cancel button, so a tap on the dimmed area cancels. The
    // button goes in first to stay beneath the icon and the confirm button.
    cancel->setDefaultSkin(_dimIMG);
    cancel->addEventListener(engine::Event::TRIGGERED, [this, alive = std::weak_ptr<bool>(_alive)](engine::Event& event) {
        if (alive.lock()) onCancelAfterDim(event);
    });
    _dimContainer->addChild(cancel);

    if (auto texture = GameAssetManager::instance().getTexture("buttonClose")) {
        auto closeIcon = LayoutedImage::create(texture);
        closeIcon->setPosition(13, 14);
        // Lets a tap on the icon fall through to the cancel button underneath; the icon has no
        // listener of its own.
        closeIcon->setTouchable(false);
        _dimContainer->addChild(closeIcon);
    }

    auto confirm = engine::Button::create(Text::byKey("BUTTON-CONFIRM"));
    confirm->setStyleName(ThemeNames::MENU_NEXT_BUTTON);
    // On a 1024 x 768 stage this is (724, 324).
    confirm->setPosition(LayoutHelper::getStageWidth() - 300, LayoutHelper::getStageHeight() / 2.0 - 60);
    confirm->addEventListener(engine::Event::TRIGGERED, [this, alive = std::weak_ptr<bool>(_alive)](engine::Event& event) {
        if (alive.lock()) onConfirmAfterDim(event);
    });
    _dimContainer->addChild(confirm);
    _dimContainer->setVisible(false);
}

std::shared_ptr<engine::ToggleButton> BaseView::addButton(std::string_view buttonTextKey, std::string_view buttonName,
                                                          std::string_view group, double buttonX, double buttonY,
                                                          double buttonWidth, double buttonHeight,
                                                          std::string_view buttonText) {
    auto button = engine::ToggleButton::create(buttonTextKey.empty() ? std::string(buttonText)
                                                                     : Text::byKey(buttonTextKey));
    button->setName(std::string(buttonName));
    button->setPosition(buttonX, buttonY);
    button->setSize(buttonWidth, buttonHeight);
    if (!group.empty()) {
        auto found = _buttonGroups.find(group);
        // The group and its option are created together, so a group made here has an entry in both
        // maps.
        if (found == _buttonGroups.end()) {
            found = _buttonGroups.emplace(std::string(group), engine::ToggleGroup::create()).first;
            _groupsOptions.emplace(std::string(group), std::string(DEFAULT_OPTION));
        }
        button->setToggleGroup(found->second);
    }
    return button;
}

std::shared_ptr<engine::ToggleGroup> BaseView::buttonGroup(std::string_view group) const {
    auto found = _buttonGroups.find(group);
    return found == _buttonGroups.end() ? nullptr : found->second;
}

std::string BaseView::groupOption(std::string_view group) const {
    auto found = _groupsOptions.find(group);
    // An empty string means the group is unknown; a group that addButton has just made gives
    // "notSet".
    return found == _groupsOptions.end() ? std::string() : found->second;
}

void BaseView::hideTextPopup() {
    if (!_waitingTextPopup) return;
    _waitingTextPopup->removeFromParent(true);
    _waitingTextPopup.reset();
}

void BaseView::clean() {
    // Comes first so that no resize can re-lay out children that are being disposed. The popup is
    // removed separately because it may hang under another parent, where removeChildren would not
    // reach it. The _alive token is left set, so it guards only against destruction, not against
    // use after clean.
    unsubscribeResize();
    hideTextPopup();
    removeChildren(0, -1, true);
    removeEventListeners();
}

double BaseView::transitionIn() {
    CustomEventDispatcher::instance().lockScreen();
    // The view must already be owned by a shared_ptr, so a transition cannot start from a
    // constructor.
    auto self = std::static_pointer_cast<engine::DisplayObject>(shared_from_this());
    // With no offset and a scale of 1, only the opacity changes, from 0 up to its present value.
    // The view is therefore invisible during the delay as well.
    WidgetUtils::displayObjectTweenFrom(self, FADE_IN_TIME, 0, 0, 1, 0, FADE_IN_DELAY);
    unlockAfter(FADE_IN_TOTAL);
    return FADE_IN_TOTAL;
}

double BaseView::transitionOut() {
    CustomEventDispatcher::instance().lockScreen();
    auto self = std::static_pointer_cast<engine::DisplayObject>(shared_from_this());
    // A null tween means there is no menu clock, so the end opacity is set directly. transitionIn
    // needs no such step, since its end state is the one the view already has.
    if (!WidgetUtils::displayObjectTweenTo(self, FADE_OUT_TIME, 0, 0, 1, 0, 0)) setAlpha(0);
    unlockAfter(FADE_OUT_TIME);
    return FADE_OUT_TOTAL;
}

}  // namespace vortalis
