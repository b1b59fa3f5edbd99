/*
 * Creates its view at construction, builds it in setSceneAsset before announcing it on the bus,
 * and gives it up in clean.
 */
#include "controller/start/StartSceneController.h"

#include "events/CustomEventDispatcher.h"
#include "view/start/StartSceneView.h"

namespace vortalis {

StartSceneController::StartSceneController() : _view(std::make_shared<StartSceneView>()) {}

void StartSceneController::setSceneAsset(std::shared_ptr<engine::Image>) {
    if (!_view) return;
    _view->createView();
    CustomEventDispatcher::instance().dispatchEventWith(START_SCENE_READY);
}

std::shared_ptr<BaseView> StartSceneController::currentView() const { return _view; }

void StartSceneController::clean() {
    // The member is emptied first, so a second clean or a later setSceneAsset does nothing.
    auto view = std::move(_view);
    if (!view) return;
    view->clean();
    view->removeFromParent(true);
}

}  // namespace vortalis
