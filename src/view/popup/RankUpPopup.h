#pragma once

#include "view/popup/RewardPopup.h"

namespace vortalis {

// A new rank: the player's rank badge, smaller on wider screens, and the tier's name.
class RankUpPopup : public RewardPopup {
public:
    RankUpPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : RewardPopup(std::move(description), std::move(data)) {}

protected:
    void initializeHandler() override;
};

}  // namespace vortalis
