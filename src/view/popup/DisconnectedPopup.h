#pragma once

#include "view/popup/BasePopup.h"

namespace vortalis {

// Popup type "disconnected": a message from its description whose OK is logged ("LOGIN AGAIN")
// before the base's OK handling.
class DisconnectedPopup : public BasePopup {
public:
    DisconnectedPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : BasePopup(std::move(description), std::move(data)) {}

protected:
    void okButtonTriggeredHandler() override;
};

}  // namespace vortalis
