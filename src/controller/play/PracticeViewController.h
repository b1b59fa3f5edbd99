#pragma once

#include <memory>
#include <string_view>

#include "controller/mainMenu/ScreenController.h"
#include "view/play/PracticeView.h"

namespace vortalis {


// The practice screen "practiceScene": each tile builds a casual battle against an easy computer
// opponent (drawn anew on every press), makes the presence "inBattle" and raises
// "challengeAiRequest" with {gameConfig}; PracticeBattleStarter takes it from there.
class PracticeViewController : public ScreenController<PracticeView> {
public:
    static constexpr std::string_view NAME = "practiceViewController";
    static constexpr std::string_view CHALLENGE_AI_REQUEST = "challengeAiRequest";

    PracticeViewController();

    void setSceneAsset(std::shared_ptr<engine::Image> image) override;

    static void requestPractice(std::int32_t battleType);
};

}  // namespace vortalis
