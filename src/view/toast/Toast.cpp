/*
 * Builds a toast from a named layout and runs its life on the menu juggler. build() places the
 * content and calls the virtual fill(), which puts working buttons in place of the layout's
 * placeholders. The delayed call, the close button and the action button all end in hide(), whose
 * slide raises HIDDEN when it finishes. clean() can cut this short at any point and drops the
 * content without raising that event.
 */
#include "view/toast/Toast.h"

#include "config/FontNames.h"
#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "minigames/LayoutHelper.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

Toast::Toast(std::string layoutName, Message message, TriggerCallback triggerCallback)
    : _layoutName(std::move(layoutName)), _message(std::move(message)), _triggerCallback(std::move(triggerCallback)) {}

// Covers a toast dropped without clean(): its tween and delayed call still come off the clock.
Toast::~Toast() { stopTimeline(); }

void Toast::build() {
    setSize(LayoutHelper::getStageWidth(), LayoutHelper::getStageHeight());
    const engine::Value layout = GameAssetManager::instance().getJson(_layoutName);
    if (!layout.isObject()) {
        Debug::error("Layout \"" + _layoutName + "\" is not loaded; the toast shows nothing.",
                     Debug::LOG_LEVEL_CRITICAL, false);
        // An empty sprite stands in for the content, so show() and hide() still run and HIDDEN is
        // still raised.
        _content = engine::Sprite::create();
    } else {
        _content = UiBuilder::buildUI(layout, _layoutName);
    }
    _content->setY(LayoutHelper::getStageHeight());
    addChild(_content);
    // Comes before fill(), so an override of fill() can choose another tint and have the last
    // word.
    applyBackgroundTint(_backgroundTint);
    fill();
}

std::shared_ptr<engine::DisplayObject> Toast::part(std::string_view name) const {
    auto* container = _content ? _content->asContainer() : nullptr;
    return container ? container->getChildByName(name) : nullptr;
}

// The tint is remembered even when the layout has no "background", so backgroundTint() reports it
// either way.
void Toast::applyBackgroundTint(std::uint32_t tint) {
    _backgroundTint = tint;
    if (auto background = part("background")) background->setTint(tint);
}

// Each part is optional: a layout without it just skips that step. An override should call this
// first, since the buttons are made here.
void Toast::fill() {
    if (auto message = part("message")) {
        message->setTouchable(false);
        auto* group = message->asContainer();
        if (auto label = std::dynamic_pointer_cast<engine::TextField>(group ? group->getChildByName("label") : nullptr)) {
            label->setFontName(std::string(FontNames::MENU_REGULAR));
            label->setFontSize(20);
            label->setVerticalAlign(engine::VerticalAlign::Center);
            label->setText(_message.message);
        }
    }
    if (auto header = part("header")) {
        header->setTouchable(false);
        auto* group = header->asContainer();
        if (auto label = std::dynamic_pointer_cast<engine::TextField>(group ? group->getChildByName("label") : nullptr)) {
            label->setText(_message.header);
        }
    }
    // The toast owns the buttons, so a strong pointer in their listeners would form a cycle and
    // keep it alive. shared_from_this() also needs an owning shared_ptr, which is why filling
    // waits for build() and is not done in the constructor.
    std::weak_ptr<Toast> weak = std::static_pointer_cast<Toast>(shared_from_this());
    if (auto close = part("buttonClose")) {
        _closeButton = engine::Button::create();
        _closeButton->setHasLabelTextRenderer(false);
        _closeButton->styleNameList().add(ThemeNames::CLOSE_BUTTON);
        _closeButton->addEventListener(engine::Event::TRIGGERED, [weak] {
            auto toast = weak.lock();
            if (!toast) return;
            toast->_closeButton->setTouchable(false);
            toast->hide();
        });
        UiBuilder::replaceUiElement(close, _closeButton);
    }
    if (auto icon = part("icon")) icon->setTouchable(false);
    if (auto action = part("actionButton")) {
        _actionButton = engine::Button::create();
        _actionButton->setHasLabelTextRenderer(false);
        _actionButton->setStyleName(ThemeNames::TOAST_ACTION_BUTTON);
        _actionButton->addEventListener(engine::Event::TRIGGERED, [weak] {
            if (auto toast = weak.lock()) toast->onAction();
        });
        UiBuilder::replaceUiElement(action, _actionButton);
    }
}

void Toast::onAction() {
    // Held: a callback may lead the manager to drop this toast.
    auto self = std::static_pointer_cast<Toast>(shared_from_this());
    // A copy, because a callback may lead to clean(), which empties _message; the second callback
    // and the TRIGGERED event still get the full record.
    const Message message = _message;
    if (_triggerCallback) _triggerCallback(message);
    if (message.callback) message.callback(message);
    hide();
    dispatchEventWith(TRIGGERED, false, engine::Value::native(std::make_shared<Message>(message)));
}

// Without a menu clock or content there is nothing to animate: the content jumps to its place and
// HIDDEN is raised before this returns.
void Toast::slideTo(double y, std::string_view transition, bool endsHidden) {
    const auto& menu = JugglerController::instance().menu();
    if (!_content || !menu) {
        if (_content) _content->setY(y);
        if (endsHidden) dispatchEventWith(HIDDEN);
        return;
    }
    _tween = engine::Tween::create(_content, _tweenDuration, transition);
    _tween->animate("y", y);
    if (endsHidden) {
        std::weak_ptr<Toast> weak = std::static_pointer_cast<Toast>(shared_from_this());
        _tween->onComplete([weak] {
            auto toast = weak.lock();
            if (!toast) return;
            // Let go before the event, so a listener that calls clean() finds no finished tween to
            // remove.
            toast->_tween.reset();
            toast->dispatchEventWith(HIDDEN);
        });
    }
    menu->add(_tween);
}

// With a stage 800 high and content 120 high, y goes from 800 to 680. By default the slide takes 1
// second and the hide comes 3 seconds after the start, which leaves about 2 seconds at rest.
// Without a menu clock no hide is scheduled, and the toast stays until something calls hide().
void Toast::show() {
    if (!_content) return;
    slideTo(LayoutHelper::getStageHeight() - _content->height(), engine::Transitions::EASE_IN, false);
    if (const auto& menu = JugglerController::instance().menu()) {
        std::weak_ptr<Toast> weak = std::static_pointer_cast<Toast>(shared_from_this());
        _delayedHide = menu->delayCall(
            [weak] {
                if (auto toast = weak.lock()) toast->hide();
            },
            _timeout);
    }
}

void Toast::stopTimeline() {
    if (const auto& menu = JugglerController::instance().menu()) {
        menu->remove(_delayedHide);
        if (_tween) menu->remove(_tween);
    }
    _delayedHide.reset();
    _tween.reset();
}

void Toast::hide() {
    if (_hiding) return;
    // Set before anything else happens, so a hide() called again from a HIDDEN listener returns at
    // once.
    _hiding = true;
    if (_closeButton) _closeButton->setTouchable(false);
    if (_actionButton) _actionButton->setTouchable(false);
    // The slide-in may still be running; left on the clock, it would write y against the
    // slide-out.
    stopTimeline();
    slideTo(LayoutHelper::getStageHeight(), engine::Transitions::EASE_OUT, true);
}

// The timeline stops first, so no tween moves content that is being disposed of.
void Toast::clean() {
    stopTimeline();
    // The loop goes over the members' addresses, so reset() empties the members themselves and a
    // second clean() skips them.
    for (auto* button : {&_actionButton, &_closeButton}) {
        if (!*button) continue;
        (*button)->removeEventListeners();
        (*button)->removeFromParent(true);
        button->reset();
    }
    _triggerCallback = nullptr;
    _message = Message{};
    if (_content) {
        _content->removeFromParent(true);
        _content.reset();
    }
}

}  // namespace vortalis
