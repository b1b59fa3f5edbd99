#pragma once

#include <string_view>

namespace vortalis {

// The names of scenes and of asset groups. A scene can become the current scene; an asset group
// is one of the asset manager's groups; some names are both. The values are matched exactly,
// misspellings included ("additinalAssets"), since callers and the asset lists use them as given.
struct SceneConfig {
    static constexpr std::string_view MAIN_HUD_SCENE = "mainHudScene";  // the side bar, as overlay
    static constexpr std::string_view BATTLE_SCENE = "battleScene";      // scene and asset group
    static constexpr std::string_view HERO_SPINE_SCENE = "heroSpineScene";  // asset group only
    static constexpr std::string_view QUEST_SCENE = "questLog";
    static constexpr std::string_view MAIN_MENU_SCENE = "mainMenuScene";  // scene and asset group
    static constexpr std::string_view CHOOSE_CHAMPION_SCENE = "chooseChampionScene";  // no controller
    static constexpr std::string_view CHOOSE_AURA_SCENE = "chooseAuraScene";          // no controller
    static constexpr std::string_view CHOOSE_SKINS_SCENE = "chooseSkinsScene";        // no controller
    static constexpr std::string_view START_SCENE = "startScene";
    static constexpr std::string_view HELP_SCENE = "helpScene";                  // no controller
    static constexpr std::string_view GAME_SETTINGS_SCENE = "gameSettingsScene";  // no controller
    static constexpr std::string_view COMMON = "common";                          // asset group only
    static constexpr std::string_view SOUNDS = "Sounds";                  // name only
    static constexpr std::string_view OPTIONAL_SOUNDS = "OptionalSounds";  // name only
    static constexpr std::string_view PREPARATION_SCENE = "preparationScene";
    static constexpr std::string_view TUTORIAL = "tutorial";  // name only
    static constexpr std::string_view HEROES_SHOP_SCENE = "heroesShopScene";
    static constexpr std::string_view HERO_DETAILS_SCENE = "heroDetailsScene";  // no controller
    static constexpr std::string_view NOT_CACHED = "notCached";                 // asset group only
    static constexpr std::string_view PROFILE_SCENE = "profileScene";           // name only
    static constexpr std::string_view PLAY_VIEW_SCENE = "playScene";
    static constexpr std::string_view PRACTICE_SCENE_VIEW = "practiceScene";
    static constexpr std::string_view TUTORIAL_SCENE_VIEW = "tutorialScene";
    static constexpr std::string_view FRIENDS_SCENE_VIEW = "friendsScene";
    static constexpr std::string_view SHOP_VIEW = "shopView";
    static constexpr std::string_view AURA_SCENE_VIEW = "auraSceneView";
    static constexpr std::string_view CONFIRMATION_SCENE = "confirmationScene";
    static constexpr std::string_view BATTLE_RESULT_SCENE_VIEW = "battleResultScene";
    static constexpr std::string_view ADDITIONAL_ASSETS = "additinalAssets";  // asset group only
    static constexpr std::string_view CHAT_SCENE = "chatScene";
    static constexpr std::string_view LEADERBOARDS_SCENE = "leaderboardsScene";
    static constexpr std::string_view IAP_SCENE = "iapScene";
};

}  // namespace vortalis
