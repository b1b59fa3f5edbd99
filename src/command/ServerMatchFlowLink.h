#pragma once

#include <map>
#include <memory>
#include <string>

#include "command/IMatchFlowLink.h"

namespace vortalis {

// The end of battle's link as the game runs it: the signed-in user's data, the server link's
// report commands and pushes, and the popup factory with the layer queues. Analytics go to the
// log channel "tracking" until an analytics service is plugged in; the trial ladder and the
// tutorial's progress move through their managers.
class ServerMatchFlowLink : public IMatchFlowLink {
public:
    ~ServerMatchFlowLink() override;

    engine::Value userId() const override;
    void callServer(std::string_view role, std::string_view function, const engine::Value& args) override;
    engine::ListenerId listenToPush(std::string_view function, PushHandler handler) override;
    void stopListening(engine::ListenerId id) override;
    bool hasChatConnection() const override;
    void queuePopup(std::string_view popupTypeId, const engine::Value& data, std::string_view layer) override;
    void trackEvent(std::string_view name, const engine::Value& parameters, std::optional<double> value) override;
    void completeTrialLevel(const std::string& trialId, const std::string& levelId, bool won,
                            const engine::Value& battleData) override;
    bool isTutorialLevel(const std::string& levelTypeId) const override;
    void tutorialLevelWon(const std::string& levelTypeId) override;
    void dropGameServer() override;
    std::shared_ptr<const void> gameServerConnection() const override;

private:
    std::map<engine::ListenerId, std::string> _listeners;
};

}  // namespace vortalis
