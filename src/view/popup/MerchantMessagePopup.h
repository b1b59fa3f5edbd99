#pragma once

#include <memory>
#include <string_view>

#include "view/popup/BasePopup.h"

namespace vortalis {

// The merchant speaks: his full-length illustration beside a speech balloon holding the
// description's message (no header, none of the description's buttons). Black gradient strips
// soften the illustration's cut edges. Subclasses add the balloon's small next button, which
// answers "cancel".
class MerchantMessagePopup : public BasePopup {
public:
    static constexpr std::string_view LAYOUT = "merchanMessagePopup";
    static constexpr std::string_view ILLUSTRATION = "gemMerchantIllustration";
    static constexpr std::string_view EDGE = "overlayGradientBlack_H";
    static constexpr double EDGE_WIDTH = 70;

    MerchantMessagePopup(std::shared_ptr<PopupBehavior> description, engine::Value data, bool easyClose = false);

    // The illustration in the placeholder's place (its own size, the place's layout), the skin
    // laid out again, and the two black strips against its outer edges; null without the place
    // or the picture.
    static std::shared_ptr<engine::DisplayObject> placeIllustration(const std::shared_ptr<engine::DisplayObject>& place,
                                                                    engine::DisplayObject* skin);

protected:
    void initializeHandler() override;
    void createButtons() override {}
    void createTexts() override;
    // The small next button in the balloon; returns the balloon group (null without one).
    std::shared_ptr<engine::DisplayObjectContainer> addSpeachButton();
    std::shared_ptr<engine::DisplayObjectContainer> balloon() const;
    // The balloon's own box (its background, not its tip) in the balloon group's units.
    engine::Rectangle balloonBox() const;
};

}  // namespace vortalis
