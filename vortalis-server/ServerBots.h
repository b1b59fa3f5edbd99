#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vortalis::server {

// The quick fights a bot is offered in: the duel of moves only. In a timed duel the bot's moments
// in its turns follow the device's frames, and its log does not carry them, so the server's
// replay could play another battle than the device did and forfeit an honest player.
constexpr std::int32_t BOT_BATTLE_TYPE = 1;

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
