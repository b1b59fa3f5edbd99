/*
 * Fills the reward card for a shard prize: the base handler runs first, then the nodes this card
 * does without are hidden, and title, picture, caption and amount are set before the rays start to
 * turn.
 */
#include "view/popup/ShardsRewardPopup.h"

#include "engine/text/TextField.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"

namespace vortalis {

void ShardsRewardPopup::initializeHandler() {
    BasePopup::initializeHandler();
    setPadding(0);
    hideNode("raulers");
    hideNode("previewContainer");
    showNode("shardsText");
    if (description() && description()->headerText()) setupText(_title, *description()->headerText());
    putPicture("shardsPreview", "rewardShards");
    const engine::Value texts = description() ? description()->data() : engine::Value();
    setupText(std::dynamic_pointer_cast<engine::TextField>(findIn("shardsText", "desc")),
              texts.get("messageA").toTextOrNull().value_or(std::string()));
    const std::string from = _data.get("from").toTextOrNull().value_or(std::string());
    // A reward list takes precedence: when there is one, "amount" is not read and 0 is passed in
    // its place.
    if (auto rewards = rewardList(_data)) {
        prepareShardRewards(rewards.get(), find("shardsText"), 0, from);
    } else {
        prepareShardRewards(nullptr, find("shardsText"), _data.get("amount").toInt32(), from);
    }
    animateRays();
}

}  // namespace vortalis
