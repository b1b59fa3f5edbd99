#pragma once

#include "engine/core/Value.h"

namespace vortalis {

// What the player cache needs of the server link: whether a master-server connection object
// exists, and the request "SetUserState" {"state": the player state}, sent without waiting for
// a reply. The server link fulfils it.
class IPlayerStateServerLink {
public:
    virtual ~IPlayerStateServerLink() = default;
    virtual bool hasMasterServer() const = 0;
    virtual void saveUserState(const engine::Value& state) = 0;
};

}  // namespace vortalis
