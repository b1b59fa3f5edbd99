#pragma once

#include <memory>
#include <string_view>

#include "controller/BaseController.h"

namespace vortalis {

class MainLoaderView;

// The first-load screen's controller ("MainLoaderController"). Its view listens to "NEXT_STEP"
// from construction on. Cleaning fades the view out (after 0.6 s, over 1 s, on the menu clock)
// and then disposes it; the tween holds the view until then.
class MainLoaderController : public BaseController {
public:
    static constexpr std::string_view NAME = "MainLoaderController";

    MainLoaderController();
    void init(const engine::Value& data = engine::Value()) override;
    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    std::shared_ptr<BaseView> currentView() const override;
    void clean() override;
    // After 0.6 s, to opaque over 1 s on the menu clock.
    void fadeIn();

    const std::shared_ptr<MainLoaderView>& view() const { return _view; }

private:
    std::shared_ptr<MainLoaderView> _view;
};

}  // namespace vortalis
