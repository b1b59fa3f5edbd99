/*
 * Shows queued messages as toasts, one after another. Adding a message tries to show it; a shown
 * toast reports when it is hidden, and the handler for that removes it and tries the next message.
 * The current toast's pointer doubles as the busy flag: while it is set, no message leaves the
 * queue.
 */
#include "manager/ToastManager.h"

#include "engine/display/DisplayObjectContainer.h"
#include "manager/ChallengeManager.h"
#include "view/toast/ChatMessageToast.h"
#include "view/toast/ChatNotificationToast.h"
#include "view/toast/Toast.h"

namespace vortalis {

void ToastManager::resetInstance() {
    auto& held = storage();
    if (held && held->_toast) {
        held->_toast->removeFromParent();
        held->_toast->clean();
    }
    held.reset();
}

void ToastManager::init(std::shared_ptr<engine::DisplayObjectContainer> container) {
    _container = std::move(container);
    _queue.clear();
}

void ToastManager::addMessage(Message message) {
    _queue.push_back(std::move(message));
    showNext();
}

void ToastManager::createTestMessage(std::string_view header, std::string_view text, std::uint32_t type,
                                     const engine::Value& testUser) {
    Message message;
    message.header = std::string(header);
    message.message = std::string(text);
    message.type = type;
    if (testUser.isObject()) message.args.set("friendData", testUser);
    addMessage(std::move(message));
}

void ToastManager::showNext() {
    // These checks come before the pop, so a message that cannot be shown yet keeps its place.
    if (_toast || ChallengeManager::status != ChallengeManager::IN_MENU || !_container) return;
    if (_queue.empty()) return;
    Message message = std::move(_queue.front());
    _queue.pop_front();
    switch (message.type) {
        case Message::CHAT_NOTIFICATION:
            _toast = Toast::create<ChatNotificationToast>("chatMessageToast", std::move(message));
            break;
        case Message::FRIEND_REQUEST:
            _toast = Toast::create<ChatMessageToast>("friendRequestToast", std::move(message));
            break;
        default:
            _toast = Toast::create<Toast>("defaultToast", std::move(message));
            break;
    }
    // The listener lives on the toast itself, so a strong pointer in it would keep the toast alive
    // in a cycle.
    std::weak_ptr<Toast> shown = _toast;
    _toast->addEventListener(Toast::HIDDEN, [this, shown] {
        if (shown.lock() == _toast) onToastHiddenHandler();
    });
    _toast->addEventListener(Toast::TRIGGERED, [](engine::Event&) {});
    _container->addChild(_toast);
    _toast->show();
}

void ToastManager::onToastHiddenHandler() {
    // Moving the pointer out empties _toast, without which showNext below would still find the
    // slot taken. The local pointer keeps the toast alive through its own cleanup.
    auto toast = std::move(_toast);
    toast->removeFromParent();
    toast->removeEventListeners();
    toast->clean();
    showNext();
}

}  // namespace vortalis
