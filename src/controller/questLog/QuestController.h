#pragma once

#include <memory>
#include <string_view>

#include "controller/mainMenu/ScreenController.h"
#include "view/questLog/QuestView.h"

namespace vortalis {

// The quest log "questLog" beside the side bar: builds the view when the scene's assets are
// there; no transitions, nothing to send or to reconnect.
class QuestController : public ScreenController<QuestView> {
public:
    static constexpr std::string_view NAME = "QuestSceneController";

    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    double transintonIn() override { return 0; }
    double transintonOut() override { return 0; }
};

}  // namespace vortalis
