#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "events/ICommand.h"

namespace vortalis {

// Applies one master login reply to the game data and the player's state, in one synchronous
// pass, once the descriptions are loaded: the server clock, the economy table, purchase counts,
// hero progress, the store's counter, the default items of every player, the loading tips, the
// server's build number, and for a returning player the saved state and the server-held item
// amounts. A fresh command is made for each reply.
//
// A saved state that does not decode restores nothing, and then the player cache never sends
// this session's state to the server: the server's copy is all that holds the player's
// progress, and a state built from the default items must not replace it.
class UpdateRemoteDataCommand : public ICommand {
public:
    static constexpr std::string_view CHANGE_TIPS = "changeTips";

    void initControllerFactory(std::shared_ptr<ControllerFactory> factory) override { _factory = std::move(factory); }
    void execute(const engine::Value& reply = engine::Value()) override;
    void clean() override { _factory.reset(); }

    // Whether the last execute found the saved state unreadable.
    bool stateUnreadable() const noexcept { return _stateUnreadable; }

private:
    void updateTime(const engine::Value& reply);
    void feedDescriptionsWithPurchaseHistoryData(const engine::Value& history);
    void feedDescriptionsWithHeroXpData(const engine::Value& heroXp);
    void initNewUserData();
    void parseTips(const engine::Value& tips);

    std::shared_ptr<ControllerFactory> _factory;
    bool _stateUnreadable = false;
};

}  // namespace vortalis
