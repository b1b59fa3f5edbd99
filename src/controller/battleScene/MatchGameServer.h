#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/Event.h"

namespace vortalis {

// The game-server connection of one match, as the server link held it when the match was handed
// to its battle (or the battle began to listen, when nothing was handed over), and which words
// of the server link are that match's. Only game servers send a match's words, and of those
// only this connection's are the match's; a connection opened since is another match's, and one
// held before it (whose words may still be queued behind a pause) an earlier room's. The one
// word of another connection a battle takes is an "onGameEnd" calling the match no contest from
// a connection that is no game server's (the master's word on a lost game server, which names
// no room and reaches only players whose latest room it was).
//
// A value: copying keeps the same connection; none held at held(): no word of a game server is
// the match's.
class MatchGameServer {
public:
    static MatchGameServer held();

    // Whether the server link still holds it ("GSclose" is raised for the held connection).
    bool stillHeld() const;
    // Whether a message came on this match's connection (the relayed records are taken from it
    // alone). None, or a connection gone: no.
    bool speaksFor(const std::shared_ptr<const void>& connection) const;
    // Whether an event of the server link of that type ("onOpponentLeft", "GSclose",
    // "onGameEnd", or any relayed word) is this match's.
    bool thisMatchs(std::string_view type, const engine::Event& event) const;
    // thisMatchs, with one log line for a word that is not: `hearer` says who dropped it and
    // why it is not theirs ("not this battle's"), on the hearer's log channel.
    bool takes(std::string_view type, const engine::Event& event, std::string_view hearer, std::string_view channel) const;

private:
    std::weak_ptr<const void> _connection;
};

}  // namespace vortalis
