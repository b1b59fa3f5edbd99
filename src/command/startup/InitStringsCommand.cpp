/*
 * Supplies the shared data-file step with the argument name, pool key and messages for the strings
 * file, then feeds the loaded contents to the localisation table.
 */
#include "command/startup/InitStringsCommand.h"

#include "socialTemplate/localization/Text.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
// The entries are positional, so their order has to follow DataFileCommand::Step.
const DataFileCommand::Step STRINGS_STEP{
    InitStringsCommand::STRINGS_URL,
    InitStringsCommand::POOL_KEY,
    InitStringsCommand::LANGUAGE_FILE_PROGRESS,
    Debug::LOG_CHANNEL_DEFAULT,
    "Init Strings",
    "Init Strings can't be started. callback or url is empty. ",
    "Init Strings, download url: ",
    "Init Strings, download complete.",
    "Init Strings failed. Strings file is empty.",
    "Init Strings failed. Strings file download error: ",
    "Init Strings failed. Strings file is not readable: ",
    InitStringsCommand::BOX_TEXT,
};
}  // namespace

InitStringsCommand::InitStringsCommand(StartupServices services) : DataFileCommand(STRINGS_STEP, std::move(services)) {}

void InitStringsCommand::read(const std::string& data, bool binary) {
    // Wrapping the data in Text::Bytes selects the overload for binary contents; a plain string is
    // taken as text.
    if (binary) {
        Text::init(Text::Bytes{data});
    } else {
        Text::init(data);
    }
}

}  // namespace vortalis
