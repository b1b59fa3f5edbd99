#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Storage.h"
#include "engine/core/Value.h"

namespace vortalis::server {

// What the master keeps of the player state a client saves ("SetUserState") and hands back in
// the login reply. The client's login-reply restore rebuilds every item the state names and
// hands it its component records; the amounts come from the reply's "inventory", read from the
// server's own items. So the state is kept only in the shape the client writes it:
// - the parts "resources", "tutorial", "userInteraction", "volume", "badgeID" and
//   "oneClickCast"; any other part ("stateMachines", "inventory", ...) is left out;
// - in "resources", records only of items the account holds (an amount above 0) or that every
//   player is given by the client itself, and in each only component records ("c::..." ->
//   object): an amount or any other entry is left out;
// - "volume" only with its three settings as numbers from 0 to 1.
// A state the client cannot have written is refused whole, so the copy stored before stays:
// not an object, "resources" or a record that is no object, or more than MAX_JSON bytes of
// JSON (the bound of the state's enciphered form).
class SavedState {
public:
    static constexpr std::size_t MAX_JSON = 65535;
    static constexpr std::size_t MAX_BADGE = 64;

    struct Checked {
        // None when refused.
        std::optional<engine::Value> kept;
        std::string refusal;
        // What was left out of a kept state, one line each, for the log.
        std::vector<std::string> dropped;
    };

    // `held`: the account's items as stored (item uid -> item); `everyones`: the uids of the
    // instances the client makes for every player from the descriptions.
    static Checked check(const engine::Value& state, const std::map<std::string, StoredItem>& held,
                         const std::set<std::string>& everyones);
};

}  // namespace vortalis::server
