#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Connection.h"

namespace vortalis::server {

// The connections a hub serves for the peers behind its links (the players of another master,
// the clients of another chat server), kept by (the link's number, the peer's id on that link).
template <class Id>
using RelayedConnections = std::map<std::pair<std::uint64_t, Id>, std::shared_ptr<Connection>>;

// Forgets the one kept for the link's peer, if any, and closes it. Forgotten first: its close
// reaches the role that serves it, which must then find it gone (a hub tells the link of the
// peers it closed itself, not of those the link said were gone).
template <class Id>
void closeRelayed(RelayedConnections<Id>& kept, std::uint64_t link, const Id& id, const char* why) {
    const auto found = kept.find({link, id});
    if (found == kept.end()) return;
    auto relayed = std::move(found->second);
    kept.erase(found);
    relayed->close(why);
}

// Every one of the link's peers: the link broke.
template <class Id>
void closeRelayedOfLink(RelayedConnections<Id>& kept, std::uint64_t link, const char* why) {
    std::vector<Id> gone;
    for (const auto& [key, relayed] : kept)
        if (key.first == link) gone.push_back(key.second);
    for (const Id& id : gone) closeRelayed(kept, link, id, why);
}

}  // namespace vortalis::server
