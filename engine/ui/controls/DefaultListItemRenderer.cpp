/*
 * Turns a record into the label and side label of a list row. Setters that change the record or
 * the source of its texts only mark it dirty and invalidate; the next draw commits it through
 * commitData before the toggle button draws. The text, style and layout overrides run the base
 * step first and then treat the side label in the same way.
 */
#include "engine/ui/controls/DefaultListItemRenderer.h"

#include <array>

#include "engine/ui/controls/List.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 4> KINDS{DefaultListItemRenderer::STYLE_KIND, ToggleButton::STYLE_KIND,
                                                Button::STYLE_KIND, Control::STYLE_KIND};
}  // namespace

DefaultListItemRenderer::DefaultListItemRenderer() {
    setHorizontalAlign(ContentHorizontalAlign::Left);
    // The list decides about selection; the row only asks for it (see trigger).
    setIsToggle(false);
}

std::span<const std::string_view> DefaultListItemRenderer::styleKinds() const { return KINDS; }

// Does not compare with the old record, so setting an equal one commits again.
void DefaultListItemRenderer::setData(const Value& data) {
    _data = data;
    _dataDirty = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void DefaultListItemRenderer::setOwner(List* owner) {
    if (_owner == owner) return;
    _owner = owner;
    _dataDirty = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void DefaultListItemRenderer::setLabelField(std::string field) {
    _labelField = std::move(field);
    _dataDirty = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void DefaultListItemRenderer::setLabelFunction(LabelFunction function) {
    _labelFunction = std::move(function);
    _dataDirty = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void DefaultListItemRenderer::setAccessoryLabelField(std::string field) {
    _accessoryLabelField = std::move(field);
    _dataDirty = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

// Created on first request; until then refreshStyles has no separate properties to apply.
std::shared_ptr<PropertyBag> DefaultListItemRenderer::accessoryLabelProperties() {
    if (!_accessoryProperties) {
        _accessoryProperties = PropertyBag::create();
        watchBag(_accessoryProperties);
    }
    return _accessoryProperties;
}

void DefaultListItemRenderer::trigger() {
    // Selects before the base trigger runs, so whatever that sets off already finds the row
    // selected.
    if (_owner && _owner->isSelectable() && !isSelected()) setSelected(true);
    Button::trigger();
}

void DefaultListItemRenderer::draw() {
    // Committing sets the labels, which invalidates again: count the record, not the passes.
    if (_dataDirty) {
        // Cleared before the commit, so a setter called from within commitData marks the record
        // for another draw.
        _dataDirty = false;
        ++_commitCount;
        commitData();
    }
    ToggleButton::draw();
}

void DefaultListItemRenderer::commitData() {
    if (_labelFunction) {
        setLabel(_labelFunction(_data));
    } else if (_data.isObject()) {
        // A record without the field gives an empty label, which also clears the text of the
        // record shown before.
        const Value* entry = _data.find(_labelField);
        setLabel(entry ? entry->toText() : std::string());
    } else if (_data.isNullish()) {
        setLabel("");
    } else {
        setLabel(_data.toText());
    }
    const Value* side = _data.isObject() && !_accessoryLabelField.empty() ? _data.find(_accessoryLabelField) : nullptr;
    _accessoryLabel = side && !side->isNullish() ? side->toText() : std::string();
}

void DefaultListItemRenderer::createTextRenderers() {
    ToggleButton::createTextRenderers();
    // The renderer of an earlier call is removed before its successor is made, so the row holds
    // one side label at a time.
    if (_accessoryRenderer) removeChild(_accessoryRenderer.get(), true);
    _accessoryRenderer = TextRenderer::make(labelFactory());
    _accessoryRenderer->setTouchable(false);
    addChild(_accessoryRenderer);
}

void DefaultListItemRenderer::refreshTexts() {
    ToggleButton::refreshTexts();
    _accessoryRenderer->setText(_accessoryLabel);
    _accessoryRenderer->setVisible(!_accessoryLabel.empty());
}

void DefaultListItemRenderer::refreshStyles() {
    ToggleButton::refreshStyles();
    // The side label looks like the label unless given properties of its own.
    if (auto bag = labelPropertiesForCurrentState()) _accessoryRenderer->setProperties(bag->values());
    // Applied after the label's properties, so its own values win where both set the same one.
    if (_accessoryProperties) _accessoryRenderer->setProperties(_accessoryProperties->values());
}

void DefaultListItemRenderer::layoutContent() {
    ToggleButton::layoutContent();
    if (_accessoryLabel.empty()) return;
    // The width and height read below need a validated text. In a row of 300 by 44 with right
    // padding 10, a side label of 40 by 19 goes to x 250 and y 13, rounded up from 12.5.
    _accessoryRenderer->validate();
    _accessoryRenderer->setPosition(
        actualWidth() - paddingRight() - _accessoryRenderer->width(),
        ButtonContentLayout::roundHalfUp((actualHeight() - _accessoryRenderer->height()) / 2));
}

}  // namespace engine
