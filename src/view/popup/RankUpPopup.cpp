/*
 * Fills in the rank popup after the base class has set up its layout: it places the badge to suit
 * the screen shape, then sets the texts and starts the rays.
 */
#include "view/popup/RankUpPopup.h"

#include "engine/text/TextField.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"

namespace vortalis {

void RankUpPopup::initializeHandler() {
    BasePopup::initializeHandler();
    setPadding(0);
    // 0 at 4:3, 1 at 16:9: a wider screen is shorter, so the badge shrinks and sits lower.
    const double modifier = LayoutHelper::getAspectRatioModifier();
    if (auto preview = find("previewContainer")) preview->setY(preview->y() - 50);
    // At 4:3 the factor is 1 and the pivot stays; at 16:9 they become 0.8 and 50 less, and a
    // smaller pivot y draws the badge lower.
    if (auto badge = displayRank("previewContainer", 1 - 0.2 * modifier)) {
        badge->setPivotY(badge->pivotY() - 50 * modifier);
        if (auto inner = find("innerContainer")) {
            const auto bounds = badge->getBounds(badge->parent());
            // Dividing by the scale gives the container's unscaled width. With 300 there, a badge
            // 100 wide and its left edge at 20, the shift is 100 - 20 = 80, which puts that edge
            // at 100.
            badge->setX(badge->x() + (inner->width() / inner->scaleX() - bounds.width) / 2 - bounds.x);
        }
    }
    showNode("levelTexts");
    if (description() && description()->headerText()) setupText(_title, *description()->headerText());
    const auto& sources = progressionSources();
    if (sources.rankName && sources.currentRatingValue)
        setupText(_bigDesc, {}, sources.rankName(sources.currentRatingValue()));
    hideNode("shardsContainer");
    animateRays();
}

}  // namespace vortalis
