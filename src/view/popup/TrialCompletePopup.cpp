/*
 * Fills the daily reward layout for a won trial: nodes are hidden first, then the header, title,
 * reward name and picture are set, and "auraTexts" is shown again to carry the reward's name. The
 * first entry of the reward list supplies both name and picture.
 */
#include "view/popup/TrialCompletePopup.h"

#include "engine/text/TextField.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"

namespace vortalis {

void TrialCompletePopup::initializeHandler() {
    BasePopup::initializeHandler();
    setPadding(0);
    hideNode("auraTexts");
    hideNode("shardsText");
    if (auto header = textIn("headerContainer", "title")) {
        header->setFontName("Lora-Regular");
        header->setVerticalAlign(engine::VerticalAlign::Center);
        // The description's header goes into the layout's header field, while its message fills
        // _title below, so the two texts are not interchangeable.
        if (description() && description()->headerText()) setupText(header, *description()->headerText());
    }
    if (_title) {
        _title->setHorizontalAlign(engine::HorizontalAlign::Center);
        if (description() && description()->messageText()) setupText(_title, *description()->messageText());
    }
    showNode("auraTexts");
    auto rewards = rewardList(_data);
    const auto reward = firstRewardDescription(rewards.get());
    if (auto type = textIn("auraTexts", "type"); type && reward) {
        type->setHorizontalAlign(engine::HorizontalAlign::Center);
        // The name is passed as the literal text, with the key left empty.
        setupText(type, {}, reward->name());
    }
    addStorePicture(reward, findIn("previewContainer", "pictureContainer"));
    animateRays();
    hideNode("dailyChestProgress");
}

}  // namespace vortalis
