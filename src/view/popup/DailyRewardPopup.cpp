/*
 * Fills one layout for two kinds of daily reward, the popup type deciding between the chest's skin
 * and the shards. Nodes of the other kind are hidden, then title, texts and reward pictures are
 * set from the description and the data. The day number and the progress display come from the
 * progression sources, which may be unset.
 */
#include "view/popup/DailyRewardPopup.h"

#include "engine/text/TextField.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

void DailyRewardPopup::initializeHandler() {
    BasePopup::initializeHandler();
    setPadding(0);
    const bool chest = popupType() == PopupFactory::DAILY_REWARD_SKIN_POPUP;
    if (chest) {
        hideNode("shardsPreview");
    } else {
        hideNode("raulers");
        hideNode("previewContainer");
    }
    // Both text groups are hidden first, and the branch below shows the one it fills.
    hideNode("auraTexts");
    hideNode("shardsText");
    const auto& sources = progressionSources();
    if (auto header = textIn("headerContainer", "title")) {
        header->setFontName("Lora-Regular");
        header->setVerticalAlign(engine::VerticalAlign::Center);
        // Day number 0 has its own title. Any other number, or no source for it, falls back to the
        // description's header.
        if (sources.dailyRewardNumber && sources.dailyRewardNumber() == 0)
            setupText(header, "UNLOCK-PACK-TITLE");
        else if (description() && description()->headerText())
            setupText(header, *description()->headerText());
    }
    if (_title) {
        _title->setHorizontalAlign(engine::HorizontalAlign::Center);
        setupText(_title, descriptionDataKey("header"));
    }
    auto rewards = rewardList(_data);
    const std::string from = _data.get("from").toTextOrNull().value_or(std::string());
    if (chest) {
        showNode("auraTexts");
        const auto reward = firstRewardDescription(rewards.get());
        // The type line names the first reward only, and is left alone when the list yields no
        // description.
        if (auto type = textIn("auraTexts", "type"); type && reward) {
            type->setHorizontalAlign(engine::HorizontalAlign::Center);
            setupText(type, {}, reward->name());
        }
        addStorePicture(reward, findIn("previewContainer", "pictureContainer"));
    } else {
        showNode("shardsText");
        putPicture("shardsPreview", "rewardShards");
        setupText(textIn("shardsText", "desc"), descriptionDataKey("message"));
        prepareShardRewards(rewards.get(), find("shardsText"), 0, from);
    }
    animateRays();
    if (auto progress = find("dailyChestProgress")) {
        // The source draws the progress into the node; with no source the node is hidden rather
        // than shown unfilled.
        if (sources.dailyChestProgress)
            sources.dailyChestProgress(progress);
        else
            progress->setVisible(false);
    }
}

}  // namespace vortalis
