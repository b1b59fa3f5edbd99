/*
 * Compile-time font names and text colours, with no code or state. A font constant carries a
 * family name alone, so the text size has to come from elsewhere. A colour packs three bytes and
 * no alpha: red is (c >> 16) & 0xFF, green is (c >> 8) & 0xFF and blue is c & 0xFF.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace vortalis {

// The font families the screens draw with (bitmap fonts but ARIAL) and the named text colours
// (0xRRGGBB).
struct FontNames {
    static constexpr std::string_view GAMEPLAY_FONT = "vozEzEvoGameplay";
    static constexpr std::string_view MENU_TITLE = "Lora-Regular";
    static constexpr std::string_view MENU_DEFAULT = "OpenSans-Light";
    static constexpr std::string_view MENU_DEFAULT_TIGHT = "OpenSans-LightPack";
    static constexpr std::string_view MENU_REGULAR = "OpenSans-Regular";
    static constexpr std::string_view MENU_SMALL = "OpenSans-Small";
    static constexpr std::string_view MENU_NUMBERS = "Lora-Bold-Numerals";
    static constexpr std::string_view ARIAL = "Arial";

    // Split into channels, 0xD52F33 is red 213, green 47 and blue 51.
    static constexpr std::uint32_t COLOR_RED = 0xD52F33;
    // Lighter than COLOR_LIGHT_GREY, in spite of the names: 204 in each channel against 116, 118
    // and 131.
    static constexpr std::uint32_t COLOR_GREY = 0xCCCCCC;
    static constexpr std::uint32_t COLOR_GREY_CHAT_ME = 0x666666;
    static constexpr std::uint32_t COLOR_GREY_CHAT_OTHER = 0x999999;
    static constexpr std::uint32_t COLOR_WHITE = 0xFFFFFF;
    static constexpr std::uint32_t COLOR_YELLOW = 0xFFCC00;
    static constexpr std::uint32_t COLOR_PINK = 0xFFC6C5;
    static constexpr std::uint32_t COLOR_GOLD = 0xB57F2E;
    static constexpr std::uint32_t COLOR_OLIVE = 0x89962D;
    static constexpr std::uint32_t COLOR_CINEREUS = 0x9D8E80;
    static constexpr std::uint32_t COLOR_ORANGE = 0xFF7209;
    static constexpr std::uint32_t COLOR_DARK_GREY = 0x2B2C31;
    static constexpr std::uint32_t COLOR_LIGHT_GREY = 0x747683;
    static constexpr std::uint32_t COLOR_GREEN = 0x00FF00;
    // Black is 0, a real colour that tests as false, so a zero cannot double as "no colour set".
    static constexpr std::uint32_t COLOR_BLACK = 0x000000;
    static constexpr std::uint32_t COLOR_YELLOW_OPPONENTS_LIST = 0xD8C060;
    static constexpr std::uint32_t COLOR_ADMIN_NAME = 0xB538E9;
    static constexpr std::uint32_t COLOR_ADMIN_TEXT = 0x862AAD;
    static constexpr std::uint32_t COLOR_PM_NAME_ME = 0xB8DCF0;
    static constexpr std::uint32_t COLOR_PM_TEXT_ME = 0xA6D9F4;
    static constexpr std::uint32_t COLOR_PM_NAME = 0xF0F0F0;
    static constexpr std::uint32_t COLOR_PM_TEXT = 0xAEAEAE;
    // The four COLOR_PLAYER_ values equal their COLOR_PM_ counterparts but are constants of their
    // own: a change to one set leaves the other as it was.
    static constexpr std::uint32_t COLOR_PLAYER_TEXT = 0xAEAEAE;
    static constexpr std::uint32_t COLOR_PLAYER_NAME = 0xF0F0F0;
    static constexpr std::uint32_t COLOR_PLAYER_TEXT_ME = 0xA6D9F4;
    static constexpr std::uint32_t COLOR_PLAYER_NAME_ME = 0xB8DCF0;
    static constexpr std::uint32_t COLOR_BOT_NAME = 0xECC757;
    static constexpr std::uint32_t COLOR_BOT_TEXT = 0xBD9F46;
    static constexpr std::uint32_t COLOR_INFO_TEXT = 0x28A53D;
    static constexpr std::uint32_t COLOR_COMMAND_TEXT = 0xF6403C;
    static constexpr std::uint32_t COLOR_SKIN_NAME = 0xEEE98F;
    static constexpr std::uint32_t COLOR_PINK_SHARDS = 0xD266D0;
};

}  // namespace vortalis
