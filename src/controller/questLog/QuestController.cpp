/*
 * Creates the quest view when a scene asset arrives, ignoring the image.
 */
#include "controller/questLog/QuestController.h"

namespace vortalis {

void QuestController::setSceneAsset(std::shared_ptr<engine::Image>) {
    if (_view) _view->createView();
}

}  // namespace vortalis
