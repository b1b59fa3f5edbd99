#pragma once

#include <string_view>

namespace vortalis {

// The names under which commands are asked for. Callers and data use the strings themselves, so
// the values are the interface: they mix two styles and a few differ from their labels, and
// requests match them exactly, case included.
struct CommandConfig {
    static constexpr std::string_view INIT_CONTROLLER_COMMAND = "initControllerCommand";
    static constexpr std::string_view CLEAN_CONTROLLER_COMMAND = "cleanControllerCommand";
    static constexpr std::string_view SHOW_VIEW_COMMAND = "showViewCommand";
    static constexpr std::string_view REMOVE_VIEW_COMMAND = "removeViewCommand";
    static constexpr std::string_view INIT_CHEAT_MANAGER = "INIT_CHEAT_MANAGER";
    static constexpr std::string_view HIDE_VIEW_LAYER_COMMAND = "HIDE_VIEW_LAYER_COMMAND";
    static constexpr std::string_view CHANGE_SCENE_COMMAND = "changeSceneCommand";
    static constexpr std::string_view INIT_MAIN_HUD_COMMAND = "initMainHudCommand";
    static constexpr std::string_view INIT_BATTLE_SCENE_COMMAND = "initBattleSceneCommand";
    static constexpr std::string_view INIT_RESOURCE_MANAGER_COMMAND = "initResourceManagerCommand";
    static constexpr std::string_view INIT_REMOTING_MANAGER_COMMAND = "initRemotingManagerCommand";
    static constexpr std::string_view INIT_MAIN_MENU_COMMAND = "initMainMenuCommand";
    static constexpr std::string_view INIT_SCENE_COMMAND = "initSceneCommand";
    static constexpr std::string_view END_GAME_COMMAND = "endGameCommand";
    // No command is registered under this name.
    static constexpr std::string_view SHOW_SPELL_INFO_BOX_COMMAND = "showSpellInfoBoxCommand";
    static constexpr std::string_view REMOVE_SCENE_COMMAND = "removeSceneCommand";
    static constexpr std::string_view UPDATE_NOTIFICATIONS_COMMAND = "updateNotificationsCommand";
    static constexpr std::string_view INIT_STRINGS_COMMAND = "initStringsCommand";
    static constexpr std::string_view INIT_ASSETS_COMMAND = "initAssetsCommand";
    // No command is registered under this name.
    static constexpr std::string_view CHECK_VERSION_MAP_COMMAND = "checkVersionMapCommand";
    static constexpr std::string_view EXCHANGE_RANDOM_PACK_COMMAND = "exchangeRandomPackCommand";
    static constexpr std::string_view TUTORIAL_COMMAND = "TUTORIAL_COMMAND";
    static constexpr std::string_view FACEBOOK_CONNECT_COMMAND = "FACEBOOK_CONNECT_COMMAND";
    static constexpr std::string_view GO_BACK_COMMAND = "GO_BACK_COMMAND";
    static constexpr std::string_view RECONNECT_ACTIVE_CONTROLLERS_COMMAND = "reconnectActiveControllersCommand";
    static constexpr std::string_view PUSH_STATE_COMMAND = "pushStateCommand";
    // The web billing flow asks for these two, but no command is registered under them: the
    // request fails in the command factory like any unknown name.
    static constexpr std::string_view PAY_WITH_CREDIT_CARD_COMMAND = "payWithCreditCardCommand";
    static constexpr std::string_view PAY_WITH_PAYPAL_COMMAND = "payWithPayPalCommand";
    static constexpr std::string_view LOGOUT_COMMAND = "logoutCommand";
    static constexpr std::string_view SKIP_TUTORIAL_COMMAND = "skipTutorialCommand";
    static constexpr std::string_view CONCEDE_COMMAND = "concedeGameCommand";
    static constexpr std::string_view PROMOTE_COMMAND = "promoteCommand";
    static constexpr std::string_view CHANGE_OVERLAY_SCENE_COMMAND = "changeOverlaySceneCommand";
    static constexpr std::string_view PRE_INIT_COMMAND = "preInitCommand";
    static constexpr std::string_view FADE_LOADER_COMMAND = "fadeLoaderCommand";
    static constexpr std::string_view SHOW_PRIVATE_CHAT_COMMAND = "showPrivateChatCommand";
    static constexpr std::string_view FRIEND_REQUEST_COMMAND = "friendRequestCommand";
    static constexpr std::string_view MESSAGE_FRIEND_COMMAND = "messageFriendCommand";
    static constexpr std::string_view PRE_INIT_ANDROID_COMMAND = "preInitAndroid";
    static constexpr std::string_view SWITCH_TO_HD = "SWITCH_TO_HD";
};

}  // namespace vortalis
