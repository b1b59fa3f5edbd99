#pragma once

#include <memory>
#include <string_view>

#include "controller/BaseController.h"

namespace vortalis {

class MainHudView;

// The controller of the side bar, the overlay scene "mainHudScene". Its view is built on the
// first setSceneAsset only, so asking for the overlay again keeps the same view (moved to the
// top of "hudLayer" by the caller). The view's "BACK" runs "GO_BACK_COMMAND" without a
// transition. A cleaned controller is forgotten by the factory; the next one builds anew.
class MainHudController : public BaseController {
public:
    static constexpr std::string_view NAME = "MainHudController";
    // Declared beside the controller; nothing sends them to it.
    static constexpr std::string_view PROFILE_TRIGGERED = "profileTriggered";
    static constexpr std::string_view QUEST_TRIGGERED = "QUEST_TRIGGERED";
    static constexpr std::string_view FRIENDS_TRIGGERED = "FRIENDS_TRIGGERED";
    static constexpr std::string_view SHOP_TRIGERED = "SHOP_TRIGERED";
    static constexpr std::string_view HIDE_BOTTOM = "HIDE_BOTTOM";

    MainHudController();

    void init(const engine::Value& data = engine::Value()) override;
    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    std::shared_ptr<BaseView> currentView() const override;
    void clean() override;

    bool isBuilt() const { return _built; }

private:
    std::shared_ptr<MainHudView> _view;
    bool _built = false;
};

}  // namespace vortalis
