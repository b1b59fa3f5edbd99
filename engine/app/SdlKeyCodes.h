#pragma once

#include <cstdint>

#include <SDL.h>

namespace engine {

// SDL's keys in the game's key codes (KeyboardEvent.h); 0 for a key the game has no code for.
std::uint32_t keyCodeForSdlKey(SDL_Keycode key);

// The character a key down types, as the key event's char code: printable ASCII keys give
// their character (letters upper-case when shift or caps lock says so, the number row's
// symbols with shift on a US layout), everything else 0.
std::uint32_t charCodeForSdlKey(SDL_Keycode key, Uint16 modifiers);

}  // namespace engine
