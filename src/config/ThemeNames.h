/*
 * Style names as compile-time texts, grouped by kind of control, and then gathered in ALL so that
 * code can walk through them. A new style needs its constant, an entry in ALL and a larger array
 * size: one entry too many does not compile, while one too few for the stated size compiles and
 * leaves an empty name at the end. The three names defined beside the popups and the two-label
 * button are not in ALL, so a walk over it does not meet them.
 */
#pragma once

#include <array>
#include <string_view>

namespace vortalis {

// The style names controls carry; the theme draws a control by them. Each constant bears its
// name in upper case, except the six whose values the screens and layouts spell otherwise.
struct ThemeNames {
    // Buttons.
    static constexpr std::string_view MENU_PLAY_BUTTON = "MENU_PLAY_BUTTON";
    static constexpr std::string_view MENU_QUESTS_BUTTON = "MENU_QUESTS_BUTTON";
    static constexpr std::string_view MENU_RANK_BUTTON = "MENU_RANK_BUTTON";
    static constexpr std::string_view MENU_STORE_BUTTON = "MENU_STORE_BUTTON";
    static constexpr std::string_view MENU_BACK_BUTTON = "MENU_BACK_BUTTON";
    // One of the values that differ from their constant: a control styled "SETTINGS_BUTTON" would
    // not match it.
    static constexpr std::string_view SETTINGS_BUTTON = "settingsButton";
    static constexpr std::string_view FACEBOOK_BUTTON = "FACEBOOK_BUTTON";
    static constexpr std::string_view MENU_UP_SMALL_BUTTON = "MENU_UP_SMALL_BUTTON";
    static constexpr std::string_view MENU_DOWN_SMALL_BUTTON = "MENU_DOWN_SMALL_BUTTON";
    static constexpr std::string_view MENU_NEXT_BUTTON = "MENU_NEXT_BUTTON";
    static constexpr std::string_view MENU_NEXT_SMALL_BUTTON = "MENU_NEXT_SMALL_BUTTON";
    static constexpr std::string_view MENU_BIG_BUTTON = "MENU_BIG_BUTTON";
    static constexpr std::string_view MENU_CLOSE_RED_BUTTON = "MENU_CLOSE_RED_BUTTON";
    static constexpr std::string_view MENU_CLOSE_RED_SMALL_BUTTON = "MENU_CLOSE_RED_SMALL_BUTTON";
    static constexpr std::string_view CLOSE_BUTTON = "CLOSE_BUTTON";
    static constexpr std::string_view CLOSE_LABELED_BUTTON = "CLOSE_LABELED_BUTTON";
    static constexpr std::string_view SMALL_GREY_CLOSE_BUTTON = "SMALL_GREY_CLOSE_BUTTON";
    static constexpr std::string_view SKIN_CLOSE_BUTTON = "SKIN_CLOSE_BUTTON";
    static constexpr std::string_view FACEBOOK_CONNECT_BUTTON = "FACEBOOK_CONNECT_BUTTON";
    static constexpr std::string_view BLUE_SMALL_BLACK_BUTTON = "BLUE_SMALL_BLACK_BUTTON";
    static constexpr std::string_view TOAST_ACTION_BUTTON = "TOAST_ACTION_BUTTON";
    static constexpr std::string_view PURCHASE_BUTTON = "PURCHASE_BUTTON";
    static constexpr std::string_view IAP_BUTTON = "IAP_BUTTON";
    static constexpr std::string_view SOFT_CURRENCY_BUTTON = "SOFT_CURRENCY_BUTTON";
    // This name and the two arrows below lack the word BUTTON, so a test for that word would miss
    // some button styles.
    static constexpr std::string_view ADD_SOFT_CURRENCY = "ADD_SOFT_CURRENCY";
    static constexpr std::string_view NAVIGATION_ARROW_LEFT = "NAVIGATION_ARROW_LEFT";
    static constexpr std::string_view NAVIGATION_ARROW_RIGHT = "NAVIGATION_ARROW_RIGHT";
    static constexpr std::string_view CHALLENGE_CALLOUT_BUTTON = "CHALLENGE_CALLOUT_BUTTON";
    static constexpr std::string_view BUTTON_CHAT_ADD_FRIEND = "BUTTON_CHAT_ADD_FRIEND";
    static constexpr std::string_view BUTTON_MESSAGE_FRIEND = "BUTTON_MESSAGE_FRIEND";
    static constexpr std::string_view BUTTON_MESSAGE = "BUTTON_MESSAGE";
    static constexpr std::string_view INFO_BUTTON = "INFO_BUTTON";
    // SMALL comes last here but before BUTTON in names such as MENU_NEXT_SMALL_BUTTON, so a small
    // variant's name cannot be formed by one rule.
    static constexpr std::string_view INFO_BUTTON_SMALL = "INFO_BUTTON_SMALL";
    static constexpr std::string_view EDIT_BUTTON = "EDIT_BUTTON";
    // A button whose owner sets its skins; the theme gives it no look.
    static constexpr std::string_view NONE = "none";
    // Two-label buttons (PURCHASE_BUTTON above serves plain buttons as well).
    static constexpr std::string_view MENU_FRIENDS_BUTTON = "MENU_FRIENDS_BUTTON";
    static constexpr std::string_view MENU_CHAT_BUTTON = "MENU_CHAT_BUTTON";
    // The value has a MENU_ prefix that the constant lacks. It is a different style from
    // MENU_CHAT_BUTTON, whose value is "MENU_CHAT_BUTTON".
    static constexpr std::string_view HUD_CHAT_BUTTON = "MENU_HUD_CHAT_BUTTON";
    static constexpr std::string_view TIMED_MODE_TILE_BUTTON = "TIMED_MODE_TILE_BUTTON";
    static constexpr std::string_view MOVES_MODE_TILE_BUTTON = "MOVES_MODE_TILE_BUTTON";
    static constexpr std::string_view LEARN_MODE_TILE_BUTTON = "LEARN_MODE_TILE_BUTTON";
    static constexpr std::string_view PRACTICE_MODE_TILE_BUTTON = "PRACTICE_MODE_TILE_BUTTON";
    // PRACTICE stands between MODE and TILE in this name and the next, which makes them styles
    // apart from TIMED_MODE_TILE_BUTTON and MOVES_MODE_TILE_BUTTON; PRACTICE_MODE_TILE_BUTTON is a
    // further one.
    static constexpr std::string_view TIMED_MODE_PRACTICE_TILE_BUTTON = "TIMED_MODE_PRACTICE_TILE_BUTTON";
    static constexpr std::string_view MOVES_MODE_PRACTICE_TILE_BUTTON = "MOVES_MODE_PRACTICE_TILE_BUTTON";
    // Toggle buttons.
    static constexpr std::string_view GRID_BUTTON = "GRID_BUTTON";
    static constexpr std::string_view BUTTON_CHAT_MUTE = "BUTTON_CHAT_MUTE";
    // The lower-case "o" is part of the key. Changing it to "BUTTON_FOLLOW" here alone would break
    // the match with any text that spells it this way.
    static constexpr std::string_view BUTTON_FOLLOW = "BUTTON_FoLLOW";
    // Lists.
    static constexpr std::string_view HORIZONTAL_LIST = "HORIZONTAL_LIST";
    // Camel case, unlike the other list names, so "NO_BACKGROUND_LIST" written out as text is not
    // this style.
    static constexpr std::string_view NO_BACKGROUND_LIST = "noBackgroundList";
    static constexpr std::string_view VERTICAL_LIST = "VERTICAL_LIST";
    static constexpr std::string_view FRIENDS_HORIZONTAL_LIST = "FRIENDS_HORIZONTAL_LIST";
    static constexpr std::string_view VERTICAL_OVERLAPPING_LIST = "VERTICAL_OVERLAPPING_LIST";
    static constexpr std::string_view HORIZONTAL_OVERLAPPING_LIST = "HORIZONTAL_OVERLAPPING_LIST";
    // The constant ends in HIDING but its value in HIDDEN. The value does not begin with
    // NO_BACKGROUND_LIST's text either, so the two styles share no prefix to test for.
    static constexpr std::string_view NO_BACKGROUND_LIST_SCROLL_HIDING = "NO_BACKGROUND_LIST_SCROLL_HIDDEN";
    // Tab bars.
    static constexpr std::string_view SHOP_TAB_BAR = "SHOP_TAB_BAR";
    // This value contains the whole of "SHOP_TAB_BAR", so the two can be told apart only by
    // comparing full names, not by searching for a part.
    static constexpr std::string_view HERO_SHOP_TAB_BAR = "HERO_SHOP_TAB_BAR";
    // TABS is plural here, while the other two bars have TAB.
    static constexpr std::string_view CHAT_TABS_BAR = "CHAT_TABS_BAR";
    // Text inputs.
    static constexpr std::string_view LOGIN_SCREEN_INPUT = "LOGIN_SCREEN_INPUT";
    static constexpr std::string_view LOGIN_USER_NAME_TEXT_INPUT = "LOGIN_USER_NAME_TEXT_INPUT";
    static constexpr std::string_view CHAT_TEXT_INPUT = "CHAT_TEXT_INPUT";
    // Check box and callout.
    static constexpr std::string_view BUTTON_ACCEPT_REQUESTS = "BUTTON_ACCEPT_REQUESTS";
    // The last constant that goes into ALL; the array keeps the order of declaration, so a new
    // name is easiest to check when put at the same place in both.
    static constexpr std::string_view CALLOUT_CHAT_MENU = "CALLOUT_CHAT_MENU";

    // Style names defined beside the popups and the two-label button that the theme also knows.
    static constexpr std::string_view ALTERNATE_NAME_POPUP_BASE_HEADER = "ALTERNATE_NAME_POPUP_BASE_HEADER";
    static constexpr std::string_view ALTERNATE_NAME_POPUP_BASE_MESSAGE = "ALTERNATE_NAME_POPUP_BASE_MESSAGE";
    // Lower case with hyphens, unlike the upper-case names around it. As a name outside ALL, it
    // has to be handled by its constant wherever the styles are walked through.
    static constexpr std::string_view TWO_LABELS_BUTTON_LABEL2 = "vortalis-two-labels-button-label2";

    // Every style name of the tables above that controls carry (62 names).
    static constexpr std::array<std::string_view, 62> ALL = {
        MENU_PLAY_BUTTON, MENU_QUESTS_BUTTON, MENU_RANK_BUTTON, MENU_STORE_BUTTON, MENU_BACK_BUTTON,
        SETTINGS_BUTTON, FACEBOOK_BUTTON, MENU_UP_SMALL_BUTTON, MENU_DOWN_SMALL_BUTTON, MENU_NEXT_BUTTON,
        MENU_NEXT_SMALL_BUTTON, MENU_BIG_BUTTON, MENU_CLOSE_RED_BUTTON, MENU_CLOSE_RED_SMALL_BUTTON, CLOSE_BUTTON,
        CLOSE_LABELED_BUTTON, SMALL_GREY_CLOSE_BUTTON, SKIN_CLOSE_BUTTON, FACEBOOK_CONNECT_BUTTON,
        BLUE_SMALL_BLACK_BUTTON, TOAST_ACTION_BUTTON, PURCHASE_BUTTON, IAP_BUTTON, SOFT_CURRENCY_BUTTON,
        ADD_SOFT_CURRENCY, NAVIGATION_ARROW_LEFT, NAVIGATION_ARROW_RIGHT, CHALLENGE_CALLOUT_BUTTON,
        BUTTON_CHAT_ADD_FRIEND, BUTTON_MESSAGE_FRIEND, BUTTON_MESSAGE, INFO_BUTTON, INFO_BUTTON_SMALL, EDIT_BUTTON,
        NONE, MENU_FRIENDS_BUTTON, MENU_CHAT_BUTTON, HUD_CHAT_BUTTON, TIMED_MODE_TILE_BUTTON, MOVES_MODE_TILE_BUTTON,
        LEARN_MODE_TILE_BUTTON, PRACTICE_MODE_TILE_BUTTON, TIMED_MODE_PRACTICE_TILE_BUTTON,
        MOVES_MODE_PRACTICE_TILE_BUTTON, GRID_BUTTON, BUTTON_CHAT_MUTE, BUTTON_FOLLOW, HORIZONTAL_LIST,
        NO_BACKGROUND_LIST, VERTICAL_LIST, FRIENDS_HORIZONTAL_LIST, VERTICAL_OVERLAPPING_LIST,
        HORIZONTAL_OVERLAPPING_LIST, NO_BACKGROUND_LIST_SCROLL_HIDING, SHOP_TAB_BAR, HERO_SHOP_TAB_BAR,
        CHAT_TABS_BAR, LOGIN_SCREEN_INPUT, LOGIN_USER_NAME_TEXT_INPUT, CHAT_TEXT_INPUT, BUTTON_ACCEPT_REQUESTS,
        CALLOUT_CHAT_MENU,
    };
};

}  // namespace vortalis
