/*
 * Ties each push name to the listener id it was registered under, so that a holder can later take
 * back just its own registrations. Adding and clearing both keep this list in step with the
 * remoting manager. The popup helper at the end does not use the list.
 */
#include "manager/ServerPushes.h"

#include <algorithm>

#include "server/RemotingManager.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

void ServerPushes::listen(std::string_view pushName, Handler handler) {
    auto& remoting = RemotingManager::instance();
    // The predicate also unregisters; that works because erase_if tests each entry exactly once.
    std::erase_if(_ids, [&](const auto& entry) {
        if (entry.first != pushName) return false;
        remoting.removeEventListener(entry.second);
        return true;
    });
    const engine::ListenerId id = remoting.addEventListener(
        pushName, [handler = std::move(handler)](engine::Event& event) { handler(event.data()); });
    _ids.emplace_back(std::string(pushName), id);
}

void ServerPushes::clear() {
    if (_ids.empty()) return;
    auto& remoting = RemotingManager::instance();
    for (const auto& [name, id] : _ids) remoting.removeEventListener(id);
    _ids.clear();
}

void openProgressionPopup(std::string_view popupTypeId, const engine::Value& data) {
    if (auto popup = PopupFactory::createPopupByTypeId(popupTypeId, data)) PopUpManager::addPopUp(popup);
}

}  // namespace vortalis
