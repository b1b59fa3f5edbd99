/*
 * Adds a log line, then leaves the OK to the base.
 */
#include "view/popup/DisconnectedPopup.h"

#include "utils/Debug.h"

namespace vortalis {

void DisconnectedPopup::okButtonTriggeredHandler() {
    Debug::log("LOGIN AGAIN");
    BasePopup::okButtonTriggeredHandler();
}

}  // namespace vortalis
