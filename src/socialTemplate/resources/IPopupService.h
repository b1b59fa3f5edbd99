#pragma once

#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// The popups the purchase flow shows, through the popup factory and the popup manager.
class IPopupService {
public:
    virtual ~IPopupService() = default;
    // A generic popup whose settings are the data ("header", "message", "okBtnText" ...).
    virtual void showGenericPopup(const engine::Value& data, std::string_view layerName, bool modal,
                                  bool centred) = 0;
    // The popup of the description with that popup type id, queued on the default layer;
    // false when the factory makes none.
    virtual bool showPopupByTypeId(std::string_view popupTypeId, const engine::Value& data) = 0;
};

}  // namespace vortalis
