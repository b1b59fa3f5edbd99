#pragma once

#include <memory>
#include <string_view>

#include "controller/BaseController.h"

namespace vortalis {

class PreloaderView;

// The controller of the cover between scenes ("PreloaderController"). Its view exists from
// construction, so the show-view command can add it without init.
class PreloaderController : public BaseController {
public:
    static constexpr std::string_view NAME = "PreloaderController";

    PreloaderController();
    void init(const engine::Value& data = engine::Value()) override;
    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    std::shared_ptr<BaseView> currentView() const override;
    void clean() override;
    void fadeView(bool fadeIn);

    const std::shared_ptr<PreloaderView>& view() const { return _view; }

private:
    std::shared_ptr<PreloaderView> _view;
};

}  // namespace vortalis
