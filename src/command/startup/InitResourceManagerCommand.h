#pragma once

#include <string_view>

#include "command/startup/DataFileCommand.h"

namespace vortalis {

// The start-up step that sets up the resource store with its companions (always, before any
// data arrives, so the store and the player cache exist even when the download fails) and then
// loads the game-data file ("descriptionsUrl") into it.
class InitResourceManagerCommand : public DataFileCommand {
public:
    static constexpr std::string_view NAME = "initResourceManagerCommand";
    static constexpr std::string_view DESCRIPTIONS_URL = "descriptionsUrl";
    static constexpr std::string_view POOL_KEY = "descriptions";
    static constexpr std::string_view RESOURCE_DESCRIPTIONS_PROGRESS = "RESOURCE_DESCRIPTIONS_PROGRESS";
    static constexpr std::string_view BOX_TEXT = "We have a problem with Descriptions file download.";

    explicit InitResourceManagerCommand(StartupServices services = {});

protected:
    void prepare() override;
    void read(const std::string& data, bool binary) override;
};

}  // namespace vortalis
