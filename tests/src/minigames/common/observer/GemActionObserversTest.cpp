/*
 * Checks that gems carrying a damage, heal or turn-time property turn into the matching battle
 * actions when they are destroyed. Each test builds one observer on the fixture's minigame, makes
 * its gems by hand and calls afterGroupDestroy directly instead of playing a swap. The fixture
 * records the action calls, and executed() turns those of one action into JSON text, compared in
 * call order. The record is cleared just before the call under test, so earlier entries can't slip
 * into the result.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "minigames/common/observer/GemEffectObservers.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/BattleFixture.h"

namespace vortalis {
namespace {

class GemActionObserversTest : public ::testing::Test {
protected:
    // The options are filled by a lambda inside the initializer list, because battle is
    // constructed from them before the constructor body runs.
    GemActionObserversTest() : battle([] {
        test::BattleOptions options;
        options.board = "BGRYP\nGRYPB\nRYPBG\nYPBGR\nPBGRY";
        return options;
    }()) {
        battle.players().setFirstAndSecondPlayer(battle.a, battle.b);
    }
    BlockPtr gem(std::string_view property, std::string_view param, std::string_view typeId = "block-fire") {
        BlockPtr made = battle.settings().blockFactory()->generateBlock(typeId);
        made->addProperty(property);
        made->setPropertyParam(property, engine::Json::parse(param).value);
        return made;
    }
    // "name data" of every execute since the last clear.
    std::vector<std::string> executed(std::string_view name) const {
        std::vector<std::string> lines;
        for (const auto& call : battle.actions.calls())
            if (call.action == name && call.call == "execute") {
                engine::Value data = call.data.clone();
                // A native owner has no fixed text to compare, so a marker replaces it. The change
                // is made on a clone, which leaves the recorded call as it was.
                if (data.get("owner").isNative()) data.set("owner", engine::Value("<opponent>"));
                lines.push_back(engine::Json::stringify(data));
            }
        return lines;
    }

    test::BattleFixture battle;
};

TEST_F(GemActionObserversTest, DamageUsesTheGemTypeWhenNoneIsGivenAndSelfDamageIsTheOpponents) {
    GemDealDamage damage(battle.minigame.get());
    battle.actions.clearCalls();
    // 4.7 is cut to the whole number 4, and the missing type is filled in from the gem, "fire". An
    // explicit "water" wins over the gem's own type.
    damage.afterGroupDestroy({gem(BlockProperties::ADD_DAMAGE, R"({"value": 4.7})"),
                              gem(BlockProperties::ADD_SELF_DAMAGE, R"({"value": 2, "type": "water"})"),
                              gem(BlockProperties::ADD_SELF_DAMAGE, R"({"value": 1, "type": 0})", "block-earth")},
                             false);
    // A type of 0 (as trap marks give by default) is no type: the gem's own applies.
    EXPECT_EQ(executed("ACTION_DEAL_DAMAGE"),
              (std::vector<std::string>{R"({"value":4,"type":"fire","useType":"board"})",
                                        R"({"value":2,"type":"water","useType":"board","owner":"<opponent>"})",
                                        R"({"value":1,"type":"earth","useType":"board","owner":"<opponent>"})"}));
}

TEST_F(GemActionObserversTest, HealPassesTheWholeValue) {
    GemHeal heal(battle.minigame.get());
    battle.actions.clearCalls();
    // A negative value goes through unchanged, and a param without "value" still executes the
    // action, with 0.
    heal.afterGroupDestroy({gem(BlockProperties::HEAL, R"({"value": -1})"), gem(BlockProperties::HEAL, "{}")}, true);
    EXPECT_EQ(executed("ACTION_HEAL"), (std::vector<std::string>{R"({"value":-1})", R"({"value":0})"}));
}

TEST_F(GemActionObserversTest, TurnTimeOfTheGemAndOfItsCellUnlessSkipped) {
    GemAddTurnTime time(battle.minigame.get());
    const NodePtr cell = battle.node(0, 0);
    const BlockPtr trapped = gem(BlockProperties::ADD_TURN_TIME, R"({"timeValue": 5, "turnValue": 1})");
    trapped->setParentNode(cell.get());
    cell->setPropertyParam(BlockProperties::ADD_TURN_TIME, engine::Json::parse(R"({"timeValue": 5, "turnValue": 1})").value);
    battle.actions.clearCalls();
    time.afterGroupDestroy({trapped}, false);
    EXPECT_EQ(executed("ACTION_ADD_TURN_TIME").size(), 2u);
    // The mark sits on the cell, not on the gem: the two executes of the first call drop to one.
    cell->setProperty(BlockProperties::SKIP_EFFECT);
    battle.actions.clearCalls();
    time.afterGroupDestroy({trapped}, false);
    EXPECT_EQ(executed("ACTION_ADD_TURN_TIME"), (std::vector<std::string>{R"({"timeValue":5,"turnValue":1})"}));
    trapped->setParentNode(nullptr);
}

}  // namespace
}  // namespace vortalis
