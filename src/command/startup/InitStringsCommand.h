#pragma once

#include <string_view>

#include "command/startup/DataFileCommand.h"

namespace vortalis {

// The start-up step that loads the strings file ("stringsUrl") into the localisation table.
class InitStringsCommand : public DataFileCommand {
public:
    static constexpr std::string_view NAME = "initStringsCommand";
    static constexpr std::string_view STRINGS_URL = "stringsUrl";
    static constexpr std::string_view POOL_KEY = "strings";
    static constexpr std::string_view LANGUAGE_FILE_PROGRESS = "LANGUAGE_FILE_PROGRESS";
    static constexpr std::string_view BOX_TEXT = "We have a problem with Language file download.";

    explicit InitStringsCommand(StartupServices services = {});

protected:
    void read(const std::string& data, bool binary) override;
};

}  // namespace vortalis
