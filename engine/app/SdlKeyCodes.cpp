/*
 * Turns an SDL key press into the two numbers a keyboard event carries: a key code naming the key,
 * and a char code for the character it types. Both functions work from their arguments alone, keep
 * no state and can be called in any order. Each answers 0 when it has nothing to give, so callers
 * can pass any SDL key without checking it first.
 */
#include "engine/app/SdlKeyCodes.h"

#include <string_view>

#include "engine/display/KeyboardEvent.h"

namespace engine {

std::uint32_t keyCodeForSdlKey(SDL_Keycode key) {
    // Contiguous ranges are mapped by offset, which needs both sides to run in the same order:
    // SDLK_c is SDLK_a + 2, so it gives KeyCode::A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode::A + static_cast<std::uint32_t>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode::NUMBER_0 + static_cast<std::uint32_t>(key - SDLK_0);
    // SDL puts keypad 0 after keypad 9, so the range starts at 1 and keypad 0 has its own row in
    // the table. SDLK_KP_3 gives NUMPAD_0 + 1 + 2.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return KeyCode::NUMPAD_0 + 1 + static_cast<std::uint32_t>(key - SDLK_KP_1);
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode::F1 + static_cast<std::uint32_t>(key - SDLK_F1);
    struct Pair {
        SDL_Keycode sdl;
        std::uint32_t code;
    };
    static constexpr Pair table[] = {
        {SDLK_BACKSPACE, KeyCode::BACKSPACE},
        {SDLK_TAB, KeyCode::TAB},
        {SDLK_RETURN, KeyCode::ENTER},
        {SDLK_RETURN2, KeyCode::ENTER},
        {SDLK_LSHIFT, KeyCode::SHIFT},
        {SDLK_RSHIFT, KeyCode::SHIFT},
        {SDLK_LCTRL, KeyCode::CONTROL},
        {SDLK_RCTRL, KeyCode::CONTROL},
        {SDLK_LALT, KeyCode::ALTERNATE},
        {SDLK_RALT, KeyCode::ALTERNATE},
        {SDLK_ESCAPE, KeyCode::ESCAPE},
        {SDLK_AC_BACK, KeyCode::BACK},
        {SDLK_SPACE, KeyCode::SPACE},
        {SDLK_PAGEUP, KeyCode::PAGE_UP},
        {SDLK_PAGEDOWN, KeyCode::PAGE_DOWN},
        {SDLK_END, KeyCode::END},
        {SDLK_HOME, KeyCode::HOME},
        {SDLK_LEFT, KeyCode::LEFT},
        {SDLK_UP, KeyCode::UP},
        {SDLK_RIGHT, KeyCode::RIGHT},
        {SDLK_DOWN, KeyCode::DOWN},
        {SDLK_INSERT, KeyCode::INSERT},
        {SDLK_DELETE, KeyCode::DELETE},
        {SDLK_KP_0, KeyCode::NUMPAD_0},
        {SDLK_KP_MULTIPLY, KeyCode::NUMPAD_MULTIPLY},
        {SDLK_KP_PLUS, KeyCode::NUMPAD_ADD},
        {SDLK_KP_ENTER, KeyCode::NUMPAD_ENTER},
        {SDLK_KP_MINUS, KeyCode::NUMPAD_SUBTRACT},
        {SDLK_KP_PERIOD, KeyCode::NUMPAD_DECIMAL},
        {SDLK_KP_DIVIDE, KeyCode::NUMPAD_DIVIDE},
        {SDLK_SEMICOLON, KeyCode::SEMICOLON},
        {SDLK_EQUALS, KeyCode::EQUAL},
        {SDLK_COMMA, KeyCode::COMMA},
        {SDLK_MINUS, KeyCode::MINUS},
        {SDLK_PERIOD, KeyCode::PERIOD},
        {SDLK_SLASH, KeyCode::SLASH},
        {SDLK_BACKQUOTE, KeyCode::BACKQUOTE},
        {SDLK_LEFTBRACKET, KeyCode::LEFT_BRACKET},
        {SDLK_BACKSLASH, KeyCode::BACKSLASH},
        {SDLK_RIGHTBRACKET, KeyCode::RIGHT_BRACKET},
        {SDLK_QUOTE, KeyCode::QUOTE},
    };
    // Left and right modifiers share one code, so the result cannot tell them apart.
    for (const auto& pair : table) {
        if (pair.sdl == key) return pair.code;
    }
    return 0;
}

std::uint32_t charCodeForSdlKey(SDL_Keycode key, Uint16 modifiers) {
    // Arrows, function keys and the keypad have SDL codes far above 126, and delete is 127, so
    // they all type nothing here.
    if (key < 32 || key > 126) return 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    if (key >= SDLK_a && key <= SDLK_z) {
        // Shift and caps lock cancel out: with both on, the letter stays lower-case.
        const bool upper = shift != ((modifiers & KMOD_CAPS) != 0);
        return static_cast<std::uint32_t>(upper ? key - 32 : key);
    }
    if (!shift) return static_cast<std::uint32_t>(key);
    // The two strings are paired by position and must keep equal length: '[' is at index 12 in the
    // first, '{' at index 12 in the second.
    constexpr std::string_view plain = "1234567890-=[]\\;',./`";
    constexpr std::string_view shifted = "!@#$%^&*()_+{}|:\"<>?~";
    const auto at = plain.find(static_cast<char>(key));
    // A printable key without a pair, such as space, types itself even with shift.
    return at == std::string_view::npos ? static_cast<std::uint32_t>(key) : static_cast<std::uint32_t>(shifted[at]);
}

}  // namespace engine
