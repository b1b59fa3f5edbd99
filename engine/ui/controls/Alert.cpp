/*
 * Keeps an alert's message and button labels as data and turns them into child controls later, so
 * both can be set before those controls exist. setButtons replaces the entries of _buttonsData,
 * whose change event marks the buttons as out of date, and the next draw rebuilds them. A
 * triggered button ends in closeWith, which takes the alert off its parent or popup manager,
 * raises the close event and then disposes the alert.
 */
#include "engine/ui/controls/Alert.h"

#include <array>

#include "engine/ui/layout/LinearLayout.h"
#include "engine/ui/popup/DefaultPopUpManager.h"

namespace engine {

namespace {
// styleKinds returns a span over this array, so it needs static storage. The order runs from the
// alert's own kind to the general control's.
constexpr std::array<std::string_view, 5> KINDS{Alert::STYLE_KIND, Panel::STYLE_KIND, ScrollContainer::STYLE_KIND,
                                                Scroller::STYLE_KIND, Control::STYLE_KIND};
constexpr double GAP = 10;
}  // namespace

Alert::Alert() {
    _buttonsData->addEventListener(Event::CHANGE, ListenerKey(this, 1), [this] { invalidate(INVALIDATION_FLAG_BUTTONS); });
}

std::shared_ptr<Alert> Alert::show(std::string_view message, std::string_view title,
                                   const std::vector<std::string>& buttons, bool isModal, bool isCentered,
                                   const AlertFactory& factory) {
    std::shared_ptr<Alert> alert = factory ? factory() : nullptr;
    if (!alert) alert = create();
    alert->setMessage(message);
    alert->setTitle(title);
    alert->setButtons(buttons);
    if (auto manager = DefaultPopUpManager::kitPopUpManager()) manager->addPopUp(alert, isModal, isCentered);
    return alert;
}

std::span<const std::string_view> Alert::styleKinds() const { return KINDS; }

void Alert::setMessage(std::string_view message) {
    _message = std::string(message);
    // Before initialize there is no label; initialize then creates it from _message.
    if (_messageLabel) _messageLabel->setText(_message);
    invalidate(INVALIDATION_FLAG_DATA);
}

void Alert::setButtons(const std::vector<std::string>& labels) {
    std::vector<Value> entries;
    entries.reserve(labels.size());
    for (const auto& label : labels) entries.emplace_back(Value::object({{"label", label}}));
    _buttonsData->setItems(std::move(entries));
}

void Alert::initialize() {
    auto layout = std::make_shared<VerticalLayout>();
    layout->setGap(GAP);
    layout->setPadding(GAP);
    layout->setHorizontalAlign(HorizontalLayoutAlign::Justify);
    setLayout(layout);
    _messageLabel = Label::create(_message);
    _messageLabel->setWordWrap(true);
    addChild(_messageLabel);
    _buttonGroup = LayoutGroup::create();
    auto row = std::make_shared<HorizontalLayout>();
    row->setGap(GAP);
    row->setHorizontalAlign(HorizontalLayoutAlign::Center);
    _buttonGroup->setLayout(row);
    addChild(_buttonGroup);
    setVerticalScrollPolicy(ScrollPolicy::Auto);
    setHorizontalScrollPolicy(ScrollPolicy::Off);
}

void Alert::draw() {
    // Buttons are rebuilt ahead of the panel's own draw, so that draw already works with the new
    // children.
    if (isInvalid(INVALIDATION_FLAG_BUTTONS)) rebuildButtons();
    Panel::draw();
}

void Alert::rebuildButtons() {
    for (const auto& button : _buttons) _buttonGroup->removeChild(button.get(), true);
    _buttons.clear();
    for (std::size_t i = 0; i < _buttonsData->length(); ++i) {
        const Value entry = _buttonsData->getItemAt(i);
        const Value* label = entry.isObject() ? entry.find("label") : nullptr;
        auto button = Button::create(label ? label->toText() : entry.toText());
        const int index = static_cast<int>(i);
        // The listener holds the alert weakly, since a strong pointer would form a cycle through
        // the button. The raw `this` is used only after the lock shows that the alert still
        // exists.
        std::weak_ptr<DisplayObject> weak = weak_from_this();
        button->addEventListener(Button::EVENT_TRIGGERED, [weak, this, index] {
            if (weak.lock()) closeWith(index);
        });
        _buttonGroup->addChild(button);
        _buttons.push_back(std::move(button));
    }
}

void Alert::closeWith(int index) {
    if (_closed) return;
    // Set before any listener can run, so a close listener that calls closeWith again returns at
    // once.
    _closed = true;
    // Leaving the parent or the manager may drop the last other owner; this pointer keeps the
    // alert alive until dispose has returned.
    const auto keepAlive = weak_from_this().lock();
    const Value entry = _buttonsData->getItemAt(static_cast<std::size_t>(index));
    const Value* label = entry.isObject() ? entry.find("label") : nullptr;
    auto self = std::static_pointer_cast<DisplayObject>(keepAlive);
    if (auto manager = DefaultPopUpManager::kitPopUpManager(); manager && manager->isPopUp(this)) {
        manager->removePopUp(self, false);
    } else {
        removeFromParent();
    }
    // Raised before dispose, so listeners can still read the alert. Closing with the second of two
    // buttons "No" and "Yes" gives index 1 and label "Yes".
    dispatchEventWith(EVENT_CLOSE, false,
                      Value::object({{"index", index}, {"label", label ? label->toText() : entry.toText()}}));
    dispose();
}

void Alert::dispose() {
    _buttonsData->removeEventListenersOf(this);
    Panel::dispose();
}

}  // namespace engine
