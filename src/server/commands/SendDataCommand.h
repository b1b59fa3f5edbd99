/*
 * Declares the game-server request that carries data with a user id.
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

// "SendData" on the game server.
class SendDataCommand : public SingleCallCommand {
public:
    // Pass the data unserialised; makeArgs turns it into text, so ready-made JSON text would be
    // encoded twice.
    explicit SendDataCommand(std::uint32_t uid, const engine::Value& data);

protected:
    std::string_view className() const override { return "server.commands::SendDataCommand"; }

private:
    static engine::Value makeArgs(std::uint32_t uid, const engine::Value& data);
};

}  // namespace vortalis
