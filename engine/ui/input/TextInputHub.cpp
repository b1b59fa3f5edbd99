#include "engine/ui/input/TextInputHub.h"

#include <algorithm>

namespace engine {

TextInputHub::TextInputHub() : _platform(std::make_shared<MemoryTextInputPlatform>()) {}

void TextInputHub::setPlatform(std::shared_ptr<ITextInputPlatform> platform) {
    if (!platform) platform = std::make_shared<MemoryTextInputPlatform>();
    if (focus()) _platform->stopTextInput();
    _platform = std::move(platform);
}

bool TextInputHub::textInput(std::string_view utf8) {
    auto receiver = focus();
    if (!receiver) return false;
    receiver->receiveText(utf8);
    return true;
}

bool TextInputHub::keyDown(const KeyboardEvent& key) {
    auto receiver = focus();
    if (!receiver || !receiver->receiveKey(key)) return false;
    if (std::find(_takenKeys.begin(), _takenKeys.end(), key.keyCode()) == _takenKeys.end())
        _takenKeys.push_back(key.keyCode());
    return true;
}

bool TextInputHub::keyUp(const KeyboardEvent& key) {
    const auto taken = std::find(_takenKeys.begin(), _takenKeys.end(), key.keyCode());
    if (taken == _takenKeys.end()) return false;
    _takenKeys.erase(taken);
    return true;
}

void TextInputHub::setFocus(const std::shared_ptr<ITextInputReceiver>& receiver, const Rectangle& stageArea) {
    auto previous = focus();
    if (previous == receiver) {
        if (receiver) _platform->startTextInput(stageArea);
        return;
    }
    _focus = receiver;
    if (previous) previous->focusTaken();
    // The previous receiver's handler may have moved the focus on again.
    if (receiver && focus() == receiver) {
        _platform->startTextInput(stageArea);
    } else if (!focus()) {
        _platform->stopTextInput();
    }
}

void TextInputHub::releaseFocus(const ITextInputReceiver* receiver) {
    auto current = focus();
    if (!current || current.get() != receiver) return;
    _focus.reset();
    _platform->stopTextInput();
}

void TextInputHub::clearFocus() {
    auto previous = focus();
    _focus.reset();
    _platform->stopTextInput();
    if (previous) previous->focusTaken();
}

bool TextInputHub::hasFocus(const ITextInputReceiver* receiver) const {
    auto current = focus();
    return current && current.get() == receiver;
}

}  // namespace engine
