#pragma once

#include "view/popup/RewardPopup.h"

namespace vortalis {

// The player's new level: the level badge, the level in the message, and the level's shards.
class LevelUpPopup : public RewardPopup {
public:
    LevelUpPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : RewardPopup(std::move(description), std::move(data)) {}

protected:
    void initializeHandler() override;
};

}  // namespace vortalis
