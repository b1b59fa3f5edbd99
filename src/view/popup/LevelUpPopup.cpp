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
        if (auto badge = levelBadge(level)) UiBuilder::replaceUiElement(place, badge, true, false);
    }
    showNode("levelTexts");
    if (description() && description()->headerText()) setupText(_title, *description()->headerText());
    if (description() && description()->messageText())
        setupText(_bigDesc, *description()->messageText(), {}, engine::Value::object({{"level", level}}));
    showRewardShards("levelTexts");
    animateRays();
}

}  // namespace vortalis
