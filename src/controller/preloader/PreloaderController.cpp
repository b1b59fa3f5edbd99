/*
 * Holds the cover view from construction until clean and passes data, images and fades on to it.
 * Once clean has run, those calls do nothing.
 */
#include "controller/preloader/PreloaderController.h"

#include "engine/display/Mesh.h"
#include "view/preloader/PreloaderView.h"

namespace vortalis {

PreloaderController::PreloaderController() : _view(std::make_shared<PreloaderView>()) {}

void PreloaderController::init(const engine::Value& data) {
    if (_view) _view->createPreloader(data);
}

void PreloaderController::setSceneAsset(std::shared_ptr<engine::Image> image) {
    if (_view && image) _view->addChild(image);
}

std::shared_ptr<BaseView> PreloaderController::currentView() const { return _view; }

void PreloaderController::fadeView(bool fadeIn) {
    if (!_view) return;
    if (fadeIn) {
        _view->fadeIn();
    } else {
        _view->fadeOut();
    }
}

void PreloaderController::clean() {
    // Taking the pointer out first lets a repeated clean return early. No fade is waited for here.
    auto view = std::move(_view);
    if (!view) return;
    view->removeFromParent();
    view->clean();
}

}  // namespace vortalis
