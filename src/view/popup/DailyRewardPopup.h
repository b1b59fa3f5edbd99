#pragma once

#include "view/popup/RewardPopup.h"

namespace vortalis {

// The daily reward: today's shards ("dailyRewardShardsPopup") or the chest's skin
// ("dailyRewardSkinPopup"), over the days already done; never a fly-in (it opens on the menus).
class DailyRewardPopup : public RewardPopup {
public:
    DailyRewardPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : RewardPopup(std::move(description), std::move(data), std::string("dailyRewardPopup")) {}

protected:
    void initializeHandler() override;
};

}  // namespace vortalis
