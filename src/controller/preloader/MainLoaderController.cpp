/*
 * Owns the loading view from construction and gives it up in clean, either at once or after a fade
 * on the menu clock.
 */
#include "controller/preloader/MainLoaderController.h"

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "view/preloader/MainLoaderView.h"

namespace vortalis {

namespace {
constexpr double FADE_DELAY = 0.6;
constexpr double FADE_TIME = 1;

void dispose(const std::shared_ptr<MainLoaderView>& view) {
    view->clean();
    view->removeFromParent(true);
}
}  // namespace

MainLoaderController::MainLoaderController() : _view(std::make_shared<MainLoaderView>()) {}

void MainLoaderController::init(const engine::Value& data) {
    if (_view) _view->createPreloader(data);
}

void MainLoaderController::setSceneAsset(std::shared_ptr<engine::Image> image) {
    if (_view && image) _view->addChild(image);
}

std::shared_ptr<BaseView> MainLoaderController::currentView() const { return _view; }

void MainLoaderController::fadeIn() {
    const auto& menu = JugglerController::instance().menu();
    // Without a menu clock nothing would advance the tween, so the view keeps the opacity it has.
    if (!_view || !menu) return;
    auto tween = engine::Tween::create(_view, FADE_TIME);
    tween->setDelay(FADE_DELAY);
    tween->fadeTo(1);
    menu->add(tween);
}

void MainLoaderController::clean() {
    // Emptying the member first makes a second clean return early, and currentView is null while
    // the old view still fades.
    auto view = std::move(_view);
    if (!view) return;
    const auto& menu = JugglerController::instance().menu();
    // With no clock the tween's completion would not come, so the view is disposed here.
    if (!menu) {
        dispose(view);
        return;
    }
    auto tween = engine::Tween::create(view, FADE_TIME);
    tween->setDelay(FADE_DELAY);
    tween->fadeTo(0);
    // The completion owns the view until the fade is over.
    tween->onComplete([view] { dispose(view); });
    menu->add(tween);
}

}  // namespace vortalis
