#pragma once

#include "view/popup/RewardPopup.h"

namespace vortalis {

// A quest or achievement done: its picture, name, description and shards.
class AchievementCompletePopup : public RewardPopup {
public:
    AchievementCompletePopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : RewardPopup(std::move(description), std::move(data)) {}

protected:
    void initializeHandler() override;
};

}  // namespace vortalis
