#pragma once

#include "platform/IGameService.h"

namespace vortalis {

// The game service played by the game's own master server: a score goes there as "SubmitScore"
// {"leaderboard", "score"}, for the signed-in account, while the master link is up. The server
// keeps the best score of each board and refuses one above what it counts itself.
class ServerGameService : public IGameService {
public:
    bool supported() const override { return true; }
    bool signedIn() const override;
    void submitScore(const std::string& leaderboard, std::int32_t value) override;
};

}  // namespace vortalis
