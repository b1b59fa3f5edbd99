#pragma once

#include <functional>
#include <string>

#include "engine/events/EventDispatcher.h"
#include "view/toast/Toast.h"

namespace vortalis {

// A toast with the other user's picture (friend requests, "friendRequestToast"). After filling,
// when the layout has "img" and the message carries "friendData", it asks for the friend's
// picture and puts each answer for that user ("LOAD_FRIEND_IMAGE" {id, image}) in place of
// "img"; answers for other users are ignored.
//
// Until the friends service exists the answers come on the global bus and the request goes to
// the loader set here (none: the placeholder head stays).
class ChatMessageToast : public Toast {
public:
    static constexpr std::string_view LOAD_FRIEND_IMAGE = "LOAD_FRIEND_IMAGE";
    using PictureLoader = std::function<void(const std::string& gameId)>;
    static void setPictureLoader(PictureLoader loader);

    ChatMessageToast(std::string layoutName, Message message, TriggerCallback triggerCallback = {});
    ~ChatMessageToast() override;

    void clean() override;
    const engine::Value& friendData() const { return _friendData; }

protected:
    void fill() override;

private:
    void onPictureHandler(engine::Event& event);
    void stopListening();

    engine::Value _friendData;
    engine::ListenerId _pictureListener = 0;
};

}  // namespace vortalis
