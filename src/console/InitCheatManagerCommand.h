#pragma once

#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "events/ICommand.h"

namespace vortalis {

// "INIT_CHEAT_MANAGER": sets the developers' console up on the native layer given under
// "mainClass" (CheatManager::initWithMainClass). The keys "stage", "rootClock" (native
// references) and "fullScreen" (a function answering whether the window went full screen) give
// the console the display stage for its touch area, the clock of its delayed commands and the
// window. The console password is the setting "consolePassword" (default "vexor"); a setting
// that is present but empty is refused with an error and the console stays closed, so that a
// broken deployment never leaves an unguarded console.
class InitCheatManagerCommand : public ICommand {
public:
    static constexpr std::string_view DEFAULT_PASSWORD = "vexor";

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override {
        _controllerFactory = std::move(controllerFactory);
    }
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override { _controllerFactory.reset(); }

private:
    std::shared_ptr<ControllerFactory> _controllerFactory;
};

// Who gets a console, and when: once the root view exists when the environment is neither
// production nor staging, and after every login that is not a reconnection when that holds or
// the login reply says "isAdmin" true. Each time it requests "INIT_CHEAT_MANAGER" with the
// arguments it was made with. Lives as long as the game manager; when it goes, the console lets
// go of the window and the clock it was given.
class CheatConsoleAccess {
public:
    static constexpr std::string_view IS_ADMIN = "isAdmin";

    explicit CheatConsoleAccess(engine::Value initArguments);
    ~CheatConsoleAccess();
    CheatConsoleAccess(const CheatConsoleAccess&) = delete;
    CheatConsoleAccess& operator=(const CheatConsoleAccess&) = delete;

    // The root view has been made.
    void onRootReady();

private:
    void request();

    engine::Value _initArguments;
    engine::ListenerId _loginListener = 0;
};

}  // namespace vortalis
