#pragma once

#include "view/popup/RewardPopup.h"

namespace vortalis {

// "shardsRewardPopup": shards won after a battle, bought, linked or given at sign-in. Data:
// "reward" (a reward list; its "shards" entry is the amount) or "amount", and "from" ("mainMenu"
// shows the amount without the fly-in). Texts: the description's header as the title and its
// data's "messageA" under the amount.
class ShardsRewardPopup : public RewardPopup {
public:
    ShardsRewardPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : RewardPopup(std::move(description), std::move(data)) {}

protected:
    void initializeHandler() override;
};

}  // namespace vortalis
