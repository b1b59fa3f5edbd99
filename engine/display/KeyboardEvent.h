#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/events/Event.h"

namespace engine {

// Key codes as the game's data and handlers use them: upper-case letters and the main-row
// digits are their ASCII codes; the rest follow the classic browser numbering.
namespace KeyCode {
constexpr std::uint32_t BACKSPACE = 8;
constexpr std::uint32_t TAB = 9;
constexpr std::uint32_t ENTER = 13;
constexpr std::uint32_t SHIFT = 16;
constexpr std::uint32_t CONTROL = 17;
constexpr std::uint32_t ALTERNATE = 18;
constexpr std::uint32_t ESCAPE = 27;
constexpr std::uint32_t SPACE = 32;
constexpr std::uint32_t PAGE_UP = 33;
constexpr std::uint32_t PAGE_DOWN = 34;
constexpr std::uint32_t END = 35;
constexpr std::uint32_t HOME = 36;
constexpr std::uint32_t LEFT = 37;
constexpr std::uint32_t UP = 38;
constexpr std::uint32_t RIGHT = 39;
constexpr std::uint32_t DOWN = 40;
constexpr std::uint32_t INSERT = 45;
constexpr std::uint32_t DELETE = 46;
constexpr std::uint32_t NUMBER_0 = 48;  // to NUMBER_0 + 9
constexpr std::uint32_t A = 65;         // to A + 25
constexpr std::uint32_t NUMPAD_0 = 96;  // to NUMPAD_0 + 9
constexpr std::uint32_t NUMPAD_MULTIPLY = 106;
constexpr std::uint32_t NUMPAD_ADD = 107;
constexpr std::uint32_t NUMPAD_ENTER = 108;
constexpr std::uint32_t NUMPAD_SUBTRACT = 109;
constexpr std::uint32_t NUMPAD_DECIMAL = 110;
constexpr std::uint32_t NUMPAD_DIVIDE = 111;
constexpr std::uint32_t F1 = 112;  // to F1 + 11
constexpr std::uint32_t SEMICOLON = 186;
constexpr std::uint32_t EQUAL = 187;
constexpr std::uint32_t COMMA = 188;
constexpr std::uint32_t MINUS = 189;
constexpr std::uint32_t PERIOD = 190;
constexpr std::uint32_t SLASH = 191;
constexpr std::uint32_t BACKQUOTE = 192;
constexpr std::uint32_t LEFT_BRACKET = 219;
constexpr std::uint32_t BACKSLASH = 220;
constexpr std::uint32_t RIGHT_BRACKET = 221;
constexpr std::uint32_t QUOTE = 222;
// The window's or the device's own back button (phones, and keyboards with a browser-back key).
constexpr std::uint32_t BACK = 0x01000016;
}  // namespace KeyCode

// A key pressed or released, dispatched on the stage (it does not bubble). A listener that
// calls preventDefault() asks the window to drop the key's usual effect.
class KeyboardEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    KeyboardEvent(std::string_view type, std::uint32_t keyCode, std::uint32_t charCode = 0, bool shiftKey = false,
                  bool ctrlKey = false, bool altKey = false)
        : Event(type),
          _keyCode(keyCode),
          _charCode(charCode),
          _shiftKey(shiftKey),
          _ctrlKey(ctrlKey),
          _altKey(altKey) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<KeyboardEvent>(*this); }

    std::uint32_t keyCode() const { return _keyCode; }
    std::uint32_t charCode() const { return _charCode; }  // the typed character, 0 for none
    bool shiftKey() const { return _shiftKey; }
    bool ctrlKey() const { return _ctrlKey; }
    bool altKey() const { return _altKey; }

private:
    std::uint32_t _keyCode;
    std::uint32_t _charCode;
    bool _shiftKey;
    bool _ctrlKey;
    bool _altKey;
};

}  // namespace engine
