#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"

namespace vortalis {

// The desktop store's client interface as the program uses it. The store's own client runs
// beside the program; this build has no binding to it, so the default client reports itself not
// running. A platform layer that has the store provides its own.
class ISteamClient {
public:
    virtual ~ISteamClient() = default;
    // Sets the client up; true when the store client is running and usable.
    virtual bool init() = 0;
    // 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    virtual void setOverlayNotificationPosition(int position) = 0;
    virtual bool ready() const = 0;
    virtual std::string userId() const = 0;
    virtual std::string personaName() const = 0;
    virtual int friendCount(int filter) const = 0;
    virtual std::string friendByIndex(int index, int filter) const = 0;
    virtual bool setStat(const std::string& name, int value) = 0;
    virtual bool storeStats() = 0;
};

// The single object through which the desktop-store edition talks to the store's client. The
// first use of instance() sets the client up: the sign-in reads the store account through it,
// the friends list its friends, the achievements its statistics.
class Steamworks : public engine::Singleton<Steamworks> {
public:
    // The store's flag for regular friends, and the overlay's top-right corner.
    static constexpr int FRIEND_FLAG_IMMEDIATE = 4;
    static constexpr int OVERLAY_TOP_RIGHT = 1;

    Steamworks(Token, std::shared_ptr<ISteamClient> client);

    static Steamworks& instance();
    // The client the next instance() sets up (before the first use; tests).
    static void useClient(std::shared_ptr<ISteamClient> client);
    static void resetInstance();

    void init();
    ISteamClient& api() const { return *_client; }
    // The store ids of the player's regular friends, in the store's order.
    std::vector<std::string> getAllFriends() const;

private:
    static std::shared_ptr<ISteamClient>& nextClient();

    std::shared_ptr<ISteamClient> _client;
};

}  // namespace vortalis
