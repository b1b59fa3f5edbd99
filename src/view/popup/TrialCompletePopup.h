#pragma once

#include "view/popup/RewardPopup.h"

namespace vortalis {

// A trial won: the trial's reward (its first entry) named and pictured in the card.
class TrialCompletePopup : public RewardPopup {
public:
    TrialCompletePopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : RewardPopup(std::move(description), std::move(data), std::string("dailyRewardPopup")) {}

protected:
    void initializeHandler() override;
};

}  // namespace vortalis
