#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "events/ICommand.h"

namespace vortalis {

class GameConfig;

// "TUTORIAL_COMMAND" {"tutorialLevelId"}: starts the battle of a tutorial level. The battle is a
// single-player one ("trial") flagged "tutorial", against the level's own computer opponent (if
// any): the preloader covers the change, the side bar goes, the scene becomes "battleScene" and
// the presence says "inBattle". A missing or empty level id starts nothing.
class TutorialCommand : public ICommand {
public:
    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override { (void)controllerFactory; }
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override;

    // The configuration of the last start (none before the first or after clean).
    const std::shared_ptr<GameConfig>& gameConfig() const { return _gameConfig; }

private:
    std::shared_ptr<GameConfig> _gameConfig;
};

}  // namespace vortalis
