#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "events/ICommand.h"

namespace vortalis {

class SetUserStateCommand;

// Keeps the player's presence on the chat server current ("pushStateCommand": "status",
// "battleMode", "battleType") and mirrors it in ChallengeManager::status. "restore" is a request
// for the remembered status again (after the background); "suspended" is sent but never
// remembered. Without a chat-server connection nothing is sent, and the status is still mirrored
// and remembered. The remembered status is shared by every instance for the whole run.
class PushStateCommand : public ICommand {
public:
    static constexpr std::string_view NAME = "pushStateCommand";
    static constexpr std::string_view IN_BATTLE = "inBattle";
    static constexpr std::string_view IN_MENU = "inMenu";
    static constexpr std::string_view OFFLINE = "offline";
    static constexpr std::string_view SUSPENDED = "suspended";
    static constexpr std::string_view RESTORE = "restore";
    static constexpr std::string_view IN_LOBBY = "inLobby";

    struct LastStatus {
        std::string status{OFFLINE};
        std::int32_t mode = -1;
        std::int32_t type = -1;
    };
    static LastStatus& lastStatus();

    PushStateCommand();
    ~PushStateCommand() override;

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override {
        _controllerFactory = std::move(controllerFactory);
    }
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override { _controllerFactory.reset(); }

private:
    std::shared_ptr<ControllerFactory> _controllerFactory;
    std::shared_ptr<SetUserStateCommand> _setUserState;
};

}  // namespace vortalis
