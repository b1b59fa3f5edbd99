#pragma once

// A battle for the strike tests: ActionBattleFixture with a journal of every hit that lands
// (who dealt it, when on the gameplay clock, how much was taken, of which use type), kept by
// deal-damage abilities of both players, and a frame-by-frame clock that notes when the
// end-of-turn lock falls back. Header-only; only test binaries that link the actions module
// include it.

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/core/Value.h"
#include "tests/support/ActionBattleFixture.h"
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

}  // namespace vortalis::test
