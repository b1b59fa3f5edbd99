/*
 * Fills the reward card for a skin. The skin is looked up first, since both the title and the
 * preview depend on it; the two text lines are then picked from the opener's data and the popup's
 * description, and the reward and skin details come last.
 */
#include "view/popup/SkinUnlockePopup.h"

#include "engine/text/TextField.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"

namespace vortalis {

void SkinUnlockePopup::initializeHandler() {
    animateRays();
    BasePopup::initializeHandler();
    setPadding(0);
    auto skin = descriptionIn(_data.get("desc"));
    if (!skin) {
        // Without a usable "desc" the skin is taken from the reward list. That may fail too, so
        // the title below is set only for a skin that was found.
        auto rewards = rewardList(_data);
        skin = getSkinReward(rewards.get());
    }
    if (skin) setupText(_title, {}, skin->name());
    showNode("levelTexts");
    hideNode("shardsContainer");
    const std::string big = _data.get("overridetextbig").toTextOrNull().value_or(std::string());
    if (!big.empty())
        setupText(_bigDesc, big);
    else if (description() && description()->messageText())
        setupText(_bigDesc, *description()->messageText());
    const std::string small = _data.get("overridetextsmall").toTextOrNull().value_or(std::string());
    // The order is reversed from the big line: here the description's "messageA" beats the
    // opener's override.
    if (const std::string messageA = descriptionDataKey("messageA"); !messageA.empty())
        setupText(_smallDesc, messageA);
    else if (!small.empty())
        setupText(_smallDesc, small);
    displayRewardInfo();
    displaySkinInfo(skin, find("previewContainer"));
    // A second burst turning over the first.
    animateRays();
}

}  // namespace vortalis
