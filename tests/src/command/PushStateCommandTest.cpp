/*
 * Checks how presence statuses are sent to a chat server, mirrored in ChallengeManager and
 * remembered for a later restore. The first test sends requests through the event bus, where a
 * listener looks up and executes the command; the second executes the command directly with no
 * chat connection. The remembered status and the mirrored one are static, so the helper resets
 * both before and after a test.
 */
#include "command/PushStateCommand.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../server/ServerLinkTesting.h"
#include "config/CommandConfig.h"
#include "engine/core/Json.h"
#include "events/ActionConfig.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ChallengeManager.h"
#include "manager/CommandFactory.h"

namespace vortalis {
namespace {

using engine::Value;

// The bus runs the presence command the way the game manager does, against a chat server.
class PresenceRun {
public:
    PresenceRun() {
        PushStateCommand::reset();
        ChallengeManager::status = std::string(ChallengeManager::IN_MENU);
        PresenceCommands::registerCommands(commands);
        bus().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& event) {
            const Value& data = event.data();
            // The event is shared by different actions, so those that are not command requests
            // must be left alone before the command name is read.
            if (data.get(CustomEventDispatcher::ACTION_NAME).toText() != ActionConfig::EXECUTE_COMMAND) return;
            auto command = commands.getCommandByName(data.get(CustomEventDispatcher::COMMAND_NAME).toText());
            command->initControllerFactory(nullptr);
            command->execute(data);
        });
    }
    ~PresenceRun() {
        PushStateCommand::reset();
        ChallengeManager::status = std::string(ChallengeManager::IN_MENU);
    }
    static CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }
    // The "state" objects the chat server received, as JSON text.
    std::vector<std::string> states(std::size_t count) {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Settling after the count is reached lets surplus messages arrive too,
        // so a sixth state would make a comparison with five fail.
        EXPECT_TRUE(link.pumpUntil([&] { return chat.countOf("SetUserState") >= count; }, {&chat}));
        link.settle({&chat});
        std::vector<std::string> result;
        for (const auto& message : chat.allReceived())
            if (message.function == "SetUserState")
                result.push_back(engine::Json::stringify(engine::Json::parse(message.args.get("state").toText()).value));
        return result;
    }

    test::ServerLinkFixture link;
    ScriptedFrameServer chat;
    CommandFactory commands;
};

TEST(PushStateCommand, StatusesReachTheChatServerAndRestoreResendsTheLastRealOne) {
    PresenceRun run;
    RemoteUserData::requestable = true;
    PushStateCommand::setStandingSource([] { return PushStateCommand::Standing{7, 1500}; });
    ASSERT_TRUE(run.link.manager().createServer("CS", "127.0.0.1", run.chat.port()));

    std::vector<std::string> mirrored;
    // Records the mirrored status straight after each request, before any pumping, so the mirror
    // must not wait for the chat server.
    auto request = [&](std::int32_t type, std::int32_t mode, std::string_view status) {
        PresenceRun::bus().executePushStateCommand(type, mode, status);
        mirrored.push_back(ChallengeManager::status);
    };
    request(-1, -1, "inMenu");
    // Type 2 and mode 0 are both sent, so 0 is a real mode; -1 is the value that leaves a field
    // out of the state.
    request(2, 0, "inBattle");
    request(-1, -1, "suspended");
    // "suspended" is sent and mirrored but not remembered, so restore goes back to "inBattle"
    // along with its type and mode. The second restore sends the same state again instead of
    // dropping it as a repeat.
    request(-1, -1, "restore");
    request(-1, -1, "restore");

    EXPECT_EQ(mirrored, (std::vector<std::string>{"inMenu", "inBattle", "suspended", "inBattle", "inBattle"}));
    const std::string battle =
        R"({"accountLevel":7,"rating":1500,"status":"inBattle","requestable":true,"battleMode":0,"battleType":2})";
    EXPECT_EQ(run.states(5),
              (std::vector<std::string>{R"({"accountLevel":7,"rating":1500,"status":"inMenu","requestable":true})",
                                        battle,
                                        R"({"accountLevel":7,"rating":1500,"status":"suspended","requestable":true})",
                                        battle, battle}));
    ASSERT_TRUE(PushStateCommand::lastStatus());
    EXPECT_EQ(PushStateCommand::lastStatus()->status, "inBattle");
}

TEST(PushStateCommand, WithoutAChatServerTheStatusIsStillMirroredAndRemembered) {
    PresenceRun run;
    PushStateCommand command;
    ASSERT_TRUE(PushStateCommand::lastStatus());
    // After a reset the remembered status is "offline", although the helper has set the mirrored
    // one to the menu status.
    EXPECT_EQ(PushStateCommand::lastStatus()->status, "offline");
    // Restoring before anything was asked for goes back to the initial status.
    command.execute(Value::object({{"status", Value("restore")}}));
    EXPECT_EQ(ChallengeManager::status, "offline");

    command.execute(Value::object({{"status", Value("inBattle")}, {"battleType", Value(1)}}));
    EXPECT_EQ(ChallengeManager::status, "inBattle");
    command.execute(Value::object({{"status", Value("suspended")}}));
    EXPECT_EQ(ChallengeManager::status, "suspended");
    const auto last = PushStateCommand::lastStatus();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->status, "inBattle");
    EXPECT_EQ(last->type, 1);
    // The request named no battleMode, and a missing field is remembered as -1.
    EXPECT_EQ(last->mode, -1);
    run.link.settle({&run.chat});
    EXPECT_EQ(run.chat.countOf("SetUserState"), 0u);
}

}  // namespace
}  // namespace vortalis
