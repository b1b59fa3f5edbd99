#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// Another user's record in the resource store's friend list. Dormant: nothing in the game
// creates one; the social features keep their own records.
class FriendData {
public:
    // Asks the runtime to trust a picture host (secure and insecure loading, with its
    // "crossdomain.xml" policy over HTTP and HTTPS). Unset: nothing is asked.
    using HostTrustRequest = std::function<void(std::string_view host)>;

    // Reads "uid" ("0"), "userLevel" (1), "first_name", "last_name" (""), "XP" (0),
    // "lastUnlockedLocation" ("") and "lastUnlockedLocationTime" (0).
    explicit FriendData(const engine::Value& data = {}, bool isOwner = false, bool isSpecialUser = false);

    const std::string& uid() const noexcept { return _uid; }
    // Empty for the uid "0" and while no picture host is set.
    const std::string& pictureUrl() const noexcept { return _pictureUrl; }
    const std::string& firstName() const noexcept { return _firstName; }
    const std::string& lastName() const noexcept { return _lastName; }
    bool isSpecialUser() const noexcept { return _isSpecialUser; }

    std::int32_t level = 1;
    double xp = 0;
    std::string lastUnlockedLocation;
    double lastUnlockedLocationTime = 0;
    bool isOwner = false;

    // First name, a blank, last name.
    std::string userName() const;
    // "[" + uid + "]"
    std::string toString() const;

    // The social network's public profile picture of the uid: "https://" + host + "/" + uid
    // + "/picture?type=square", the uid percent-encoded. Empty while no usable host is set.
    static std::string generateUserPictureUrl(std::string_view uid);

    // The setting "socialPictureHost" (AppSettings): a host name, optionally with ":port".
    // No host is built in; unset, or anything else (a scheme, a path, blanks), gives none.
    static std::optional<std::string> pictureHost();
    static void hostTrustRequest(HostTrustRequest request);
    // No trust hook; for tests.
    static void resetSettings();

private:
    std::string _uid;
    std::string _pictureUrl;
    std::string _firstName;
    std::string _lastName;
    bool _isSpecialUser = false;
};

}  // namespace vortalis
