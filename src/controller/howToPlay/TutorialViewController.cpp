/*
 * Builds the guide's view, if there is one, then has the controller "MainLoaderController"
 * cleaned; the image is ignored.
 */
#include "controller/howToPlay/TutorialViewController.h"

#include "events/CustomEventDispatcher.h"

namespace vortalis {

void TutorialViewController::setSceneAsset(std::shared_ptr<engine::Image>) {
    if (_view) _view->createView();
    CustomEventDispatcher::instance().executeCleanControllerCommand("MainLoaderController");
}

}  // namespace vortalis
