/*
 * Checks how a GameAction groups its data by action id, validates it and prints it, and how
 * GameActionNames maps ids to names and back. An action starts from one item, more items are added
 * under the same or another id, and the result is read back through names(), getActionData() and
 * toString().
 */
#include "socialTemplate/stateMachine/gameActionsComponents/GameAction.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "socialTemplate/stateMachine/gameActionsComponents/GameActionNames.h"
#include "support/LogCapture.h"

using vortalis::GameAction;
using vortalis::GameActionData;
using vortalis::GameActionNames;

TEST(GameAction, AResourceChangeCarriesBothIdsInTheOrderAdded) {
    GameAction action = GameAction::createWithSingleData(GameActionNames::HAVE_RESOURCE, "shards", 90);
    action.addAdditionalVectorData(GameActionNames::GET_RESOURCE, {{"shards", -10, "add"}});
    action.addAdditionalVectorData(GameActionNames::GET_RESOURCE, {{"gold", 2, "add"}});
    action.addAdditionalData(GameActionNames::HAVE_RESOURCE, "gold", 7);

    EXPECT_EQ(action.names(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(action.nameDebug(), "[ has get ]");
    ASSERT_NE(action.getActionData(GameActionNames::GET_RESOURCE), nullptr);
    EXPECT_EQ(action.getActionData(GameActionNames::GET_RESOURCE)->size(), 2u);
    EXPECT_EQ(action.getActionData(GameActionNames::CLICK), nullptr);
    // Items are grouped by id rather than listed in call order: gold 7 was added last but prints
    // second, because its id 1 came first. An item given without a change type prints as 'set'.
    EXPECT_EQ(action.toString(),
              "[GameAction name='[ has get ]' data=["
              "[GameActionData targetName='shards' value='90' changeType='set'], "
              "[GameActionData targetName='gold' value='7' changeType='set'], "
              "[GameActionData targetName='shards' value='-10' changeType='add'], "
              "[GameActionData targetName='gold' value='2' changeType='add']]]");
}

TEST(GameAction, ANaNValueAnywhereFailsValidation) {
    GameAction action = GameAction::createWithSingleData(GameActionNames::WAIT_RELATIVE, std::nullopt, 1000);
    EXPECT_TRUE(action.validateData());
    // One NaN under a second id fails the whole action, although the wait item, which has no
    // target, passes by itself.
    action.addAdditionalData(GameActionNames::CLICK, "$a.b*", std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(action.validateData());
}

TEST(GameActionNames, TranslatesBothWays) {
    vortalis::test::LogCapture log;
    for (std::int32_t id = 1; id <= 8; ++id) {
        auto name = GameActionNames::translateEngineToDescription(id);
        ASSERT_TRUE(name);
        EXPECT_EQ(GameActionNames::translateDescriptionToEngine(*name), id);
    }
    EXPECT_EQ(GameActionNames::translateEngineToDescription(7), "oponentReachLevelEnd");
    // An unknown id gives an empty optional, while an unknown name gives the INVALID id and a log
    // line.
    EXPECT_EQ(GameActionNames::translateEngineToDescription(9), std::nullopt);
    EXPECT_EQ(GameActionNames::translateDescriptionToEngine("jump"), GameActionNames::INVALID);
    EXPECT_TRUE(log.anywhereContains("Invalid action name 'jump'."));
}
