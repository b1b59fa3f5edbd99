#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

// The server pushes one progression manager hears, from its sign-in to its logout. The server
// link raises a push with result 0 as "on" + its function on the remoting manager; a failed one
// never gets here. Listening again after a second sign-in without a logout replaces the first
// registrations, so a push is never handled twice. The holders live as long as the program;
// leaving them at exit does not reach for a remoting manager that may already be gone.
class ServerPushes {
public:
    using Handler = std::function<void(const engine::Value& data)>;

    ServerPushes() = default;
    ServerPushes(const ServerPushes&) = delete;
    ServerPushes& operator=(const ServerPushes&) = delete;

    void listen(std::string_view pushName, Handler handler);
    // Stops hearing every push of this holder.
    void clear();
    bool listening() const { return !_ids.empty(); }

private:
    std::vector<std::pair<std::string, engine::ListenerId>> _ids;
};

// Opens a popup of the game data's popup types by its type id, modal and centred, on the popup
// layer the popup's own description names; a type the game data lacks opens nothing (the
// factory logs it).
void openProgressionPopup(std::string_view popupTypeId, const engine::Value& data = engine::Value::object());

}  // namespace vortalis
