/*
 * Compile-time text keys, with no code and no state of their own. Each constant is a view of a
 * string literal, so it stays valid for the whole program, and copying one copies a pointer and a
 * length, not the characters. The compiler checks a constant's name but not its text, so a changed
 * or mistyped value still builds and shows only when a lookup by it finds nothing. No two
 * constants share a value, which keeps the keys distinct.
 */
#pragma once

#include <string_view>

namespace vortalis {

// The names under which screen controllers are asked for. The values are not uniform in style
// and are matched exactly. Names without a registered class yield no controller.
struct ControllerConfig {
    static constexpr std::string_view SCENE_CONTROLLER = "SceneController";
    static constexpr std::string_view MAIN_HUD_CONTROLLER = "MainHudController";
    static constexpr std::string_view BATTLE_SCENE_CONTROLLER = "BattleSceneController";
    static constexpr std::string_view MAIN_MENU_CONTROLLER = "MainMenuController";
    static constexpr std::string_view PRELOADER_CONTROLLER = "PreloaderController";
    static constexpr std::string_view MAIN_LOADER_CONTROLLER = "MainLoaderController";
    static constexpr std::string_view CHOOSE_CHAMPION_CONTROLLER = "ChooseChampionController";  // no class
    static constexpr std::string_view CHOOSE_AURA_CONTROLLER = "ChooseAuraController";          // no class
    static constexpr std::string_view CHOOSE_SKIN_CONTROLLER = "ChooseSkinController";          // no class
    static constexpr std::string_view CRAFT_SKIN_CONTROLLER = "CraftSkinController";            // no class
    // The words stand in the other order from CRAFT_SKIN_CONTROLLER: "AuraCraftController", not
    // "CraftAuraController".
    static constexpr std::string_view AURA_CRAFT_CONTROLLER = "AuraCraftController";            // no class
    static constexpr std::string_view GAME_SETTINGS_CONTROLLER = "GameSettingsController";      // no class
    static constexpr std::string_view QUEST_SCENE_CONTROLLER = "QuestSceneController";
    static constexpr std::string_view PREPARATION_CONTROLLER = "PreparationController";
    // From here to LEADERBOARDS_SCENE_CONTROLLER the values begin with a lower-case letter, unlike
    // those above. The comparison is case-sensitive, so "StartSceneController" does not equal this
    // key.
    static constexpr std::string_view START_SCENE_CONTROLLER = "startSceneController";
    static constexpr std::string_view HELP_SCENE_CONTROLLER = "helpSceneController";  // no class
    static constexpr std::string_view HEROES_SHOP_CONTROLLER = "heroesShopController";
    static constexpr std::string_view HERO_DETAILS_CONTROLLER = "heroDetailsController";  // no class
    static constexpr std::string_view PLAY_VIEW_CONTROLLER = "playViewController";
    static constexpr std::string_view PRACTICE_VIEW_CONTROLLER = "practiceViewController";
    static constexpr std::string_view TUTORIAL_VIEW_CONTROLLER = "tutorialViewController";
    static constexpr std::string_view FRIENDS_VIEW_CONTROLLER = "friendsViewController";
    static constexpr std::string_view SHOP_VIEW_CONTROLLER = "shopViewController";
    static constexpr std::string_view AURA_VIEW_CONTROLLER = "auraViewController";
    static constexpr std::string_view CONFIRMATION_VIEW_CONTROLLER = "confirmationViewController";
    static constexpr std::string_view BATTLE_RESULT_SCENE_CONTROLLER = "battleResultSceneController";
    static constexpr std::string_view CHAT_SCENE_CONTROLLER = "chatSceneController";
    static constexpr std::string_view LEADERBOARDS_SCENE_CONTROLLER = "leaderboardsSceneController";
    // The one value spelled like its constant; "iapViewController", the form its neighbours would
    // suggest, does not match it.
    static constexpr std::string_view IAP_VIEW_CONTROLLER = "IAP_VIEW_CONTROLLER";
};

}  // namespace vortalis
