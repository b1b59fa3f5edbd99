/*
 * Shows a header and a message with a close cross and, where allowed, a cast button. The base
 * class builds the popup through the virtual texts() and canCast(), so the aura variant changes
 * only where the words come from and drops the button.
 */
#include "view/popup/SpellInfoPopup.h"

#include "engine/ui/controls/Button.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"

namespace vortalis {

void SpellInfoPopup::updateToScreenRatio(bool fit) {
    BasePopup::updateToScreenRatio(fit);
    // Set after the base call so that the fixed height has the last word over whatever the base
    // fitted.
    setHeight(HEIGHT);
}

std::pair<std::string, std::string> SpellInfoPopup::texts() const {
    return {_data.get("header").toTextOrNull().value_or(std::string()),
            _data.get("description").toTextOrNull().value_or(std::string())};
}

bool SpellInfoPopup::canCast() const { return _data.get("canCast").toBoolean(); }

void SpellInfoPopup::createButtons() {
    if (canCast()) addFooterOKButton(buildButton("BUTTON-CAST"));
    auto cross = engine::Button::create();
    cross->setHasLabelTextRenderer(false);
    addHeaderCancelButton(cross);
}

void SpellInfoPopup::createTexts() {
    const auto [header, message] = texts();
    // The key argument stays empty because the strings are shown literally.
    addHeaderText({}, header);
    addMessageText({}, {}, 5, message);
}

std::pair<std::string, std::string> AuraInfoPopup::texts() const {
    auto* store = ResourceManager::instance();
    const std::string typeId = _data.get("typeId").toTextOrNull().value_or(std::string());
    auto aura = store ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
    // With no resource store or an unknown typeId both texts are empty.
    if (!aura) return {};
    return {aura->longName(), aura->description()};
}

}  // namespace vortalis
