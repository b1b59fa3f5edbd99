#pragma once

#include <array>
#include <string_view>

namespace vortalis {

// The ten display layers of the root view. Callers pass the names as literal texts; the
// constants are declared in their own order, the stacking order is ORDER's.
struct LayerNames {
    static constexpr std::string_view MAIN_MENU_LAYER = "mainMenuLayer";
    static constexpr std::string_view MINI_GAME_LAYER = "miniGameLayer";
    static constexpr std::string_view HUD_LAYER = "hudLayer";
    static constexpr std::string_view PRELOADER_LAYER = "preloaderLayer";
    static constexpr std::string_view DEFAULT_POPUP_LAYER = "defaultPopupLayer";
    static constexpr std::string_view CALLOUT_POPUP_LAYER = "calloutPopupLayer";
    static constexpr std::string_view MIDDLE_POPUP_LAYER = "middlePopupLayer";
    static constexpr std::string_view TOP_POPUP_LAYER = "topPopupLayer";
    static constexpr std::string_view RECONNECT_POPUP_LAYER = "reconnectPopupLayer";
    static constexpr std::string_view TOAST_LAYER = "toastLayer";

    // Bottom to top.
    static constexpr std::array<std::string_view, 10> ORDER = {
        MAIN_MENU_LAYER,     MINI_GAME_LAYER,       HUD_LAYER,          TOAST_LAYER,
        DEFAULT_POPUP_LAYER, CALLOUT_POPUP_LAYER,   MIDDLE_POPUP_LAYER, TOP_POPUP_LAYER,
        RECONNECT_POPUP_LAYER, PRELOADER_LAYER,
    };
};

}  // namespace vortalis
