#pragma once

#include <string>
#include <string_view>

namespace vortalis {

// The player's presence status as the match flow sets it ("inMenu", "inBattle", "inLobby",
// "offline", "suspended"); toasts start only while it is "inMenu". The match flow's challenge
// handling joins this class when it is built.
class ChallengeManager {
public:
    ChallengeManager() = delete;
    static constexpr std::string_view IN_MENU = "inMenu";
    static constexpr std::string_view IN_BATTLE = "inBattle";
    static inline std::string status{IN_MENU};
};

}  // namespace vortalis
