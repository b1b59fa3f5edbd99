#pragma once

#include <string_view>

#include "command/ConfirmedCommand.h"

namespace vortalis {

// "skipTutorialCommand": the player asks to leave a tutorial battle. After an OK on the
// confirmation the preloader covers the way to the play screen (with the side bar); any other
// answer, the back action included, leaves the battle running. The progress is not touched:
// leaving this way neither advances nor skips the tutorial. The question belongs to the battle
// it is asked in: the battle's end or a scene change takes it down, and a late OK, after that
// battle ended or gave way to the tutorial's next step, leads nowhere (see ConfirmedCommand).
// While the question is shown the battle's coach is covered (its card's text and OK would read
// through the question); any answer but OK, or the question taken down, uncovers it as it was.
class SkipTutorialCommand : public ConfirmedCommand {
public:
    // No confirmation: the request is logged and refused (nobody leaves unasked).
    explicit SkipTutorialCommand(Confirmation confirmation = nullptr);

    void execute(const engine::Value& args = engine::Value()) override;

    // How the log names the question.
    static constexpr std::string_view CONFIRMATION_TYPE_ID = "skipTutorialConfirm";
    static engine::Value confirmationData();

private:
    void confirmed() override;
};

}  // namespace vortalis
