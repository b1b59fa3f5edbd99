// Hero trials: the chain of each trial from its keyed levels, the preparation screen's questions,
// and the report of a trial battle, whose acceptance alone moves the chain and pays the reward.
#include <gtest/gtest.h>

#include "manager/TrialManager.h"
#include "support/ProgressionFixture.h"

namespace vortalis::test {
namespace {

// `levels` is a JSON object as text, and `extra` is pasted in right behind it, so it has to begin
// with a comma.
std::string trial(const char* levels, const char* extra = "") {
    return std::string(R"({"id": "trial-emily", "nameid": "TRIAL-EMILY-NAME", "descriptionid": "TRIAL-EMILY-DESC",
        "heroid": "emily", "rewardid": "shards", "unlockitem": "key-emily", "levels": )") + levels + extra + "}";
}

// "a" depends on no level, which makes it the first, and "c" names no next one, which makes it the
// boss.
constexpr const char* ABC = R"({"a": {"opponentid": "bot-a", "nextlevelid": "b"},
    "b": {"opponentid": "bot-b", "dependentlevelid": "a", "nextlevelid": "c"},
    "c": {"opponentid": "bot-c", "dependentlevelid": "b"}})";

// Each level of the chain as "id" plus its marks: "*" complete, "#" locked, "!" boss.
std::string chainOf(std::string_view trialId) {
    std::string text;
    // The levels are written in the order the manager returns them, so comparing the text checks
    // the order along with the marks.
    for (const auto& level : TrialManager::getTrialLevels(trialId)) {
        if (!text.empty()) text += " ";
        text += level.get("id").toText();
        if (level.get("complete").toBoolean()) text += "*";
        if (level.get("locked").toBoolean()) text += "#";
        if (level.get("boss").toBoolean()) text += "!";
    }
    return text;
}

struct ChainCase {
    const char* name;
    std::string record;
    const char* chain;
    const char* current;
};

TEST(TrialManager, ChainsFollowTheLevelsFromTheFirstAndStopAtACycleOrAnUnknownLevel) {
    // With "b" current, "a" before it is complete, "c" after it is locked, and the last level is
    // the boss: "a* b c#!". The boss mark goes to wherever the chain ends. With the unknown "zz"
    // that is "a", and "b" is left out because nothing leads to it. In the cycle, "b" points back
    // to "a", which is already in the chain, so it ends at "b".
    const ChainCase cases[] = {
        {"the current level is the server's", trial(ABC, R"(, "levelid": "b", "rewarded": false)"), "a* b c#!", "b"},
        {"without one the first level is current", trial(ABC), "a b# c#!", "a"},
        {"a rewarded trial is complete throughout", trial(ABC, R"(, "levelid": "c", "rewarded": true)"), "a* b* c*!", "c"},
        {"a single level is first and boss", trial(R"({"only": {"opponentid": "bot"}})"), "only!", "only"},
        {"an unknown next level ends the chain", trial(R"({"a": {"nextlevelid": "zz"}, "b": {"dependentlevelid": "a"}})"), "a!", "a"},
        {"a cycle ends the chain", trial(R"({"a": {"nextlevelid": "b"}, "b": {"dependentlevelid": "a", "nextlevelid": "a"}})"),
         "a b#!", "a"},
        {"levels follow the map's order, not their names",
         trial(R"({"z": {"nextlevelid": "m"}, "m": {"dependentlevelid": "z", "nextlevelid": "a"}, "a": {"dependentlevelid": "m"}})"),
         "z m# a#!", "z"},
        {"no levels", trial("{}"), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the same trial id, so this also relies on init replacing the earlier
        // trials instead of adding to them.
        TrialManager::init(engine::Value::array({json(c.record)}));
        EXPECT_EQ(chainOf("trial-emily"), c.chain);
        // For a trial without levels the expected text is empty, which covers both no value and an
        // empty id.
        EXPECT_EQ(TrialManager::getTrialCurrentLevel("trial-emily").value_or(""), c.current);
    }
    // An object where the list of trials should be counts as no trials, and the ones from the loop
    // are gone.
    TrialManager::init(json("{}"));
    EXPECT_FALSE(TrialManager::findTrialForHero("emily")) << "a reply without trials leaves none";
}

class TrialManagerTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        record({TrialManager::TRIAL_COMPLETE});
        // Takes the server's place: each report is noted as text and both of its callbacks are
        // kept, so a test decides when the answer comes and whether it accepts or refuses.
        TrialManager::setReport([this](const std::string& trialId, const std::string& levelId, bool won,
                                       const engine::Value& battleData, TrialManager::Reply onSuccess, TrialManager::Reply onFail) {
            reports.push_back(trialId + "/" + levelId + (won ? " won " : " lost ") + engine::Json::stringify(battleData));
            replies.push_back({std::move(onSuccess), std::move(onFail)});
        });
        // Two trials of the same hero, so the lookup by hero has to choose; the second has no
        // levels.
        TrialManager::init(engine::Value::array({json(trial(ABC, R"(, "levelid": "b")")),
                                                 json(R"({"id": "trial-emily-2", "heroid": "emily", "levels": {}})")}));
    }
    void TearDown() override {
        // The report function captures this fixture while the manager's state is static, so it is
        // taken out before the fixture is gone.
        TrialManager::setReport(nullptr);
        TrialManager::init(engine::Value());
        ProgressionFixture::TearDown();
    }
    // Answers the oldest waiting report and then removes it. At least one must be waiting, since
    // `front` on an empty vector is undefined.
    void accept(const char* reply = "{}") { replies.front().first(json(reply)), replies.erase(replies.begin()); }
    void refuse() { replies.front().second(json(R"({"r": 22})")), replies.erase(replies.begin()); }

    // Grows over the whole test, while `replies` shrinks with each answer; this is why later
    // checks read `reports.back()`.
    std::vector<std::string> reports;
    std::vector<std::pair<TrialManager::Reply, TrialManager::Reply>> replies;
};

TEST_F(TrialManagerTest, ThePreparationScreenReadsTheTrialsOfAHero) {
    EXPECT_EQ(TrialManager::findTrialForHero("emily"), std::optional<std::string>("trial-emily")) << "the first of the hero's trials";
    EXPECT_FALSE(TrialManager::findTrialForHero("ki"));
    EXPECT_EQ(TrialManager::getTrialLevelOpponent("trial-emily", "b"), std::optional<std::string>("bot-b"));
    EXPECT_FALSE(TrialManager::getTrialLevelOpponent("trial-emily", "x"));
    EXPECT_FALSE(TrialManager::isTrialComplete("trial-emily"));
    // Only the blank line between the parts of the description is checked, not their words.
    EXPECT_NE(TrialManager::getTrialDescription("trial-emily").find("\n\n"), std::string::npos);
    // An unknown id and an empty one must both give empty answers instead of failing.
    for (const char* unknown : {"trial-none", ""}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(TrialManager::getTrialName(unknown), "");
        EXPECT_EQ(TrialManager::getTrialDescription(unknown), "");
        EXPECT_FALSE(TrialManager::isTrialComplete(unknown));
        EXPECT_TRUE(TrialManager::getTrialLevels(unknown).empty());
        EXPECT_FALSE(TrialManager::getTrialCurrentLevel(unknown));
    }
}

TEST_F(TrialManagerTest, OnlyAnAcceptedWinMovesTheChainAndOnlyTheServersRewardIsPaid) {
    // The battle data goes into the report unchanged, and the report is made at once, before
    // anything in the chain moves.
    TrialManager::completeLevel("trial-emily", "b", true, json(R"({"turns": 9})"));
    EXPECT_EQ(reports, std::vector<std::string>{R"(trial-emily/b won {"turns":9})"});
    EXPECT_EQ(chainOf("trial-emily"), "a* b c#!") << "nothing moves before the server answers";
    refuse();
    EXPECT_EQ(chainOf("trial-emily"), "a* b c#!") << "a refused report moves nothing";

    TrialManager::completeLevel("trial-emily", "b", false, json("{}"));
    accept();
    EXPECT_EQ(chainOf("trial-emily"), "a* b c#!") << "a lost battle is reported and moves nothing";
    EXPECT_EQ(reports.back(), "trial-emily/b lost {}");

    TrialManager::completeLevel("trial-emily", "b", true, json("{}"));
    // The player's claim and the server's result disagree here, and the result decides.
    accept(R"({"result": {"won": false}})");
    EXPECT_EQ(chainOf("trial-emily"), "a* b c#!") << "a claimed win the server's replay took as a loss moves nothing";

    TrialManager::completeLevel("trial-emily", "b", true, json("{}"));
    accept(R"({"result": {"won": true}})");
    // "b" is now complete and "c" has lost its lock and become current. The boss is still to be
    // beaten, so no completion event is raised yet.
    EXPECT_EQ(chainOf("trial-emily"), "a* b* c!");
    EXPECT_EQ(TrialManager::getTrialCurrentLevel("trial-emily"), std::optional<std::string>("c"));
    EXPECT_TRUE(events.empty());

    TrialManager::completeLevel("trial-emily", "c", true, json("{}"));
    // The reward is read from `result.rewards.trial`. The event carries it as `typeId` and
    // `value`, where the reply had `itemid` and `amount`.
    accept(R"({"result": {"won": true, "rewards": {"trial": [{"itemid": "shards", "amount": 250}]}}})");
    EXPECT_TRUE(TrialManager::isTrialComplete("trial-emily")) << "the boss beaten";
    EXPECT_EQ(chainOf("trial-emily"), "a* b* c*!");
    EXPECT_EQ(events, std::vector<std::string>{R"(TRIAL_COMPLETE {"reward":[{"typeId":"shards","value":250}]})"});
    EXPECT_EQ(store->count("shards"), 250);

    TrialManager::completeLevel("trial-emily", "a", true, json("{}"));
    accept(R"({"result": {"won": true, "rewards": {}}})");
    EXPECT_TRUE(TrialManager::isTrialComplete("trial-emily")) << "a complete trial is played again freely";
    // The count of 1 is the event from the first completion; replaying "a" adds none.
    EXPECT_EQ(events.size(), 1u) << "a reply without the trial's reward pays nothing";

    TrialManager::completeLevel("trial-emily", "b", true, json("{}"));
    // The sign-in comes between the report and its answer and removes the trial, so the callback
    // must cope with an id that is no longer known. It still pays: 250 + 1 = 251.
    TrialManager::init(json("[]"));
    accept(R"({"result": {"won": true, "rewards": {"trial": [{"itemid": "shards", "amount": 1}]}}})");
    EXPECT_EQ(store->count("shards"), 251) << "a reply after a new sign-in still pays what the server granted";
}

}  // namespace
}  // namespace vortalis::test
