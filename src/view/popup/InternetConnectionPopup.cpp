/*
 * Polls for a network with a chain of single delayed calls: initializeHandler starts it, each
 * check either closes the popup or schedules the next one, and stopListening breaks it. The source
 * of the network type is one function shared by all instances.
 */
#include "view/popup/InternetConnectionPopup.h"

#include "engine/animation/Juggler.h"
#include "engine/ui/controls/Button.h"
#include "view/common/LoaderSpinner.h"

namespace vortalis {

namespace {
InternetConnectionPopup::NetworkTypeSource& networkTypeSource() {
    static InternetConnectionPopup::NetworkTypeSource source;
    return source;
}
}  // namespace

void InternetConnectionPopup::setNetworkTypeSource(NetworkTypeSource source) {
    networkTypeSource() = std::move(source);
}

void InternetConnectionPopup::initializeHandler() {
    BasePopup::initializeHandler();
    if (!okButtons().empty()) okButtons().front()->setEnabled(false);
    scheduleCheck();
}

void InternetConnectionPopup::scheduleCheck() {
    const auto& clock = LoaderSpinner::rootClock();
    // Without a root clock no check is scheduled, and the poll does not start.
    if (!clock) return;
    clock->remove(_pendingCheck);
    std::weak_ptr<InternetConnectionPopup> weak = std::static_pointer_cast<InternetConnectionPopup>(shared_from_this());
    _pendingCheck = clock->delayCall(
        [weak] {
            if (auto popup = weak.lock(); popup && popup->isLive()) popup->check();
        },
        CHECK_INTERVAL);
}

void InternetConnectionPopup::check() {
    if (const auto& clock = LoaderSpinner::rootClock()) clock->remove(_pendingCheck);
    // An unset source reads as "ethernet", which differs from "none", so the first check closes
    // the popup.
    const std::string type = networkTypeSource() ? networkTypeSource()() : std::string("ethernet");
    if (type != NO_NETWORK) {
        closePopup();
        return;
    }
    scheduleCheck();
}

void InternetConnectionPopup::stopListening() {
    if (const auto& clock = LoaderSpinner::rootClock()) clock->remove(_pendingCheck);
    _pendingCheck.reset();
    BasePopup::stopListening();
}

void InternetConnectionPopup::clean() {
    stopListening();
    BasePopup::clean();
}

}  // namespace vortalis
