#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "events/ICommand.h"

namespace vortalis {

// Gives the signed-in account (a guest's, or a social network's) an e-mail address and a
// password: the link popup asks for both, the master server links them ("LinkService" with the
// e-mail and the password's digest only), and they are kept for the next automatic login (the
// password in the credential store). Then either the chat server is linked too, or, when the
// master asks for it, the player logs out and in again. One command object per request.
//
// "EMAIL_CONNECT_RESULT" is raised on the command with false when the popup is cancelled or the
// link fails, with true after a link without re-login, and not at all before a re-login.
class EmailConnectCommand : public engine::EventDispatcher, public ICommand {
public:
    static constexpr std::string_view EMAIL_CONNECT_RESULT = "EMAIL_CONNECT_RESULT";

    void initControllerFactory(std::shared_ptr<ControllerFactory> factory) override { _factory = std::move(factory); }
    void execute(const engine::Value& data = engine::Value()) override;
    void clean() override { _factory.reset(); }

private:
    void link(const std::string& email, const std::string& pass);
    void onLinked(const engine::Value& reply);
    void onRefused(const engine::Value& failure);
    void result(bool linked);

    std::shared_ptr<ControllerFactory> _factory;
    std::string _email;
    std::string _pass;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace vortalis
