#pragma once

#include <memory>
#include <string_view>

#include "controller/mainMenu/ScreenController.h"
#include "view/howToPlay/TutorialView.h"

namespace vortalis {

// The how-to-play guide "tutorialScene": builds the guide when the scene's assets are there and
// takes the first-load screen down; no transitions, nothing to send or to reconnect.
class TutorialViewController : public ScreenController<TutorialView> {
public:
    static constexpr std::string_view NAME = "tutorialViewController";

    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    double transintonIn() override { return 0; }
    double transintonOut() override { return 0; }
};

}  // namespace vortalis
