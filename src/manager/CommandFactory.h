#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "events/ICommand.h"

namespace vortalis {

// The registry of commands by name. A name's instance is made on its first request and reused
// for every later one, for the whole run: commands keep their listeners and state between
// executions. Names are matched exactly, case included.
class CommandFactory {
public:
    using CommandMaker = std::function<std::shared_ptr<ICommand>()>;

    // Records how to make the command of a name. Registering a name again replaces the maker and
    // forgets the instance made before, without cleaning it.
    void registerCommand(std::string_view commandName, CommandMaker maker);
    template <class T>
    void registerCommand(std::string_view commandName) {
        registerCommand(commandName, [] { return std::make_shared<T>(); });
    }

    // The name's instance, made now if there is none yet. A name that was never registered is a
    // programming error: std::invalid_argument, and nothing is made or remembered.
    std::shared_ptr<ICommand> getCommandByName(std::string_view commandName);

    // Cleans the name's instance and forgets it, so the next request makes a fresh one; nothing
    // when there is no instance.
    void cleanCommandByName(std::string_view commandName);
    // Cleans and forgets every instance made so far.
    void cleanInitializedCommands();

    bool isRegistered(std::string_view commandName) const;
    bool hasInstance(std::string_view commandName) const;

private:
    std::map<std::string, CommandMaker, std::less<>> _commandDictionary;
    std::map<std::string, std::shared_ptr<ICommand>, std::less<>> _initializedCommands;
};

}  // namespace vortalis
