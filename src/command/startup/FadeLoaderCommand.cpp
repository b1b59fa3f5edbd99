/*
 * Starts a fade on the preloader's view and, when fading out, waits for the view's completion
 * event before asking for the controller's removal. The view is held weakly, so waiting does not
 * keep it alive.
 */
#include "command/startup/FadeLoaderCommand.h"

#include "config/ControllerConfig.h"
#include "controller/preloader/PreloaderController.h"
#include "events/CustomEventDispatcher.h"
#include "view/preloader/PreloaderView.h"

namespace vortalis {

FadeLoaderCommand::~FadeLoaderCommand() { stopListening(); }

void FadeLoaderCommand::execute(const engine::Value& args) {
    const bool fadeIn = args.get(FADE_IN).toBoolean();
    auto cover = std::dynamic_pointer_cast<PreloaderController>(controller(ControllerConfig::PRELOADER_CONTROLLER));
    if (!cover) return;
    cover->fadeView(fadeIn);
    if (fadeIn) return;
    // Drops the listener of an earlier fade-out, so repeated calls leave one registered.
    stopListening();
    _view = cover->view();
    auto view = cover->view();
    if (!view) return;
    std::weak_ptr<FadeLoaderCommand> weak = shared_from_this();
    _fadeCompleteListener = view->addEventListener(PreloaderView::FADE_COMPLETE, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Done before the controller is cleaned, while the view can still be reached.
        self->stopListening();
        CustomEventDispatcher::instance().executeCleanControllerCommand(ControllerConfig::PRELOADER_CONTROLLER);
    });
}

void FadeLoaderCommand::stopListening() {
    // If the view is already gone, only the stored id needs clearing.
    if (auto view = _view.lock(); view && _fadeCompleteListener) view->removeEventListener(_fadeCompleteListener);
    _fadeCompleteListener = 0;
    _view.reset();
}

void FadeLoaderCommand::clean() {
    stopListening();
    ScreenInitCommand::clean();
}

}  // namespace vortalis
