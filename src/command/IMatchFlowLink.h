#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

// What the end of a battle needs of the world beyond the battle: the signed-in user, the
// servers (calls and pushes), the popup layers, analytics and the trial and tutorial
// progress. The game wires it to the server link, the popup manager and the progression
// managers; tests and the headless runs give a recording one.
class IMatchFlowLink {
public:
    using PushHandler = std::function<void(const engine::Value& data)>;

    virtual ~IMatchFlowLink() = default;

    // The signed-in user's id (a number, or null before a sign-in).
    virtual engine::Value userId() const = 0;
    // A server function on a role's connection ("GS" game server, "MS" master server), with no
    // reply awaited.
    virtual void callServer(std::string_view role, std::string_view function, const engine::Value& args) = 0;
    // The server's pushes of that function ("onGameEnd", "onRewardMatchI" ...).
    virtual engine::ListenerId listenToPush(std::string_view function, PushHandler handler) = 0;
    virtual void stopListening(engine::ListenerId id) = 0;
    virtual bool hasChatConnection() const = 0;
    // A popup of that type queued on the layer, not modal; the layers raise "POPUP_QUEUE_EMPTY"
    // on the bus when their queue runs empty.
    virtual void queuePopup(std::string_view popupTypeId, const engine::Value& data, std::string_view layer) = 0;
    virtual void trackEvent(std::string_view name, const engine::Value& parameters,
                            std::optional<double> value = std::nullopt) = 0;
    // The trial manager's report of a trial level ("CompleteTrialLevel").
    virtual void completeTrialLevel(const std::string& trialId, const std::string& levelId, bool won,
                                    const engine::Value& battleData) = 0;
    // Whether a level is one of the tutorial's sequential levels.
    virtual bool isTutorialLevel(const std::string& levelTypeId) const = 0;
    // A tutorial level other than the short first one was won: the tutorial progress moves on
    // (and, past its last level, the tutorial counts as complete).
    virtual void tutorialLevelWon(const std::string& levelTypeId) { (void)levelTypeId; }
    // The match's game server is known lost: its connection is closed and dropped.
    virtual void dropGameServer() {}
    // The game-server connection as it stands, to tell one match's from the next; nullptr when
    // there is none.
    virtual std::shared_ptr<const void> gameServerConnection() const { return nullptr; }
};

}  // namespace vortalis
