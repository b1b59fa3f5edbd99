#pragma once

#include "view/popup/RewardPopup.h"

namespace vortalis {

// A hero's new mastery level: the hero's portrait with the level badge, the hero's name, and the
// level's shards.
class HeroLevelUpPopup : public RewardPopup {
public:
    HeroLevelUpPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : RewardPopup(std::move(description), std::move(data)) {}

protected:
    void initializeHandler() override;
};

}  // namespace vortalis
