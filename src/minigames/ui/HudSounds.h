#pragma once

#include <string_view>

namespace vortalis {

// The battle presentation's sounds, played at the player's sound-effects volume.
class HudSounds {
public:
    HudSounds() = delete;

    static constexpr std::string_view BATTLE_SCENE = "battleScene";
    static constexpr std::string_view COMMON = "common";

    static void play(std::string_view name, std::string_view sceneName = BATTLE_SCENE, bool duplicate = true);
    // Stops every playing sound of that name.
    static void stop(std::string_view name);
};

}  // namespace vortalis
