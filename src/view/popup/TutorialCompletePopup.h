#pragma once

#include "view/popup/MerchantMessagePopup.h"

namespace vortalis {

// After the tutorial the merchant points the way: his small next button closes ("cancel"), his
// store button leads to the shop with the side bar and closes with no answer. Only those two
// buttons close it: neither a touch elsewhere nor the back event does.
class TutorialCompletePopup : public MerchantMessagePopup {
public:
    TutorialCompletePopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : MerchantMessagePopup(std::move(description), std::move(data)) {}

    const std::shared_ptr<engine::Button>& storeButton() const { return _storeButton; }

protected:
    void initializeHandler() override;

private:
    void onStoreTriggeredHandler();

    std::shared_ptr<engine::Button> _storeButton;
};

}  // namespace vortalis
