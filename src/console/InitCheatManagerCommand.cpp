/*
 * Hands the shared CheatManager the surfaces and password it works with, and decides when that
 * set-up is requested. CheatConsoleAccess turns two signals, the root view being made and a login
 * reply, into the INIT_CHEAT_MANAGER command; execute then reads the command's arguments and
 * passes them to the manager. Both change the surfaces by reading the current set, altering some
 * fields and storing it back, so fields they leave alone survive.
 */
#include "console/InitCheatManagerCommand.h"

#include "command/InitRemotingManagerCommand.h"
#include "config/AppConstants.h"
#include "config/AppSettings.h"
#include "config/CommandConfig.h"
#include "console/CheatManager.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "events/CustomEventDispatcher.h"
#include "utils/Debug.h"

namespace vortalis {

void InitCheatManagerCommand::execute(const engine::Value& args) {
    const auto password = AppSettings::find(AppSettings::CONSOLE_PASSWORD);
    // An absent setting passes this test and falls back to DEFAULT_PASSWORD below; a present but
    // empty one returns before the manager is touched.
    if (password && password->empty()) {
        Debug::error("The setting consolePassword is empty: the developers' console stays closed.",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    auto mainClass = args.get("mainClass").native<engine::NativeStage>();
    auto& manager = CheatManager::instance();
    CheatManager::Surfaces surfaces = manager.surfaces();
    // A surface is replaced only when its argument holds one, so a later command with fewer
    // arguments keeps what an earlier one gave.
    if (auto stage = args.get("stage").native<engine::Stage>()) surfaces.stage = stage;
    if (auto clock = args.get("rootClock").native<engine::Juggler>()) surfaces.rootClock = clock;
    if (const engine::Value fullScreen = args.get("fullScreen"); fullScreen.isFunction())
        surfaces.fullScreen = [fullScreen] {
            const engine::Value done = fullScreen.call({});
            return done.isBoolean() && done.boolean();
        };
    manager.setSurfaces(std::move(surfaces));
    manager.initWithMainClass(mainClass, password.value_or(std::string(DEFAULT_PASSWORD)));
}

CheatConsoleAccess::CheatConsoleAccess(engine::Value initArguments) : _initArguments(std::move(initArguments)) {
    _loginListener = CustomEventDispatcher::instance().addEventListener(
        InitRemotingManagerCommand::DATA_LOADED, [this](engine::Event& event) {
            const engine::Value& reply = event.data();
            // A reply that is not an object, or whose flag is missing or not a boolean, counts as
            // no admin.
            const bool admin = reply.isObject() && reply.get(IS_ADMIN).isBoolean() && reply.get(IS_ADMIN).boolean();
            if (!AppConstants::isProdOrStaging() || admin) request();
        });
}

CheatConsoleAccess::~CheatConsoleAccess() {
    // The listener captured this object's address, so it must be gone before the object is.
    CustomEventDispatcher::instance().removeEventListener(_loginListener);
    // The window and its clock go with the game manager; the console outlives both.
    auto& manager = CheatManager::instance();
    CheatManager::Surfaces surfaces = manager.surfaces();
    surfaces.fullScreen = nullptr;
    surfaces.rootClock.reset();
    manager.setSurfaces(std::move(surfaces));
}

void CheatConsoleAccess::onRootReady() {
    if (!AppConstants::isProdOrStaging()) request();
}

void CheatConsoleAccess::request() {
    Debug::log("[init flow] initCheatManager");
    CustomEventDispatcher::instance().executeCommand(CommandConfig::INIT_CHEAT_MANAGER, _initArguments);
}

}  // namespace vortalis
