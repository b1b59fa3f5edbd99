#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Value.h"

namespace vortalis {

// One toast's record. Senders resolve localisation keys before they queue it.
struct Message {
    static constexpr std::uint32_t DEFAULT = 0;
    static constexpr std::uint32_t CHAT_NOTIFICATION = 1;
    static constexpr std::uint32_t FRIEND_REQUEST = 2;

    std::string message;
    // Shown only by a layout with a "header" group (none of the game's has one).
    std::string header;
    std::uint32_t type = DEFAULT;
    // "friendData": the other user's record (an object with "gameId"); "isPrivate": true for a
    // private chat message, false for a lobby mention.
    engine::Value args = engine::Value::object();
    // Run when the toast's action area is tapped.
    std::function<void(const Message&)> callback;
};

}  // namespace vortalis
