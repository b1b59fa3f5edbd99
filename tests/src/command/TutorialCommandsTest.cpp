// Starting and leaving a tutorial battle, as the bus sees it: the requests in order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command/SkipTutorialCommand.h"
#include "command/TutorialCommand.h"
#include "config/GameConfig.h"
#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"

namespace vortalis::test {
namespace {

// Each bus request as "command [scene or controller]", in order.
class BusRequests {
public:
    // Starts from a new dispatcher, so listeners left by earlier tests add no lines here. The
    // listener captures this, which is why the object must stay in place while it is registered.
    BusRequests() {
        CustomEventDispatcher::resetInstance();
        CustomEventDispatcher::instance().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& e) {
            const engine::Value& data = e.data();
            std::string line = data.get(CustomEventDispatcher::COMMAND_NAME).toText();
            // At most one word per key, in this fixed order, and an absent key adds nothing:
            // changeSceneCommand with sceneName battleScene becomes "changeSceneCommand
            // battleScene".
            for (const char* key : {"sceneName", "controllerName", "status"})
                if (const engine::Value* value = data.find(key)) line += " " + value->toText();
            lines.push_back(line);
            last = data;
        });
    }
    // Runs before the members are destroyed, so the listener is not left pointing at a dead lines
    // vector.
    ~BusRequests() { CustomEventDispatcher::resetInstance(); }
    std::vector<std::string> lines;
    engine::Value last;
};

TEST(TutorialCommand, StartsTheLevelsBattleAsATutorialSinglePlayerBattle) {
    BusRequests bus;
    TutorialCommand command;
    command.execute(engine::Value::object({{"tutorialLevelId", "level-tutorial-07"}}));
    // Compares the whole list, so an extra, missing or reordered request fails the test.
    EXPECT_EQ(bus.lines, (std::vector<std::string>{"showViewCommand PreloaderController",
                                                   "cleanControllerCommand MainHudController",
                                                   "changeSceneCommand battleScene", "pushStateCommand inBattle"}));
    ASSERT_TRUE(command.gameConfig());
    // Compared as text, so a change in key order fails as well as a change in value.
    EXPECT_EQ(engine::Json::stringify(command.gameConfig()->gameData()),
              R"({"gameType":"trial","levelTypeId":"level-tutorial-07","tutorial":true})");
}

TEST(TutorialCommand, NoLevelStartsNothing) {
    // Four ways to have no level: no arguments, an object without the key, an empty id and a null
    // id.
    for (const engine::Value& args : {engine::Value(), engine::Value::object(), engine::Value::object({{"tutorialLevelId", ""}}),
                                      engine::Value::object({{"tutorialLevelId", nullptr}})}) {
        // A new recorder for each case, so requests from one cannot show up in the next.
        BusRequests bus;
        TutorialCommand command;
        command.execute(args);
        EXPECT_TRUE(bus.lines.empty()) << engine::Json::stringify(args);
    }
}

TEST(SkipTutorialCommand, WithoutAConfirmationNobodyLeaves) {
    BusRequests bus;
    // Built without a function that asks the player, so no answer can arrive and execute() must
    // send nothing.
    auto command = std::make_shared<SkipTutorialCommand>();
    command->execute();
    EXPECT_TRUE(bus.lines.empty());
}

}  // namespace
}  // namespace vortalis::test
