#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "events/ICommand.h"

namespace vortalis {

// "skipTutorialCommand": the player asks to leave a tutorial battle. After an OK on the
// confirmation the preloader covers the way to the play screen (with the side bar); any other
// answer, the back action included, leaves the battle running. The progress is not touched:
// leaving this way neither advances nor skips the tutorial. Only the newest confirmation's
// answer counts, and only once.
class SkipTutorialCommand : public ICommand, public std::enable_shared_from_this<SkipTutorialCommand> {
public:
    // Shows the confirmation popup built from the data and calls back once with its "exitBy".
    using Confirmation = std::function<void(const engine::Value& popupData, std::function<void(const std::string& exitBy)>)>;

    // No confirmation: the request is logged and refused (nobody leaves unasked).
    explicit SkipTutorialCommand(Confirmation confirmation = nullptr);

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override { (void)controllerFactory; }
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override {}

    static engine::Value confirmationData();

private:
    void answered(std::uint64_t request, const std::string& exitBy);

    Confirmation _confirmation;
    std::uint64_t _request = 0;
};

}  // namespace vortalis
