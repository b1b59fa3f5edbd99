#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "events/ICommand.h"

namespace vortalis {

class CommandFactory;
class SetUserStateCommand;

// Keeps the player's presence on the chat server current and mirrors it in
// ChallengeManager::status. The last real status is remembered for the whole run (across
// logouts too), so "restore" can send it again when the app comes back from the background.
class PushStateCommand : public ICommand {
public:
    static constexpr std::string_view IN_BATTLE = "inBattle";
    static constexpr std::string_view IN_MENU = "inMenu";
    static constexpr std::string_view OFFLINE = "offline";
    static constexpr std::string_view SUSPENDED = "suspended";
    static constexpr std::string_view RESTORE = "restore";
    static constexpr std::string_view IN_LOBBY = "inLobby";

    struct Status {
        std::string status{OFFLINE};
        std::int32_t mode = -1;
        std::int32_t type = -1;
    };

    // What the presence carries about the player besides the status.
    struct Standing {
        std::int32_t accountLevel = 1;
        std::int32_t rating = -1;  // -1 until known
    };
    using StandingSource = std::function<Standing()>;

    PushStateCommand();

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override;
    // args: "status", "battleMode", "battleType" (defaults "", -1, -1).
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override;

    // The remembered status; nothing until the first command is made.
    static std::optional<Status> lastStatus();
    // Where the account level and rating come from (the progression managers); by default
    // level 1 and no rating.
    static void setStandingSource(StandingSource source);
    // Forgets the remembered status and the standing source (tests).
    static void reset();

private:
    std::shared_ptr<ControllerFactory> _controllerFactory;
    std::shared_ptr<SetUserStateCommand> _setUserState;

    static inline std::optional<Status> LAST_STATUS;
    static inline StandingSource _standing;
};

// Registers the presence command under its name in CommandConfig.
struct PresenceCommands {
    static void registerCommands(CommandFactory& factory);
};

}  // namespace vortalis
