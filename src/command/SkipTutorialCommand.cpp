#include "command/SkipTutorialCommand.h"

#include "config/ControllerConfig.h"
#include "config/LayerNames.h"
#include "config/SceneConfig.h"
#include "controller/battleScene/BattleSceneController.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/tutorial/TutorialController.h"
#include "view/popup/GenericPopup.h"

namespace vortalis {

namespace {

// The question stands over the coach's card, whose own text and OK would read through it: the
// coach is covered while the question is shown, and uncovered by any answer but OK and when the
// question is taken down. An OK leaves the battle, card and all.
ConfirmedCommand::Confirmation overTheCoach(ConfirmedCommand::Confirmation show,
                                            std::function<std::shared_ptr<BattleSceneController>()> askedBattle) {
    if (!show) return nullptr;
    return [show = std::move(show), askedBattle = std::move(askedBattle)](
               const engine::Value& popupData, std::function<void(const std::string&)> answer) {
        const auto battle = askedBattle();
        TutorialController* coach = battle ? battle->tutorial() : nullptr;
        const std::weak_ptr<TutorialController> weak = coach ? coach->weak_from_this() : std::weak_ptr<TutorialController>();
        const auto cover = [weak](bool covered) {
            if (auto held = weak.lock()) held->setCovered(covered);
        };
        cover(true);
        auto withdraw = show(popupData, [cover, answer = std::move(answer)](const std::string& exitBy) {
            if (exitBy != ConfirmedCommand::EXIT_OK) cover(false);
            answer(exitBy);
        });
        return ConfirmedCommand::Withdraw([cover, withdraw = std::move(withdraw)] {
            cover(false);
            if (withdraw) withdraw();
        });
    };
}

}  // namespace

// The confirmation runs inside `ask`, while this command lives, so it may ask it for the battle.
SkipTutorialCommand::SkipTutorialCommand(Confirmation confirmation)
    : ConfirmedCommand("Skip tutorial", overTheCoach(std::move(confirmation), [this] { return askedBattle(); })) {}

engine::Value SkipTutorialCommand::confirmationData() {
    // The tutorial can be played again from the menu, so Enter may take the player out of it.
    return engine::Value::object({{std::string(GenericPopup::TYPE_ID), std::string(CONFIRMATION_TYPE_ID)},
                                  {"header", "END-GAME-TUTORIAL-CONFIRM-HEADER"},
                                  {"message", "END-GAME-TUTORIAL-CONFIRM-MESSAGE"},
                                  {"okBtnText", "BUTTON-OK"},
                                  {"useHeaderX", true},
                                  {std::string(GenericPopup::OK_ON_ENTER), true}});
}

void SkipTutorialCommand::execute(const engine::Value& args) {
    (void)args;
    askAboutBattle(confirmationData());
}

void SkipTutorialCommand::confirmed() {
    auto& bus = CustomEventDispatcher::instance();
    bus.executeShowViewCommand(ControllerConfig::PRELOADER_CONTROLLER, LayerNames::PRELOADER_LAYER);
    bus.executeChangeOverlaySceneCommand(SceneConfig::MAIN_HUD_SCENE,
                                         engine::Value::object({{"overlayScene", true}, {"transition", false}}));
    bus.executeChangeSceneCommand(SceneConfig::PLAY_VIEW_SCENE, engine::Value::object({{"transition", false}}));
}

}  // namespace vortalis
