#pragma once

#include <memory>
#include <string_view>

#include "controller/BaseController.h"

namespace vortalis {

class StartSceneView;

// The controller of the scene "startScene" ("startSceneController"): setSceneAsset builds the
// view and announces "START_SCENE_READY" on the bus.
class StartSceneController : public BaseController {
public:
    static constexpr std::string_view NAME = "startSceneController";
    static constexpr std::string_view START_SCENE_READY = "START_SCENE_READY";

    StartSceneController();
    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    std::shared_ptr<BaseView> currentView() const override;
    void clean() override;

private:
    std::shared_ptr<StartSceneView> _view;
};

}  // namespace vortalis
