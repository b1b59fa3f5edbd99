/*
 * Declares the master-server request that registers an e-mail account.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "Register" on the master server. A new e-mail account.
class RegisterPlayerCommand : public SingleCallCommand {
public:
    // Pass the plain password, since makeArgs digests it. The first three parameters share one
    // type, so the compiler won't notice a swapped order.
    explicit RegisterPlayerCommand(const std::string& username, const std::string& password, const std::string& email, const std::optional<std::string>& ref, std::int32_t refuid);

protected:
    std::string_view className() const override { return "server.commands::RegisterPlayerCommand"; }

private:
    static engine::Value makeArgs(const std::string& username, const std::string& password, const std::string& email, const std::optional<std::string>& ref, std::int32_t refuid);
};

}  // namespace vortalis
