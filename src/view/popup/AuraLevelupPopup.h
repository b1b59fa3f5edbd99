#pragma once

#include "view/popup/RewardPopup.h"

namespace vortalis {

// An aura's new level: its badge of that level, its long name and the level.
class AuraLevelupPopup : public RewardPopup {
public:
    AuraLevelupPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : RewardPopup(std::move(description), std::move(data)) {}

protected:
    void initializeHandler() override;
};

}  // namespace vortalis
