#pragma once

#include <functional>
#include <string>

#include "engine/animation/DelayedCall.h"
#include "view/popup/BasePopup.h"

namespace vortalis {

// Popup type "internetConnection": a message from its description, its first OK button
// disabled, that closes itself (empty exit data) as soon as the device has a network again.
// It asks the network type once a second on the root clock, from its first showing on; any
// type but "none" closes it. The poll ends with the popup.
class InternetConnectionPopup : public BasePopup {
public:
    static constexpr double CHECK_INTERVAL = 1;
    static constexpr std::string_view NO_NETWORK = "none";
    using NetworkTypeSource = std::function<std::string()>;

    InternetConnectionPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : BasePopup(std::move(description), std::move(data)) {}

    // Where the network type comes from (the platform's network-state check). Without a source
    // the desktop's answer is used: the network is there.
    static void setNetworkTypeSource(NetworkTypeSource source);
    void clean() override;
    void stopListening() override;

protected:
    void initializeHandler() override;

private:
    void scheduleCheck();
    void check();

    engine::DelayedCallHandle _pendingCheck;
};

}  // namespace vortalis
