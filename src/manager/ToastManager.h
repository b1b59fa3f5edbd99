#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "view/toast/Message.h"

namespace engine {
class DisplayObjectContainer;
}

namespace vortalis {

class Toast;

// The single toast queue. One toast shows at a time, in the toast layer; further messages wait
// first in, first out. The next toast starts after every addMessage and after every toast has
// slid out, and only while ChallengeManager::status is "inMenu": a message queued in a battle
// waits for the next of those moments that finds the player in the menu.
class ToastManager : public engine::Singleton<ToastManager> {
public:
    explicit ToastManager(Token) {}

    static ToastManager& getInstance() { return instance(); }
    // Drops the manager, its queue and any toast on screen (tests).
    static void resetInstance();

    // The container toasts are drawn in (the layer "toastLayer"); the queue starts empty.
    void init(std::shared_ptr<engine::DisplayObjectContainer> container);
    void addMessage(Message message);
    // The developers' console's "showToast": a message whose friend data is the test user.
    void createTestMessage(std::string_view header, std::string_view text, std::uint32_t type = Message::DEFAULT,
                           const engine::Value& testUser = {});
    void clean() {}

    const std::shared_ptr<Toast>& currentToast() const { return _toast; }
    std::size_t queuedCount() const { return _queue.size(); }

private:
    void showNext();
    void onToastHiddenHandler();

    std::shared_ptr<engine::DisplayObjectContainer> _container;
    std::shared_ptr<Toast> _toast;
    std::deque<Message> _queue;
};

}  // namespace vortalis
