/*
 * Forwards scores to the platform's game service, asking for the service anew on each call and
 * dropping the score when no player is signed in.
 */
#include "manager/GameCenterManager.h"

#include <string>

#include "platform/PlatformServices.h"
#include "utils/Debug.h"

namespace vortalis {

bool GameCenterManager::isSupported() {
    const auto service = PlatformServices::gameService();
    return service && service->supported();
}

// The order matters: isSupported() rules out a null service before signedIn() is called on it.
bool GameCenterManager::isAutenticated() { return isSupported() && PlatformServices::gameService()->signedIn(); }

void GameCenterManager::updateScore(std::string_view category, std::int32_t value) {
    Debug::log("Sending leaderboard update: " + std::string(category) + " " + std::to_string(value), LOG_CHANNEL);
    if (!isAutenticated()) return;
    PlatformServices::gameService()->submitScore(std::string(category), value);
}

}  // namespace vortalis
