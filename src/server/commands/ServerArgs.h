#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// Values several server functions send alike.
struct ServerArgs {
    ServerArgs() = delete;
    // The edition of the build ("standalone", "steam", ...).
    static std::string platform();
    // The device's language code ("en" for "en_US.UTF-8"); "en" when the system names none.
    static std::string language();
    // The time-zone number of the current date.
    static double timezone();
    // The protocol's password: the MD5 digest of its UTF-8 bytes, 32 lower-case hex digits.
    // The plain password never leaves the device.
    static std::string passwordDigest(std::string_view password);
    // "LinkService" takes the same arguments on the master and on the chat server; a password
    // travels as its digest, an absent one as null.
    static engine::Value linkServiceArgs(const std::optional<std::string>& service, const std::optional<std::string>& serviceId,
                                         const std::optional<std::string>& login, const std::optional<std::string>& email,
                                         const std::optional<std::string>& password);
    // An analytics event through the resource store's tracking, when there is one.
    static void track(std::string_view eventName);
    // A text or JSON null.
    static engine::Value textOrNull(const std::optional<std::string>& text);
    // A user id as the servers and the bus carry it: a whole number from 1 to 2^32 - 1, or its
    // decimal digits as text; none for anything else.
    static std::optional<std::uint32_t> userId(const engine::Value& value);
};

}  // namespace vortalis
