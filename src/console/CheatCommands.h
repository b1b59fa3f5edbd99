#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortalis {

class CheatManager;

// The developers' console's slash commands, registered on a CheatManager in a fixed order.
//
// Every handler reports wrong input as a console or log line and then does nothing more; none
// raises. A command whose subsystem is not in this program yet (the friends list,
// the store's pack exchange, the web page's invite dialog) answers with an error line saying so,
// and a command that raises an event nobody hears (no battle running, no side bar) says that too.
// The sign-in commands take passwords: their arguments never reach the echo or the log.
class CheatCommands {
public:
    struct Entry {
        std::string_view name;
        std::string_view help;
        std::optional<std::string_view> usage;
    };

    // The commands in registration order, with the help and usage the console shows.
    static const std::vector<Entry>& entries();
    static void registerAll(CheatManager& manager);

    // The name the challenge command gives the challenged player, whose real name it cannot know.
    static constexpr std::string_view CHALLENGE_USERNAME = "ConsoleChallenger";
    // The lines a command writes when its subsystem is missing start with this.
    static constexpr std::string_view NOT_BUILT = "Not available in this build: ";
};

}  // namespace vortalis
