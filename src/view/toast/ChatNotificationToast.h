#pragma once

#include <cstdint>

#include "view/toast/ChatMessageToast.h"

namespace vortalis {

// A chat toast ("chatMessageToast"): blue for a private message, violet for a mention in the
// lobby; a tap opens that conversation (or the lobby chat) through "messageFriendCommand".
class ChatNotificationToast : public ChatMessageToast {
public:
    static constexpr std::uint32_t PRIVATE_TINT = 0x3399FF;
    static constexpr std::uint32_t LOBBY_TINT = 0xBA4EFF;

    ChatNotificationToast(std::string layoutName, Message message, TriggerCallback triggerCallback = {});
    bool isPrivate() const { return _isPrivate; }

protected:
    void fill() override;

private:
    bool _isPrivate = false;
};

}  // namespace vortalis
