#pragma once

#include <memory>
#include <string_view>

#include "events/IController.h"

namespace vortalis {

class StartSceneView;

// The controller of the scene "startScene" ("startSceneController"): setSceneAsset builds the
// view and announces "START_SCENE_READY" on the bus.
class StartSceneController : public IController {
public:
    static constexpr std::string_view NAME = "startSceneController";
    static constexpr std::string_view START_SCENE_READY = "START_SCENE_READY";

    StartSceneController();
    void init(const engine::Value& data = engine::Value()) override {}
    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    void transitionComplete() override {}
    void reconnect() override {}
    void cleanBeforeTransition() override {}
    std::shared_ptr<BaseView> currentView() const override;
    void clean() override;
    double transintonIn() override { return 0; }
    double transintonOut() override { return 0; }

private:
    std::shared_ptr<StartSceneView> _view;
};

}  // namespace vortalis
