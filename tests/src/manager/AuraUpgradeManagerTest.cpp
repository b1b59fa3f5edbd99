// Aura upgrade chains: levels and progress from the login reply, the current member of each
// chain by what the player holds, a purchase moving it, and the aura progress push.
#include <gtest/gtest.h>

#include "manager/AuraUpgradeManager.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "support/ProgressionFixture.h"

namespace vortalis::test {
namespace {

// The chain A -> B -> C over the game's three auras.
constexpr const char* CHAIN = R"({
    "aura-ConcentrationAura": {"totalusesrequired": 0, "nextauraid": "aura-FuryAura"},
    "aura-FuryAura": {"totalusesrequired": 25, "nextauraid": "aura-WardAura"},
    "aura-WardAura": {"totalusesrequired": 50}})";
// The letters follow the chain order, so A, B and C are levels 1, 2 and 3 in the checks below.
constexpr const char* A = "aura-ConcentrationAura";
constexpr const char* B = "aura-FuryAura";
constexpr const char* C = "aura-WardAura";

class AuraUpgradeManagerTest : public ProgressionFixture {
protected:
    // The base fixture is set up first and torn down last, so the manager's static state is
    // cleaned while the fixture is still in place. One test cleans the manager itself, so clean()
    // must also tolerate being called a second time.
    void SetUp() override {
        ProgressionFixture::SetUp();
        record({AuraUpgradeManager::AURA_XP_CHANGE});
    }
    void TearDown() override {
        AuraUpgradeManager::clean();
        ProgressionFixture::TearDown();
    }
    // Joins every current member as "aura=uses", separated by spaces. Comparing the whole text
    // also checks that the chain contributes exactly one member.
    static std::string current() {
        std::string text;
        for (const auto& [aura, uses] : AuraUpgradeManager::currentMembers())
            text += (text.empty() ? "" : " ") + aura + "=" + std::to_string(uses);
        return text;
    }
};

TEST_F(AuraUpgradeManagerTest, ChainsGiveLevelsNextAurasAndProgress) {
    AuraUpgradeManager::init(json(CHAIN), json(R"({"aura-ConcentrationAura": 30, "aura-FuryAura": 10})"),
                             json(R"({"aura-ConcentrationAura": {"amt": 1}, "aura-FuryAura": {"amt": 1}})"));
    // In next, nullptr means that no value is returned, as at the end of the chain, while "" means
    // a value that is present but empty, as for an aura in no chain.
    struct AuraCase { const char* aura; int level; bool max; bool levels; const char* next; double progress; int cur, maxVal; };
    // Progress is measured against the requirement of the following aura: B has 10 uses and C
    // needs 50, which gives 0.2. Auras that are not current report full progress with 0 of 25,
    // even A with its 30 recorded uses.
    const AuraCase cases[] = {
        {A, 1, false, true, B, 1, 0, 25},        // owned but no longer current
        {B, 2, false, true, C, 0.2, 10, 50},     // the current member
        {C, 3, true, true, nullptr, 1, 0, 25},   // the chain's end
        {"aura-none", 2, true, false, "", 1, 0, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aura);
        EXPECT_EQ(AuraUpgradeManager::getAuraLevel(c.aura), c.level);
        EXPECT_EQ(AuraUpgradeManager::isMaxAuraLevel(c.aura), c.max);
        EXPECT_EQ(AuraUpgradeManager::hasLevels(c.aura), c.levels);
        if (c.next) EXPECT_EQ(AuraUpgradeManager::getNextLevelAura(c.aura), std::optional<std::string>(c.next));
        else EXPECT_FALSE(AuraUpgradeManager::getNextLevelAura(c.aura));
        EXPECT_DOUBLE_EQ(AuraUpgradeManager::getAuraProgress(c.aura), c.progress);
        EXPECT_EQ(AuraUpgradeManager::getAuraCurVal(c.aura), c.cur);
        EXPECT_EQ(AuraUpgradeManager::getAuraMaxVal(c.aura), c.maxVal);
    }
    EXPECT_EQ(current(), "aura-FuryAura=10");
    EXPECT_EQ(AuraUpgradeManager::getCurrentAuraForChainMemeber(C), std::optional<std::string>(B));
    EXPECT_TRUE(AuraUpgradeManager::areInChain(A, C));
    EXPECT_TRUE(AuraUpgradeManager::areInChain(C, A));
    // The relation holds in both directions between different members, but an aura is not in a
    // chain with itself.
    EXPECT_FALSE(AuraUpgradeManager::areInChain(B, B));
    EXPECT_FALSE(AuraUpgradeManager::areInChain("aura-none", B));
    struct Colour { int level; std::uint32_t rgb; };
    for (const Colour& c : {Colour{1, 13535569}, Colour{2, 8947848}, Colour{3, 12820025}, Colour{4, 16777215}})
        EXPECT_EQ(AuraUpgradeManager::getColorForLevel(c.level), c.rgb);
}

TEST_F(AuraUpgradeManagerTest, TheCurrentMemberFollowsWhatThePlayerHolds) {
    AuraUpgradeManager::init(json(CHAIN), json("{}"), json("{}"));
    EXPECT_EQ(current(), "aura-ConcentrationAura=0") << "owning nothing of the chain: its first member";
    const auto items = AuraUpgradeManager::getCurrentAuras();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->value(), 0);
    AuraUpgradeManager::init(json(CHAIN), json(R"({"aura-ConcentrationAura": 4})"), json("{}"));
    EXPECT_EQ(current(), "aura-ConcentrationAura=4") << "the game's default aura needs no item: its uses count";

    // The first argument holds the uses and the second the items held. An empty object as the
    // item's value is enough for the aura to count as held.
    AuraUpgradeManager::updateCurrent(json(R"({"aura-ConcentrationAura": 7})"), json(R"({"aura-ConcentrationAura": {}})"));
    EXPECT_EQ(current(), "aura-ConcentrationAura=7");
    AuraUpgradeManager::updateCurrent(json(R"({"aura-FuryAura": 0})"), json(R"({"aura-FuryAura": {}})"));
    EXPECT_EQ(current(), "aura-FuryAura=0") << "a bought member takes its chain's place with no uses";

    // A and B are held through the uids ending in _1 and _2, and B is the further one. It has no
    // entry among the uses, so it shows 0. The 8 uses recorded for C do not make it current,
    // because its uid ending in _x is not accepted.
    AuraUpgradeManager::init(json(CHAIN), json(R"({"aura-ConcentrationAura": 3, "aura-WardAura": 8})"),
                             json(R"({"aura-ConcentrationAura_1": {"amt": 1}, "aura-FuryAura_2": {"amt": 1}, "aura-WardAura_x": {}})"));
    EXPECT_EQ(current(), "aura-FuryAura=0") << "items held under their uids count; a uid of another form does not";
}

// One push from the server: usage is the state before it, push the message, event the complete
// text of the single event expected, and shards the balance afterwards.
struct AuraPushCase {
    const char* name;
    const char* usage;
    const char* push;
    const char* event;
    int shards;
};

TEST_F(AuraUpgradeManagerTest, ProgressPushesStoreTheUsesAndRaiseOneEvent) {
    // The change is the new count minus the stored one, and both progress values divide by the 25
    // uses that the next aura needs. Going from 15 to 20 gives 5, 0.6 and 0.8; going from 24 to 25
    // gives 1, 0.96 and 1. An aura in no chain starts from 0 uses and stays at full progress.
    const AuraPushCase cases[] = {
        {"uses towards the next aura", R"({"aura-ConcentrationAura": 15})", R"({"auraid": "aura-ConcentrationAura", "aurausage": 20})",
         R"(AURA_XP_CHANGE {"change":5,"prev":0.6,"current":0.8,"levelUp":false,"auraXpData":null})", 0},
        {"a level-up pays and names the next aura", R"({"aura-ConcentrationAura": 24})",
         R"({"auraid": "aura-ConcentrationAura", "aurausage": 25, "didlevelup": true, "rewards": [{"itemid": "shards", "amount": 12}]})",
         R"(AURA_XP_CHANGE {"change":1,"prev":0.96,"current":1,"levelUp":true,"auraXpData":{"aura":"aura-FuryAura","level":2}})", 12},
        {"an aura in no chain", "{}", R"({"auraid": "aura-none", "aurausage": 3})",
         R"(AURA_XP_CHANGE {"change":3,"prev":1,"current":1,"levelUp":false,"auraXpData":null})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AuraUpgradeManager::init(json(CHAIN), json(c.usage), json(R"({"aura-ConcentrationAura": {}})"));
        // The cases share one store, so the balance goes back to zero before each push; otherwise
        // the 12 shards from the level-up would still be there in the last case.
        store->hold("shards", 0);
        events.clear();
        push("AuraProgressI", c.push);
        // Comparing the whole list fails on a second event as well as on a wrong one.
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(store->count("shards"), c.shards);
    }
    EXPECT_EQ(AuraUpgradeManager::getAuraLevel("aura-none"), 2) << "its uses are kept, it stays in no chain";
    // After clean() the same kind of push raises nothing, and A reports level 2, the answer for an
    // unknown aura, instead of its level 1 in the chain.
    AuraUpgradeManager::clean();
    events.clear();
    push("AuraProgressI", R"({"auraid": "aura-ConcentrationAura", "aurausage": 1})");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(AuraUpgradeManager::getAuraLevel(A), 2) << "after logout every aura is in no chain";
}

}  // namespace
}  // namespace vortalis::test
