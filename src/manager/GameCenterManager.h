#pragma once

#include <cstdint>
#include <string_view>

namespace vortalis {

// The leaderboards of the platform's game service (PlatformServices::gameService): the end of a
// battle reports the win count there, the ranking its rating and wins. Without a service, or
// while the player is not signed in to it, a report is only logged. The service's sign-in is the
// identity services' (IIdentityServices).
class GameCenterManager {
public:
    static constexpr std::string_view LOG_CHANNEL = "gameCenter";
    static constexpr std::string_view WINS_LEADERBOARD = "winsLeaderBoard";
    // Followed by the battle type of the ladder in decimal.
    static constexpr std::string_view RATINGS_LEADERBOARD = "ratingsLeaderBoard";

    GameCenterManager() = delete;

    // The platform has a game service and it works here.
    static bool isSupported();
    static bool isAutenticated();
    static void updateScore(std::string_view category, std::int32_t value);
};

}  // namespace vortalis
