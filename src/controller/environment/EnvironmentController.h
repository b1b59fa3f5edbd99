#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortalis {

class MinigameManager;

// The surroundings of one battle: its background picture, its music and ambience loops and its
// board effects (passive skills that act for both players). The battle scene makes one per
// battle, chooses the environment before it builds the view (the view takes the background),
// starts the music with the battle, registers the board effects after an AI battle has started
// and stops the music when it is cleaned.
//
// The choice draws from the platform's unseeded source, never from the battle's seeded
// generator: the two devices of an online battle may show different surroundings, and the
// boards must not notice.
class EnvironmentController {
public:
    struct Environment {
        std::string_view name;
        std::string_view backgroundTexture;
        std::string_view music;
        std::string_view ambience;
        std::vector<std::string_view> boardEffects;
    };

    static constexpr std::string_view DEFAULT_BACKGROUND = "battleScreenBackgroundDefault";
    static constexpr std::string_view DEFAULT_MUSIC = "VRT-music-01";
    static constexpr std::string_view SCENE_NAME = "battleScene";
    static constexpr std::string_view LOG_CHANNEL = "environment";
    static constexpr double FADE_SECONDS = 1;
    static constexpr std::int32_t LOOP_FOREVER = 2147483647;

    // The built-in table, in its order.
    static const std::vector<Environment>& environments();
    // One entry of the table, each as likely.
    static const Environment& getRandomEnvironment();

    // The entry whose name equals the given one exactly (letter case counts); a random entry for
    // no name or an unknown one.
    void init(const std::optional<std::string>& environmentName = std::nullopt);
    // Nullptr before init.
    const Environment* environment() const { return _environment; }

    std::string_view getBackgroundTexture() const;
    // Fades out the music this object started before, then starts the entry's music and
    // ambience, each fading in over a second to the player's music volume.
    void initMusic();
    // Fades out the music this object started, when it still plays.
    void stopMusic();
    // Adds the entry's board effects for the board's current player and its current enemy.
    void registerPassives(MinigameManager* board);
    // The environment holds nothing that needs releasing.
    void clean() {}

private:
    static double musicVolume();
    void fadeOut(const std::string& soundName);

    const Environment* _environment = nullptr;
    std::vector<std::string_view> _boardEffects;
    std::string _startedMusic;
    std::string _startedAmbience;
    MinigameManager* _board = nullptr;
};

}  // namespace vortalis
