#include "server/Steamworks.h"

#include <stdexcept>

#include "utils/Debug.h"

namespace vortalis {

namespace {

// No store client on this system.
class AbsentSteamClient : public ISteamClient {
public:
    bool init() override { return false; }
    void setOverlayNotificationPosition(int) override {}
    bool ready() const override { return false; }
    std::string userId() const override { return {}; }
    std::string personaName() const override { return {}; }
    int friendCount(int) const override { return 0; }
    std::string friendByIndex(int, int) const override { return {}; }
    bool setStat(const std::string&, int) override { return false; }
    bool storeStats() override { return false; }
};

}  // namespace

std::shared_ptr<ISteamClient>& Steamworks::nextClient() {
    static std::shared_ptr<ISteamClient> client;
    return client;
}

// The storage is still empty while instance() builds the first object, so a second construction
// throws. After this _client is never null.
Steamworks::Steamworks(Token, std::shared_ptr<ISteamClient> client) : _client(std::move(client)) {
    if (storage()) throw std::logic_error("Singleton!");
    if (!_client) _client = std::make_shared<AbsentSteamClient>();
}

Steamworks& Steamworks::instance() {
    auto& instance = storage();
    if (!instance) {
        instance = std::make_unique<Steamworks>(Token{}, nextClient());
        // Runs once the object is stored, so a nested instance() call finds it instead of building
        // another.
        instance->init();
    }
    return *instance;
}

// Does nothing to an object already built, which keeps its own client.
void Steamworks::useClient(std::shared_ptr<ISteamClient> client) { nextClient() = std::move(client); }

void Steamworks::resetInstance() {
    storage().reset();
    // The slot still shares the old client, and the next instance() would take it up again.
    nextClient().reset();
}

// A failed set-up is only logged; the object and its client stay in place.
void Steamworks::init() {
    if (_client->init()) {
        _client->setOverlayNotificationPosition(OVERLAY_TOP_RIGHT);
        Debug::log("Steamworks initialized!", Debug::LOG_CHANNEL_STEAM);
        return;
    }
    Debug::log("Steamworks initialization failed!", Debug::LOG_CHANNEL_STEAM);
    Debug::log("Logging in as guest...", Debug::LOG_CHANNEL_STEAM);
}

std::vector<std::string> Steamworks::getAllFriends() const {
    std::vector<std::string> friends;
    const int count = _client->friendCount(FRIEND_FLAG_IMMEDIATE);
    // The index counts within the filtered list, so both calls must pass the same flag.
    for (int index = 0; index < count; ++index) friends.push_back(_client->friendByIndex(index, FRIEND_FLAG_IMMEDIATE));
    return friends;
}

}  // namespace vortalis
