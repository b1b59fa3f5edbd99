#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vortalis::server {

// The quick fights a bot is offered in: the duel of moves (1) and the timed duel (2). The
// device logs the bot's moves with their moments in its turns; its battle clocks move in the
// same fixed steps as the server's replay, whatever its frames, so the replay's bot makes the
// same moves at the same moments and its turns run out where the device's did, in both.
inline bool offersBots(std::int32_t battleType) { return battleType == 1 || battleType == 2; }
// How long a player waits alone in the quick-fight queue before a bot is its opponent, unless
// the server is told otherwise.
constexpr double DEFAULT_BOT_WAIT_SECONDS = 15;

// A computer opponent the master hands a player who waited alone in the quick-fight queue: its
// hero, the name the player sees, and the aura and skin it fights with.
struct ServerBot {
    std::string heroId;
    std::string name;
    // Empty: the hero lists none.
    std::string aura;
    std::string skin;
};

// The heroes the game's content offers as bots: every hero description that is
// computer-controlled ("control" "ai", or none) and not a critter, whatever its difficulty.
class BotRoster {
public:
    // Nothing, with why not in `error`, for descriptions that are no list; a list without a bot
    // hero gives an empty roster, which never offers a bot.
    static std::optional<BotRoster> fromDescriptions(const std::string& json, std::string& error);

    bool empty() const { return _heroes.empty(); }
    const std::vector<std::string>& heroIds() const { return _heroes; }

    // One bot drawn with `draw` (uniform in [0, 1)): hero, name, aura and skin each drawn from
    // their lists. The server's own generator draws, never a battle's seed stream.
    std::optional<ServerBot> pick(const std::function<double()>& draw) const;

private:
    struct Hero {
        std::vector<std::string> auras;
        std::vector<std::string> skins;
    };
    std::vector<std::string> _heroes;
    std::vector<Hero> _looks;
};

}  // namespace vortalis::server
