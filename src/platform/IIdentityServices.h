#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vortalis {

// The identity services of a phone that the mobile sign-in asks who the user is: Game Center,
// Google Play Games and the social network. The platform layer of a phone edition provides them;
// where there is none (this desktop system) every service counts as unavailable.
//
// Each login answers exactly once, with the signed-in profile or none, at once or later.
class IIdentityServices {
public:
    struct Profile {
        std::string id;
        std::string alias;  // Game Center's alias, Google Play's display name, the social profile's name
        std::optional<std::string> email;
    };
    using Answer = std::function<void(const std::optional<Profile>& profile)>;

    virtual ~IIdentityServices() = default;
    virtual bool gameCenterAvailable() const = 0;
    virtual void gameCenterLogin(Answer answer) = 0;
    virtual bool googlePlayAvailable() const = 0;
    virtual void googlePlayLogin(Answer answer) = 0;
    virtual bool socialNetworkSupported() const = 0;
    virtual bool socialNetworkSignedIn() const = 0;
    virtual void socialNetworkLogin(Answer answer) = 0;
    virtual void socialNetworkLogout() = 0;
};

}  // namespace vortalis
