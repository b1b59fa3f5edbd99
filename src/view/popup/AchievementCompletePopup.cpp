/*
 * Shows a finished quest: the base class builds the common parts, then the badge, texts, shards
 * and rays are added on top.
 */
#include "view/popup/AchievementCompletePopup.h"

#include "engine/text/TextField.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"

namespace vortalis {

void AchievementCompletePopup::initializeHandler() {
    BasePopup::initializeHandler();
    setPadding(0);
    const auto item = descriptionIn(_data.get("item"));
    displayQuestBadge(item);
    showNode("questTexts");
    if (description() && description()->headerText()) setupText(_title, *description()->headerText());
    showRewardShards("questTexts");
    // Without an item the badge call still runs, but name and description are left as the layout
    // has them.
    if (item) {
        setupText(_questTitle, {}, item->name());
        setupText(_questDesc, {}, item->description());
    }
    animateRays();
}

}  // namespace vortalis
