#pragma once

#include "view/popup/RewardPopup.h"

namespace vortalis {

// A skin won or unlocked: its name and store picture in the card, two lines the opener may replace
// (a sign-in or tutorial reward names its own), and two ray images turning over each other.
class SkinUnlockePopup : public RewardPopup {
public:
    SkinUnlockePopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : RewardPopup(std::move(description), std::move(data)) {}

protected:
    void initializeHandler() override;
};

}  // namespace vortalis
