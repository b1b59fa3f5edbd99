/*
 * Ties command classes to their names on the given factory: the template argument picks the class,
 * and the CommandConfig constant picks the name that it answers to.
 */
#include "command/SceneCommands.h"

#include "command/ChangeOverlaySceneCommand.h"
#include "command/ChangeSceneCommand.h"
#include "command/CleanControllerCommand.h"
#include "command/GoBackCommand.h"
#include "command/HideViewLayerCommand.h"
#include "command/InitControllerCommand.h"
#include "command/InitSceneCommand.h"
#include "command/ReconnectActiveControllersCommand.h"
#include "command/RemoveSceneCommand.h"
#include "command/RemoveViewCommand.h"
#include "command/ShowViewCommand.h"
#include "config/CommandConfig.h"
#include "manager/CommandFactory.h"

namespace vortalis {

// A new command of this group needs its header included above and a line here with its own name
// constant.
void SceneCommands::registerCommands(CommandFactory& factory) {
    factory.registerCommand<ChangeSceneCommand>(CommandConfig::CHANGE_SCENE_COMMAND);
    factory.registerCommand<ChangeOverlaySceneCommand>(CommandConfig::CHANGE_OVERLAY_SCENE_COMMAND);
    factory.registerCommand<InitSceneCommand>(CommandConfig::INIT_SCENE_COMMAND);
    factory.registerCommand<RemoveSceneCommand>(CommandConfig::REMOVE_SCENE_COMMAND);
    factory.registerCommand<CleanControllerCommand>(CommandConfig::CLEAN_CONTROLLER_COMMAND);
    factory.registerCommand<InitControllerCommand>(CommandConfig::INIT_CONTROLLER_COMMAND);
    // Showing and removing a view both find the controller by name and act on its current view;
    // neither command cleans the controller.
    factory.registerCommand<ShowViewCommand>(CommandConfig::SHOW_VIEW_COMMAND);
    factory.registerCommand<RemoveViewCommand>(CommandConfig::REMOVE_VIEW_COMMAND);
    factory.registerCommand<HideViewLayerCommand>(CommandConfig::HIDE_VIEW_LAYER_COMMAND);
    // Unlike its neighbours for single views, this one ignores its arguments and addresses all
    // active controllers.
    factory.registerCommand<ReconnectActiveControllersCommand>(CommandConfig::RECONNECT_ACTIVE_CONTROLLERS_COMMAND);
    factory.registerCommand<GoBackCommand>(CommandConfig::GO_BACK_COMMAND);
}

}  // namespace vortalis
