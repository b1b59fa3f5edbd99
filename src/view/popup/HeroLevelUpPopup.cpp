/*
 * Fills the shared reward layout for one hero. The base sets the popup up first, then the hero's
 * icon, the name, the level message and the shards go into their places, and the rays start last.
 */
#include "view/popup/HeroLevelUpPopup.h"

#include "engine/text/TextField.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"

namespace vortalis {

void HeroLevelUpPopup::initializeHandler() {
    BasePopup::initializeHandler();
    setPadding(0);
    const auto hero = itemIn(_data.get("hero"));
    displayHeroIcon(hero, "previewContainer");
    showNode("levelTexts");
    if (description() && description()->headerText()) setupText(_title, *description()->headerText());
    if (hero && hero->itemDescription()) setupText(_bigDesc, {}, hero->itemDescription()->name());
    // A missing hero or hero component counts as level 1, so the message still has a number to
    // show.
    const int level = hero && hero->heroComponent() ? hero->heroComponent()->level : 1;
    setupText(_smallDesc, descriptionDataKey("messageA"), {}, engine::Value::object({{"level", level}}));
    showRewardShards("levelTexts");
    animateRays();
}

}  // namespace vortalis
