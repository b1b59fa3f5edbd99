#include "manager/CommandFactory.h"

#include <stdexcept>
#include <utility>

namespace vortalis {

void CommandFactory::registerCommand(std::string_view commandName, CommandMaker maker) {
    if (!maker) throw std::invalid_argument("Command maker is empty: " + std::string(commandName));
    _commandDictionary.insert_or_assign(std::string(commandName), std::move(maker));
    if (auto it = _initializedCommands.find(commandName); it != _initializedCommands.end()) _initializedCommands.erase(it);
}

std::shared_ptr<ICommand> CommandFactory::getCommandByName(std::string_view commandName) {
    if (auto it = _initializedCommands.find(commandName); it != _initializedCommands.end()) return it->second;
    auto maker = _commandDictionary.find(commandName);
    if (maker == _commandDictionary.end()) {
        throw std::invalid_argument("Command is not registered: " + std::string(commandName));
    }
    // The maker may itself ask the factory for commands; keep a copy so a re-registration from
    // inside it cannot pull the function from under the call.
    CommandMaker make = maker->second;
    std::shared_ptr<ICommand> command = make();
    if (!command) throw std::logic_error("Command maker made nothing: " + std::string(commandName));
    _initializedCommands.insert_or_assign(std::string(commandName), command);
    return command;
}

void CommandFactory::cleanCommandByName(std::string_view commandName) {
    auto it = _initializedCommands.find(commandName);
    if (it == _initializedCommands.end()) return;
    std::shared_ptr<ICommand> command = it->second;
    command->clean();
    // clean() may have replaced or dropped the entry; forget only the instance that was cleaned.
    it = _initializedCommands.find(commandName);
    if (it != _initializedCommands.end() && it->second == command) _initializedCommands.erase(it);
}

void CommandFactory::cleanInitializedCommands() {
    // Taken out first: a clean() may ask the factory for commands, which then start afresh.
    auto commands = std::exchange(_initializedCommands, {});
    for (auto& [name, command] : commands) command->clean();
}

bool CommandFactory::isRegistered(std::string_view commandName) const {
    return _commandDictionary.find(commandName) != _commandDictionary.end();
}

bool CommandFactory::hasInstance(std::string_view commandName) const {
    return _initializedCommands.find(commandName) != _initializedCommands.end();
}

}  // namespace vortalis
