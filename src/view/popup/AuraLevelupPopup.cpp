/*
 * Shows an aura's new level: the base class builds the common parts, then the preview container
 * gives way to the aura's badge and texts.
 */
#include "view/popup/AuraLevelupPopup.h"

#include "engine/text/TextField.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"

namespace vortalis {

void AuraLevelupPopup::initializeHandler() {
    BasePopup::initializeHandler();
    setPadding(0);
    hideNode("previewContainer");
    const auto aura = descriptionIn(_data.get("aura"));
    const int level = _data.get("level").toInt32();
    displayAuraBadge(aura, level, "auraPreview");
    showNode("auraTexts");
    if (description() && description()->headerText()) setupText(_title, *description()->headerText());
    // The long name goes into the "type" field, so the separate "aura" field is hidden.
    if (aura) setupText(textIn("auraTexts", "type"), {}, aura->longName());
    if (auto auraName = textIn("auraTexts", "aura")) auraName->setVisible(false);
    if (auto levelText = textIn("auraTexts", "level")) {
        // The level is passed along as a value named "level" for the "messageA" text.
        setupText(levelText, descriptionDataKey("messageA"), {}, engine::Value::object({{"level", level}}));
        levelText->setColor(0xFFCC00);
    }
    animateRays();
}

}  // namespace vortalis
