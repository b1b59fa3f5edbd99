/*
 * Turns one flag of the message into a background tint and into the command that a tap sends.
 */
#include "view/toast/ChatNotificationToast.h"

#include "events/CustomEventDispatcher.h"

namespace vortalis {

ChatNotificationToast::ChatNotificationToast(std::string layoutName, Message message, TriggerCallback triggerCallback)
    : ChatMessageToast(std::move(layoutName), std::move(message), std::move(triggerCallback)) {
    // A missing flag, or one that is not a boolean, counts as a lobby mention.
    const engine::Value privateFlag = _message.args.get("isPrivate");
    _isPrivate = privateFlag.isBoolean() && privateFlag.boolean();
}

// The base fill() runs first; the tint set here then replaces the default that build() applied
// before filling. The callback set here replaces the one given to the constructor, and it captures
// values instead of the toast.
void ChatNotificationToast::fill() {
    ChatMessageToast::fill();
    applyBackgroundTint(_isPrivate ? PRIVATE_TINT : LOBBY_TINT);
    const engine::Value friendData = this->friendData();
    const bool showGlobal = !_isPrivate;
    setTriggerCallback([friendData, showGlobal](const Message&) {
        CustomEventDispatcher::instance().executeCommand(
            "messageFriendCommand",
            engine::Value::object({{"friendData", friendData.isObject() ? friendData : engine::Value(nullptr)},
                                   {"showGlobal", showGlobal}}));
    });
}

}  // namespace vortalis
