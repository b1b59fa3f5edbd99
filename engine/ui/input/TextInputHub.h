#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Rectangle.h"

namespace engine {

// What the platform offers an editor: the system's text entry (on-screen keyboard, input
// method), started for an area of the stage and stopped again, and the clipboard.
class ITextInputPlatform {
public:
    virtual ~ITextInputPlatform() = default;
    virtual void startTextInput(const Rectangle& stageArea) = 0;
    virtual void stopTextInput() = 0;
    virtual std::string clipboardText() const = 0;
    virtual void setClipboardText(std::string_view text) = 0;
};

// The platform of tests and of a run without a window: a clipboard in memory.
class MemoryTextInputPlatform : public ITextInputPlatform {
public:
    void startTextInput(const Rectangle& stageArea) override {
        _active = true;
        _area = stageArea;
    }
    void stopTextInput() override { _active = false; }
    std::string clipboardText() const override { return _clipboard; }
    void setClipboardText(std::string_view text) override { _clipboard = std::string(text); }

    bool isActive() const { return _active; }
    const Rectangle& area() const { return _area; }

private:
    std::string _clipboard;
    Rectangle _area;
    bool _active = false;
};

// The editor that holds the keyboard focus.
class ITextInputReceiver {
public:
    virtual ~ITextInputReceiver() = default;
    // Typed or composed text, UTF-8.
    virtual void receiveText(std::string_view utf8) = 0;
    // A key pressed; true when the editor used it.
    virtual bool receiveKey(const KeyboardEvent& key) = 0;
    // The hub gave the focus to another receiver or cleared it.
    virtual void focusTaken() = 0;
};

// The keyboard focus of the one stage: which editor typed text and editing keys go to.
//
// The window loop feeds it: every SDL_TEXTINPUT's text goes to `textInput`, and every key
// down goes to `keyDown` before the stage hears it; when `keyDown` returns true the editor
// used the key, and the loop does not pass it on to the stage (so typing into the chat does
// not reach the game's hot keys). Every key up goes to `keyUp` first: the release of a key
// whose press an editor used is the editor's too, so hot keys heard on release (the battle's
// spell keys) stay quiet while one types, even when the focus has moved on meanwhile. At start
// the loop installs the SDL platform (SdlTextInputPlatform). With no focused editor, and no key
// held that an editor took, the calls return false and change nothing.
class TextInputHub : public Singleton<TextInputHub> {
public:
    void setPlatform(std::shared_ptr<ITextInputPlatform> platform);
    ITextInputPlatform& platform() { return *_platform; }

    bool textInput(std::string_view utf8);
    bool keyDown(const KeyboardEvent& key);
    bool keyUp(const KeyboardEvent& key);

    // Gives the focus to `receiver` (held weakly) and starts the platform's text entry over
    // `stageArea`; the receiver that had it hears `focusTaken`.
    void setFocus(const std::shared_ptr<ITextInputReceiver>& receiver, const Rectangle& stageArea);
    // Drops the focus when `receiver` has it, quietly (the receiver asked for it).
    void releaseFocus(const ITextInputReceiver* receiver);
    // Clears the stage's focus: whoever has it hears `focusTaken`; the keyboard closes.
    void clearFocus();
    std::shared_ptr<ITextInputReceiver> focus() const { return _focus.lock(); }
    bool hasFocus(const ITextInputReceiver* receiver) const;

private:
    friend class Singleton<TextInputHub>;
    TextInputHub();

    std::shared_ptr<ITextInputPlatform> _platform;
    std::weak_ptr<ITextInputReceiver> _focus;
    // The keys held down whose press an editor used.
    std::vector<std::uint32_t> _takenKeys;
};

}  // namespace engine
