/*
 * Checks how the command factory creates, keeps and drops its commands. A test registers a name
 * with a creator that builds a counting command, and that command reports to a Counters object
 * owned by the test. The factory runs the creator on the first request and hands out the same
 * instance until it is cleaned or the name is registered again. As the counts live outside the
 * commands, they still tell what happened after an instance is gone.
 */
#include "manager/CommandFactory.h"

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "config/CommandConfig.h"

using vortalis::CommandConfig;
using vortalis::CommandFactory;
using vortalis::ControllerFactory;
using vortalis::ICommand;

namespace {

// Counts constructions and cleans across instances, so a test sees whether an instance was
// reused, rebuilt or cleaned.
struct Counters {
    int constructed = 0;
    int cleaned = 0;
};

// Holds its Counters by reference, so that object must outlive each use of the command. executions
// belongs to the instance itself and starts again at 0 in a new one.
class CountingCommand : public ICommand {
public:
    explicit CountingCommand(Counters& counters) : _counters(counters) { ++_counters.constructed; }
    void initControllerFactory(std::shared_ptr<ControllerFactory>) override {}
    void execute(const engine::Value&) override { ++executions; }
    void clean() override { ++_counters.cleaned; }
    int executions = 0;

private:
    Counters& _counters;
};

class CommandFactoryTest : public testing::Test {
protected:
    void registerCounting(std::string_view name, Counters& counters) {
        // The creator captures the counters by reference and does not run here, so registering
        // alone counts no construction.
        factory.registerCommand(name, [&counters] { return std::make_shared<CountingCommand>(counters); });
    }
    CommandFactory factory;
    Counters goBack;
    Counters endGame;
};

TEST_F(CommandFactoryTest, OneInstancePerNameKeptBetweenRequests) {
    registerCounting(CommandConfig::GO_BACK_COMMAND, goBack);
    auto first = factory.getCommandByName("GO_BACK_COMMAND");
    first->execute();
    auto second = factory.getCommandByName("GO_BACK_COMMAND");
    EXPECT_EQ(first, second);
    EXPECT_EQ(goBack.constructed, 1);
    // The instance keeps its state from one execution to the next.
    second->execute();
    // Two executions through two requests add up in one object, which a rebuilt command would show
    // as 1.
    EXPECT_EQ(std::static_pointer_cast<CountingCommand>(second)->executions, 2);
}

TEST_F(CommandFactoryTest, InstanceIsMadeOnFirstRequestOnly) {
    registerCounting(CommandConfig::GO_BACK_COMMAND, goBack);
    EXPECT_EQ(goBack.constructed, 0);
    EXPECT_FALSE(factory.hasInstance("GO_BACK_COMMAND"));
    factory.getCommandByName("GO_BACK_COMMAND");
    EXPECT_EQ(goBack.constructed, 1);
}

TEST_F(CommandFactoryTest, CleanByNameMakesTheNextRequestBuildAFreshOne) {
    registerCounting(CommandConfig::GO_BACK_COMMAND, goBack);
    // Holding the old pointer keeps its address in use, so the new instance cannot land there and
    // compare equal by chance.
    auto old = factory.getCommandByName("GO_BACK_COMMAND");
    factory.cleanCommandByName("GO_BACK_COMMAND");
    EXPECT_EQ(goBack.cleaned, 1);
    auto fresh = factory.getCommandByName("GO_BACK_COMMAND");
    EXPECT_NE(old, fresh);
    EXPECT_EQ(goBack.constructed, 2);
    EXPECT_EQ(goBack.cleaned, 1);

    factory.cleanCommandByName("endGameCommand");  // registered nowhere, no instance: nothing
    EXPECT_EQ(goBack.cleaned, 1);
}

TEST_F(CommandFactoryTest, CleanInitializedCleansOnlyMadeInstances) {
    registerCounting(CommandConfig::GO_BACK_COMMAND, goBack);
    registerCounting(CommandConfig::END_GAME_COMMAND, endGame);
    factory.getCommandByName("GO_BACK_COMMAND");
    factory.cleanInitializedCommands();
    EXPECT_EQ(goBack.cleaned, 1);
    // endGame was registered but never requested. Cleaning must not build it just to clean it, so
    // both its counts stay 0.
    EXPECT_EQ(endGame.cleaned, 0);
    EXPECT_EQ(endGame.constructed, 0);
    factory.getCommandByName("GO_BACK_COMMAND");
    EXPECT_EQ(goBack.constructed, 2);
}

TEST_F(CommandFactoryTest, RegisteringAgainDropsTheOldInstanceWithoutCleaningIt) {
    registerCounting(CommandConfig::GO_BACK_COMMAND, goBack);
    auto old = factory.getCommandByName("GO_BACK_COMMAND");
    Counters replacement;
    registerCounting(CommandConfig::GO_BACK_COMMAND, replacement);
    auto fresh = factory.getCommandByName("GO_BACK_COMMAND");
    EXPECT_NE(old, fresh);
    // Registering again only lets go of the instance. A caller that needs clean() to run has to
    // clean the command by name first.
    EXPECT_EQ(goBack.cleaned, 0);
    EXPECT_EQ(replacement.constructed, 1);
}

TEST_F(CommandFactoryTest, UnregisteredNamesFailAndLeaveNothingBehind) {
    // One command is registered, so the failures below come from the names and not from an empty
    // factory.
    registerCounting(CommandConfig::TUTORIAL_COMMAND, goBack);
    for (std::string_view name : {CommandConfig::SHOW_SPELL_INFO_BOX_COMMAND, CommandConfig::PAY_WITH_PAYPAL_COMMAND,
                                  std::string_view("tutorial_command")}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(factory.getCommandByName(name), std::invalid_argument);
        // Checked after the throw: a failed lookup must not leave an empty entry that later passes
        // for an instance.
        EXPECT_FALSE(factory.hasInstance(name));
        EXPECT_FALSE(factory.isRegistered(name));
    }
    EXPECT_EQ(goBack.constructed, 0);
}

}  // namespace
