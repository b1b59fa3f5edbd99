#pragma once

#include <memory>

#include "controller/BaseController.h"
#include "view/base/BaseView.h"

namespace vortalis {

// A menu screen's controller around one view made with it: the view is the current view, the
// transitions are the view's, and clean takes the view down (its clean, out of its layer,
// disposed) and drops it, so a cleaned controller holds nothing.
template <class View>
class ScreenController : public BaseController {
public:
    template <class... Args>
    explicit ScreenController(Args&&... args) : _view(std::make_shared<View>(std::forward<Args>(args)...)) {}

    std::shared_ptr<BaseView> currentView() const override { return _view; }
    double transintonIn() override { return _view ? _view->transitionIn() : 0; }
    double transintonOut() override { return _view ? _view->transitionOut() : 0; }
    void clean() override {
        if (!_view) return;
        _view->clean();
        _view->removeFromParent(true);
        _view.reset();
    }

    const std::shared_ptr<View>& view() const { return _view; }

protected:
    std::shared_ptr<View> _view;
};

}  // namespace vortalis
