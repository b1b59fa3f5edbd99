/*
 * Adds a friend's picture to a toast by way of an event on the global bus. fill() starts listening
 * and then calls the loader, and onPictureHandler() swaps the picture in when the answer's id
 * matches. The listener lives until clean() or the destructor, whichever comes first.
 */
#include "view/toast/ChatMessageToast.h"

#include "engine/display/Texture.h"
#include "events/CustomEventDispatcher.h"
#include "utils/ui/LayoutedImage.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

namespace {
ChatMessageToast::PictureLoader& loader() {
    static ChatMessageToast::PictureLoader instance;
    return instance;
}
}  // namespace

void ChatMessageToast::setPictureLoader(PictureLoader value) { loader() = std::move(value); }

// Anything but an object under "friendData" is dropped, and fill() then neither listens nor asks
// for a picture.
ChatMessageToast::ChatMessageToast(std::string layoutName, Message message, TriggerCallback triggerCallback)
    : Toast(std::move(layoutName), std::move(message), std::move(triggerCallback)) {
    const engine::Value* data = _message.args.find("friendData");
    if (data && data->isObject()) _friendData = *data;
}

ChatMessageToast::~ChatMessageToast() { stopListening(); }

void ChatMessageToast::fill() {
    Toast::fill();
    if (!part("img") || !_friendData.isObject()) return;
    std::weak_ptr<ChatMessageToast> weak = std::static_pointer_cast<ChatMessageToast>(shared_from_this());
    // Registered before the loader runs, so a loader that answers at once, inside the call, is
    // still heard. The weak pointer keeps the bus from holding the toast alive.
    _pictureListener = CustomEventDispatcher::instance().addEventListener(LOAD_FRIEND_IMAGE, [weak](engine::Event& e) {
        if (auto toast = weak.lock()) toast->onPictureHandler(e);
    });
    if (loader()) loader()(_friendData.get("gameId").toText());
}

void ChatMessageToast::onPictureHandler(engine::Event& event) {
    const engine::Value& data = event.data();
    if (data.get("id").toText() != _friendData.get("gameId").toText()) return;
    auto texture = data.get("image").native<engine::Texture>();
    auto img = part("img");
    if (!texture || !img) return;
    UiBuilder::replaceUiElement(img, LayoutedImage::create(texture));
}

// Id 0 means not listening, so clean() followed by the destructor removes the listener just once.
void ChatMessageToast::stopListening() {
    if (_pictureListener == 0) return;
    CustomEventDispatcher::instance().removeEventListener(_pictureListener);
    _pictureListener = 0;
}

void ChatMessageToast::clean() {
    stopListening();
    Toast::clean();
}

}  // namespace vortalis
