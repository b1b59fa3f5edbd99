#pragma once

// A battle for the strike tests: ActionBattleFixture with a journal of every hit that lands
// (who dealt it, when on the gameplay clock, how much was taken, of which use type), kept by
// deal-damage abilities of both players, and a frame-by-frame clock that notes when the
// end-of-turn lock falls back. Header-only; only test binaries that link the actions module
// include it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/SkillActionTesting.h"

namespace vortalis::test {

class StrikeBattleFixture {
public:
    static constexpr double FRAME = 1.0 / 60;
    // A hit or a release counts as on time within the frame that crosses its moment.
    static constexpr double ON_TIME = FRAME + 1e-6;

    // One hit as its dealer's deal-damage pass saw it: the damage taken.
    struct Hit {
        double at;
        double value;
        std::string useType;
    };

    StrikeBattleFixture() {
        for (const PlayerPtr* dealer : {&battle.a, &battle.b}) {
            if (!*dealer) continue;
            const std::string id = (*dealer)->id();
            for (std::string useType : {"offensive", "ultimate", "defensive", "passive", "overtime"}) {
                const std::string name = "Hit-" + id + "-" + useType;
                battle.battle.actions->setups[name] = [this, useType, id](RecordedSkillAction& recorder) {
                    recorder.onExecute = [this, useType, id](const engine::Value& data) {
                        (id == battle.a->id() ? hits : hitsByB).push_back({now(), data.get("value").toNumber(), useType});
                    };
                };
                battle.holdAbility(*dealer, R"({"condition": [{"conditionName": "CONDITION_DEAL_DAMAGE",
                                                   "conditionParams": {"type": ")" +
                                                useType + R"("}}], "actions": [{"actionName": ")" + name + R"("}]})");
            }
        }
        startTimeline();
    }

    // Seconds since the timeline's start.
    double now() const { return battle.clock().elapsedTime() - _start; }
    // The clock's time counts from 0 again from here on.
    void startTimeline() { _start = battle.clock().elapsedTime(); }

    // Steps frame by frame until the moment, noting the first frame at which the lock count is
    // back at the baseline.
    void runUntil(double until, int baseline = 0) {
        while (now() + 1e-9 < until) {
            battle.advance(FRAME);
            if (!releasedAt && battle.locks() == baseline) releasedAt = now();
        }
    }

    double total() const {
        double sum = 0;
        for (const Hit& hit : hits) sum += hit.value;
        return sum;
    }

    ActionBattleFixture battle;
    // Hits dealt by A (the player on turn) and by B.
    std::vector<Hit> hits;
    std::vector<Hit> hitsByB;
    std::optional<double> releasedAt;

private:
    double _start = 0;
};

// Builds a strike action from its parameters, for the tables of strike cases.
using MakeStrike = std::function<std::shared_ptr<ISkillAction>(const engine::Value& params, MinigameManager* minigame)>;
template <class Action>
MakeStrike makeStrike() {
    return [](const engine::Value& params, MinigameManager* minigame) {
        return std::make_shared<Action>(params, minigame);
    };
}

// One row of a strike timeline table: the hits that land (in order, each on time) and the moment
// the hold falls back; a release moment of 0 means the execute keeps no hold at all.
struct StrikeTimeline {
    const char* name;
    MakeStrike create;
    const char* params;
    const char* runData;
    std::vector<StrikeBattleFixture::Hit> hits;
    double releasedAt;
};

// Executes the row's strike in a fresh battle and steps it for `runFor` seconds: the hits, one
// release at its moment, and no draw from the seeded generator.
inline void expectStrikeTimeline(const StrikeTimeline& row, double runFor) {
    StrikeBattleFixture strike;
    auto action = row.create(json(row.params), strike.battle.minigamePtr());
    const Random before = strike.battle.snapshot();
    strike.startTimeline();
    action->execute(nullptr, json(row.runData));
    if (row.releasedAt > 0) {
        EXPECT_EQ(strike.battle.locks(), 1) << "one hold from the execution on";
    }
    strike.runUntil(runFor);

    ASSERT_EQ(strike.hits.size(), row.hits.size());
    for (std::size_t i = 0; i < row.hits.size(); ++i) {
        EXPECT_NEAR(strike.hits[i].at, row.hits[i].at, StrikeBattleFixture::ON_TIME) << "hit " << i;
        EXPECT_DOUBLE_EQ(strike.hits[i].value, row.hits[i].value) << "hit " << i;
        EXPECT_EQ(strike.hits[i].useType, row.hits[i].useType) << "hit " << i;
    }
    if (row.releasedAt == 0) {
        EXPECT_EQ(strike.battle.locks(), 0);
    } else {
        ASSERT_TRUE(strike.releasedAt.has_value());
        EXPECT_NEAR(*strike.releasedAt, row.releasedAt, StrikeBattleFixture::ON_TIME);
    }
    EXPECT_EQ(strike.battle.lockOffs(), 1) << "released exactly once";
    EXPECT_EQ(strike.battle.drawsSince(before), 0) << "the strike never draws from the seeded generator";
    action->clean();
}

}  // namespace vortalis::test
