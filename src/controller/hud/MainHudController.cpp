/*
 * Owns the side bar's view from construction until clean(), builds it once and turns its back
 * event into a command.
 */
#include "controller/hud/MainHudController.h"

#include "events/CustomEventDispatcher.h"
#include "view/hud/MainHudView.h"

namespace vortalis {

MainHudController::MainHudController() : _view(std::make_shared<MainHudView>()) {}

void MainHudController::init(const engine::Value&) {}

void MainHudController::setSceneAsset(std::shared_ptr<engine::Image>) {
    // A second pass would add another listener, and one press would then go back twice.
    if (_built || !_view) return;
    _built = true;
    _view->createView();
    _view->addEventListener(MainHudView::BACK, [] {
        CustomEventDispatcher::instance().executeCommand("GO_BACK_COMMAND",
                                                         engine::Value::object({{"transition", false}}));
    });
}

std::shared_ptr<BaseView> MainHudController::currentView() const { return _view; }

void MainHudController::clean() {
    if (_view) {
        _view->clean();
        _view->removeFromParent(true);
        _view->removeEventListeners();
        // Only the constructor makes a view, so after this setSceneAsset() returns at its first
        // check.
        _view.reset();
    }
    _built = false;
}

}  // namespace vortalis
