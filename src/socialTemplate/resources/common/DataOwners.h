#pragma once

#include <string_view>

namespace vortalis {

// The two banks of the resource store. Every operation that takes a data owner works on the
// player's bank for USER_DATA and on the second bank for any other text.
struct DataOwners {
    static constexpr std::string_view USER_DATA = "USER_DATA";
    static constexpr std::string_view FRIEND_DATA = "FRIEND_DATA";

    static bool isUserData(std::string_view dataOwner) { return dataOwner == USER_DATA; }
};

}  // namespace vortalis
