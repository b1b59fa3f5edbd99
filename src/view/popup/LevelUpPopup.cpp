/*
 * Fills the shared reward layout for a new player level. The base sets the popup up first, the
 * preview container is hidden, a level badge replaces the layout's placeholder, then the title,
 * message and shards are filled in and the rays start.
 */
#include "view/popup/LevelUpPopup.h"

#include "engine/text/TextField.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

void LevelUpPopup::initializeHandler() {
    BasePopup::initializeHandler();
    setPadding(0);
    hideNode("previewContainer");
    const int level = _data.get("level").toInt32();
    if (auto place = find("levelUpPreview"); place && place->parent()) {
        // Measured before the swap. With a place 80 by 60 the badge then moves 40 along x and 30
        // along y from where the swap left it.
        const double width = place->width(), height = place->height();
        if (auto badge = levelBadge(level)) {
            // The badge is centred on its origin: it goes to the middle of its place.
            UiBuilder::replaceUiElement(place, badge, true, false);
            badge->setPosition(badge->x() + width / 2, badge->y() + height / 2);
        }
    }
    showNode("levelTexts");
    if (description() && description()->headerText()) setupText(_title, *description()->headerText());
    if (description() && description()->messageText())
        setupText(_bigDesc, *description()->messageText(), {}, engine::Value::object({{"level", level}}));
    showRewardShards("levelTexts");
    animateRays();
}

}  // namespace vortalis
