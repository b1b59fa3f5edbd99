// Damage and healing over time: the real-time fire and blood ticks with their PvP relay, and
// the per-turn damage and heal.
#include <algorithm>
#include <gtest/gtest.h>

#include "controller/JugglerController.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/common/abilities/ActiveAbility.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/common/actions/DamageBloodOverTime.h"
#include "minigames/common/actions/DamageFireOverTime.h"
#include "minigames/common/actions/DamageOverTurns.h"
#include "minigames/common/actions/HealOverTurns.h"
#include "minigames/common/actions/OverTimeTicker.h"
#include "minigames/data/GameData.h"
#include "minigames/common/actions/ActionSupport.h"
#include "utils/Random.h"
#include "minigames/common/actions/SkillActionFactory.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/players/RemoteReplay.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/BattleFixture.h"

namespace vortalis {
namespace {

using test::ActionBattleFixture;
using test::json;

// An over-time ability on the opponent as the data carries it: held by the victim, driven by
// the "UPDATE_OVER_TIME" updates of the pending-cast checks.
std::string dotEntry(std::string_view actionName, std::string_view params) {
    return R"({"target": "opponent", "updateType": "UPDATE_OVER_TIME",
               "limits": {"limitType": "LIMIT_TURNS", "limitValue": 50},
               "actions": [{"actionName": ")" +
           std::string(actionName) + R"(", "actionParams": )" + std::string(params) + "}]}";
}

// The cast of the ability by the player on turn, as an active ability's update runs it.
std::shared_ptr<ActiveAbility> castDot(MinigameManager& minigame, AbilitiesController& registry, const PlayerPtr& caster,
                                       const PlayerPtr& victim, std::string_view actionName, std::string_view params) {
    auto ability = ActiveAbility::create("skill-dot", "offensive", &minigame, json(dotEntry(actionName, params)));
    ability->setOwner(caster);
    registry.addLimitedAbility(ability, victim);
    ability->update(engine::Value::object());
    return ability;
}

bool holds(AbilitiesController& registry, const PlayerPtr& player, const AbilityPtr& ability) {
    const AbilityList& list = registry.getActiveAbiliteisForPlayer(player.get());
    return std::find(list.begin(), list.end(), ability) != list.end();
}

class RealTimeDot : public ::testing::TestWithParam<const char*> {
protected:
    RealTimeDot() { SkillActionFactory::install(); }
    ActionBattleFixture battle;
};

TEST_P(RealTimeDot, TicksEveryDelayForTheStrikesThenRemovesItsAbility) {
    auto ability = castDot(battle.minigame(), battle.registry(), battle.a, battle.b, GetParam(),
                           R"({"value": 2.7, "delay": 1, "strikes": 3})");
    EXPECT_EQ(battle.b->health(), 100) << "the cast sets up, the first tick waits a delay";
    int notified = 0;
    CustomEventDispatcher::instance().addEventListener(GameplayEvent::NOTIFY_DAMAGE, [&] { ++notified; });
    const double expected[] = {98, 96, 94, 94, 94};
    for (double health : expected) {
        battle.advance(1.0);
        EXPECT_EQ(battle.b->health(), health) << "2.7 ticks as 2";
    }
    EXPECT_EQ(battle.a->health(), 100);
    EXPECT_EQ(notified, 3) << "each self tick is announced for the relay";
    EXPECT_FALSE(holds(battle.registry(), battle.b, ability)) << "removed from the victim's list that holds it";
}

TEST_P(RealTimeDot, TimeUpStopsTheTicksOfAnUnarmedAction) {
    castDot(battle.minigame(), battle.registry(), battle.a, battle.b, GetParam(), R"({"value": 5, "delay": 1})");
    battle.advance(1.0);
    EXPECT_EQ(battle.b->health(), 95);
    CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::TIME_UP);
    battle.advance(5);
    EXPECT_EQ(battle.b->health(), 95) << "without strikes the ticks end only with time-up";
}

TEST_P(RealTimeDot, ARecastAfterTheRemovalIsStillCancelledAtTimeUp) {
    auto first = castDot(battle.minigame(), battle.registry(), battle.a, battle.b, GetParam(),
                         R"({"value": 5, "delay": 1, "strikes": 1})");
    battle.advance(1.0);
    EXPECT_EQ(battle.b->health(), 95);
    EXPECT_FALSE(holds(battle.registry(), battle.b, first));
    // The same action, cast again by a new registration of its ability.
    battle.registry().addLimitedAbility(first, battle.b);
    first->update(engine::Value::object());
    CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::TIME_UP);
    battle.advance(3);
    EXPECT_EQ(battle.b->health(), 95);
}

TEST_P(RealTimeDot, ADelayInTheRunDataTimesTheNextWakeUp) {
    // Without a "delay" of its own the action keeps the last one read (1 at first).
    auto ability = castDot(battle.minigame(), battle.registry(), battle.a, battle.b, GetParam(),
                           R"({"value": 1, "strikes": 5})");
    auto action = ability->actions().front();
    // An execute between wake-ups (nothing armed) only reads its keys.
    action->execute(nullptr, json(R"({"delay": 2})"));
    battle.advance(1.0);
    EXPECT_EQ(battle.b->health(), 99) << "the wake-up already scheduled keeps its time";
    battle.advance(1.0);
    EXPECT_EQ(battle.b->health(), 99);
    battle.advance(1.0);
    EXPECT_EQ(battle.b->health(), 98);
}

// In PvP the local user is A, on the left; the peer's player B plays on the right.
void makePvp(ActionBattleFixture& battle) {
    battle.players().setMultiplayer();
    battle.b->setRightSidePlayer(true);
    battle.b->setUserControlled(false);
    battle.players().setTurnUnderWay(true);
}

TEST_P(RealTimeDot, InPvpATickArmedBeforeTheUsersTurnHasStartedWaitsForTheTurnStart) {
    makePvp(battle);
    int notified = 0;
    CustomEventDispatcher::instance().addEventListener(GameplayEvent::NOTIFY_DAMAGE, [&] { ++notified; });
    castDot(battle.minigame(), battle.registry(), battle.a, battle.b, GetParam(), R"({"value": 3, "delay": 1, "strikes": 3})");
    // The turn has passed to the user, whose turn start has not run yet (its banner shows).
    battle.players().setTurnUnderWay(false);
    battle.advance(2.5);
    EXPECT_EQ(battle.b->health(), 100) << "the peer would apply the tick only after its own turn start";
    EXPECT_EQ(notified, 0);
    battle.players().setTurnUnderWay(true);
    battle.a->checkSpellsAndCastIfNeeded();
    EXPECT_EQ(battle.b->health(), 97) << "the armed tick, once";
    EXPECT_EQ(notified, 1);
}

TEST_P(RealTimeDot, InPvpWhileThePeerIsOnTurnItTicksOnlyByForcedExecutions) {
    makePvp(battle);
    int notified = 0;
    CustomEventDispatcher::instance().addEventListener(GameplayEvent::NOTIFY_DAMAGE, [&] { ++notified; });
    auto ability = castDot(battle.minigame(), battle.registry(), battle.a, battle.b, GetParam(),
                           R"({"value": 3, "delay": 1, "strikes": 2})");
    battle.pass();
    battle.advance(3);
    EXPECT_EQ(battle.b->health(), 100) << "the wake-up arms, but the device on turn times the ticks";
    battle.b->checkSpellsAndCastIfNeeded(json(R"({"forceDamage": true})"));
    EXPECT_EQ(battle.b->health(), 97);
    battle.b->checkSpellsAndCastIfNeeded(json(R"({"forceDamage": true})"));
    EXPECT_EQ(battle.b->health(), 94);
    EXPECT_FALSE(holds(battle.registry(), battle.b, ability));
    EXPECT_EQ(notified, 0) << "forced ticks are not relayed back";
}

TEST_P(RealTimeDot, InPvpAForcedUpdateAddsNoTickToAnActionThatTimesItself) {
    makePvp(battle);
    // The local user's fire during the local turn: this device times it.
    castDot(battle.minigame(), battle.registry(), battle.a, battle.b, GetParam(), R"({"value": 3, "delay": 1})");
    battle.a->checkSpellsAndCastIfNeeded(json(R"({"forceDamage": true})"));
    EXPECT_EQ(battle.b->health(), 100) << "a record cannot add a tick on the device that times it";
    battle.advance(1.0);
    EXPECT_EQ(battle.b->health(), 97);
}

TEST_P(RealTimeDot, CleanedWithTheBattleItTicksNoMore) {
    auto ability = castDot(battle.minigame(), battle.registry(), battle.a, battle.b, GetParam(),
                           R"({"value": 3, "delay": 1})");
    const std::size_t onClockAfterCast = battle.clock().size();
    ability->clean();
    battle.advance(3);
    EXPECT_EQ(battle.b->health(), 100);
    EXPECT_LE(battle.clock().size(), onClockAfterCast);
}

INSTANTIATE_TEST_SUITE_P(FireAndBlood, RealTimeDot,
                         ::testing::Values("ACTION_DAMAGE_FIRE_OVER_TIME", "ACTION_DAMAGE_BLOOD_OVER_TIME"));

// ---- Two devices of one PvP battle ------------------------------------------------------------

// A PvP battle on one device: the local user A on the left, the peer's player B on the right;
// the battle's "sendDamageOverTime" relays are counted. A turn lasts long enough for every tick
// the tests time.
class PvpDevice {
public:
    PvpDevice() : fight(pvp()) {
        SkillActionFactory::install();
        fight.battle->addEventListener(BattleManager::SEND_DAMAGE_OVER_TIME, [this](engine::Event& event) {
            ++records;
            sent.push_back(event.data());
        });
        fight.startAndPlay();
    }
    static test::BattleOptions pvp() {
        test::BattleOptions options;
        options.pvp = true;
        options.time = 12;
        return options;
    }
    bool run(const std::function<bool()>& condition, double limit = 30) { return fight.runUntil(condition, limit); }
    AbilitiesController& registry() { return *fight.minigame->abilitiesController(); }

    // The relayed records as the peer receives them, numbered from 0. Both devices of this
    // fixture call their local user A: the sending device's A is this device's B, so the names
    // in an action id are swapped.
    void replay(const std::vector<engine::Value>& records) {
        for (std::size_t order = 0; order < records.size(); ++order) {
            engine::Value record = records[order].isObject() ? records[order].shallowCopy() : engine::Value::object();
            std::string id = record.get("overTimeId").toText();
            const std::string a = fight.a->id() + ":", b = fight.b->id() + ":";
            if (id.rfind(a, 0) == 0) id = b + id.substr(a.size());
            else if (id.rfind(b, 0) == 0) id = a + id.substr(b.size());
            record.set("overTimeId", id);
            // A tick's roll is its set-up's own, worked out from the set-up's name, which this
            // fixture renames: the replaying device works out its own.
            record.erase("dodgeRoll");
            record.set("dataType", "damageOverTime");
            record.set("order", static_cast<double>(order));
            fight.battle->addRemoteData(record);
        }
    }
    void passToB() {
        ASSERT_TRUE(run([&] { return fight.players().currentPlayer() == fight.b; }));
        ASSERT_TRUE(run([&] { return !fight.minigame->anyActionsInProgress(); }));
    }

    test::BattleFixture fight;
    int records = 0;
    std::vector<engine::Value> sent;
};

// A cast as the content's ultimates carry it: no update type and no limit, so the registry never
// holds the ability; only a second cast runs the armed action again.
std::shared_ptr<ActiveAbility> castUnheld(MinigameManager& minigame, const PlayerPtr& caster, std::string_view params) {
    auto ability = ActiveAbility::create("skill-bleed", "ultimate", &minigame,
                                         json(R"({"actions": [{"actionName": "ACTION_DAMAGE_BLOOD_OVER_TIME", "actionParams": )" +
                                              std::string(params) + "}]}"));
    ability->setOwner(caster);
    ability->update(engine::Value::object());
    return ability;
}

TEST(OverTimeRelay, TwoActionsOfOnePlayerEachTickOnlyByTheirOwnRecords) {
    constexpr const char* FIRE = R"({"value": 4, "delay": 1, "strikes": 2})";
    constexpr const char* BLOOD = R"({"value": 3, "delay": 1.5, "strikes": 3})";
    std::vector<engine::Value> records;
    double victimHealth = 0;
    {
        // The caster's device, its user on turn: it times the ticks.
        PvpDevice timing;
        castDot(*timing.fight.minigame, timing.registry(), timing.fight.a, timing.fight.b, "ACTION_DAMAGE_FIRE_OVER_TIME", FIRE);
        castDot(*timing.fight.minigame, timing.registry(), timing.fight.a, timing.fight.b, "ACTION_DAMAGE_BLOOD_OVER_TIME", BLOOD);
        ASSERT_TRUE(timing.run([&] { return timing.records == 5; }, 10));
        timing.run([] { return false; }, 2);
        victimHealth = timing.fight.b->health();
        records = timing.sent;
    }
    EXPECT_EQ(victimHealth, 100 - 2 * 4 - 3 * 3);
    ASSERT_EQ(records.size(), 5u);

    // The victim's device, the peer on turn.
    PvpDevice replaying;
    replaying.passToB();
    castDot(*replaying.fight.minigame, replaying.registry(), replaying.fight.b, replaying.fight.a, "ACTION_DAMAGE_FIRE_OVER_TIME", FIRE);
    castDot(*replaying.fight.minigame, replaying.registry(), replaying.fight.b, replaying.fight.a, "ACTION_DAMAGE_BLOOD_OVER_TIME", BLOOD);
    replaying.replay(records);
    ASSERT_TRUE(replaying.run([&] { return replaying.fight.battle->remoteReplay()->queue().empty(); }));
    EXPECT_EQ(replaying.fight.a->health(), victimHealth) << "one record is one tick of one action";
}

TEST(OverTimeRelay, ARecastOfAnAbilityTheRegistryDoesNotHoldTicksAlikeOnBothDevices) {
    constexpr const char* BLOOD = R"({"value": 4, "delay": 1, "strikes": 5})";
    std::vector<engine::Value> records;
    double victimHealth = 0;
    {
        PvpDevice timing;
        auto ability = castUnheld(*timing.fight.minigame, timing.fight.a, BLOOD);
        timing.run([] { return false; }, 1.5);
        EXPECT_EQ(timing.fight.b->health(), 100) << "armed, but nothing runs it";
        ability->update(engine::Value::object());
        victimHealth = timing.fight.b->health();
        records = timing.sent;
    }
    EXPECT_EQ(victimHealth, 96);
    ASSERT_EQ(records.size(), 1u);

    PvpDevice replaying;
    replaying.passToB();
    auto ability = castUnheld(*replaying.fight.minigame, replaying.fight.b, BLOOD);
    replaying.run([] { return false; }, 1.5);
    ability->update(engine::Value::object());
    EXPECT_EQ(replaying.fight.a->health(), 100) << "the recast does not tick while the peer is on turn";
    replaying.replay(records);
    ASSERT_TRUE(replaying.run([&] { return replaying.fight.battle->remoteReplay()->queue().empty(); }));
    EXPECT_EQ(replaying.fight.a->health(), victimHealth);
}

TEST(OverTimeRelay, TheTicksDodgeRollTravelsWithTheRecordAndLeavesTheSharedGeneratorAlone) {
    constexpr const char* FIRE = R"({"value": 4, "delay": 1, "strikes": 1})";
    PvpDevice timing;
    castDot(*timing.fight.minigame, timing.registry(), timing.fight.a, timing.fight.b, "ACTION_DAMAGE_FIRE_OVER_TIME", FIRE);
    timing.fight.b->setDodgeChance(1);
    Random* shared = ActionSupport::seededRandom(*timing.fight.minigame);
    ASSERT_NE(shared, nullptr);
    Random before = *shared;
    ASSERT_TRUE(timing.run([&] { return timing.records == 1; }, 5));
    EXPECT_EQ(timing.fight.b->health(), 100) << "dodged";
    ASSERT_TRUE(timing.sent.front().get("dodgeRoll").isNumber());
    EXPECT_EQ(before.nextNumber(), shared->nextNumber()) << "no draw of the shared generator for the tick";
    // The roll is the set-up's own, so the peer can check it: the same battle seed, the owner's
    // place in the players' shared order, set-up number and tick number give it on every device
    // (and on one device, whatever the players are called), another tick gives another.
    const std::int32_t seed = timing.fight.minigame->gameData()->seed;
    const auto order = timing.fight.players().sharedOrder();
    const auto place = std::find(order.begin(), order.end(), timing.fight.a) - order.begin();
    const std::string id = std::to_string(place) + ":0";
    EXPECT_EQ(timing.sent.front().get("dodgeRoll").toNumber(), OverTimeTicker::dodgeRollOf(seed, id, 0));
    EXPECT_NE(OverTimeTicker::dodgeRollOf(seed, id, 0), OverTimeTicker::dodgeRollOf(seed, id, 1));
    EXPECT_NE(OverTimeTicker::dodgeRollOf(seed, id, 0), OverTimeTicker::dodgeRollOf(seed + 1, id, 0));
}

TEST(OverTimeRelay, TheDeviceOnTurnTimesTheTicksAndThePeerAppliesThemFromTheRecords) {
    constexpr const char* FIRE = R"({"value": 4, "delay": 1, "strikes": 3, "type": "fire"})";
    double victimHealthOnTimingDevice = 0;
    int sent = 0;
    {
        // The caster's device: its user A casts on the peer's player B during A's turn.
        PvpDevice timing;
        castDot(*timing.fight.minigame, timing.registry(), timing.fight.a, timing.fight.b, "ACTION_DAMAGE_FIRE_OVER_TIME", FIRE);
        ASSERT_TRUE(timing.run([&] { return timing.records == 3; }, 10));
        timing.run([] { return false; }, 2);
        EXPECT_EQ(timing.fight.players().currentPlayer(), timing.fight.a) << "still the caster's turn";
        victimHealthOnTimingDevice = timing.fight.b->health();
        sent = timing.records;
    }
    EXPECT_EQ(victimHealthOnTimingDevice, 88);
    EXPECT_EQ(sent, 3);

    // The victim's device: the peer's player B cast on the local user A during B's turn, which
    // lasts here until the peer's records end it.
    PvpDevice replaying;
    replaying.passToB();
    castDot(*replaying.fight.minigame, replaying.registry(), replaying.fight.b, replaying.fight.a, "ACTION_DAMAGE_FIRE_OVER_TIME", FIRE);
    replaying.run([] { return false; }, 1.5);
    EXPECT_EQ(replaying.fight.a->health(), 100) << "no tick of its own";
    for (int order = 0; order < sent; ++order)
        replaying.fight.battle->addRemoteData(engine::Value::object(
            {{"dataType", "damageOverTime"}, {"order", order}, {"overTimeId", replaying.fight.b->id() + ":0"}}));
    ASSERT_TRUE(replaying.run([&] { return replaying.fight.battle->remoteReplay()->queue().empty(); }));
    EXPECT_EQ(replaying.fight.a->health(), victimHealthOnTimingDevice);
    EXPECT_EQ(replaying.records, 0);
    replaying.run([] { return false; }, 3);
    EXPECT_EQ(replaying.fight.a->health(), victimHealthOnTimingDevice) << "the ticks ended with the strikes";
}

TEST(OverTimeRelay, ThePeersTurnEndsTheTicksHereWhenItsTimeRunsOutAsOnThePeer) {
    // The peer's player B bleeds A shortly before B's time runs out. The peer ticks once,
    // relays it, and its time-up stops the next tick. Here the relayed tick must leave the set-up
    // unarmed, and the next wake-up, due after the time has run out, must not come: the time-up
    // record only arrives once the peer's board has settled, and A's turn would open with a tick.
    PvpDevice replaying;
    replaying.passToB();
    ASSERT_TRUE(replaying.run([&] { return replaying.fight.hud->turnTimer()->running() && replaying.fight.timer().timeLeft() < 1.5; }));
    castDot(*replaying.fight.minigame, replaying.registry(), replaying.fight.b, replaying.fight.a,
            "ACTION_DAMAGE_BLOOD_OVER_TIME", R"({"value": 4, "delay": 1, "strikes": 3})");
    replaying.run([] { return false; }, 1.1);
    EXPECT_EQ(replaying.fight.a->health(), 100) << "woken here, but the peer times the ticks";
    replaying.fight.battle->addRemoteData(
        engine::Value::object({{"dataType", "damageOverTime"}, {"order", 0}, {"overTimeId", replaying.fight.b->id() + ":0"}}));
    ASSERT_TRUE(replaying.run([&] { return replaying.fight.battle->remoteReplay()->queue().empty(); }));
    EXPECT_EQ(replaying.fight.a->health(), 96);
    replaying.run([] { return false; }, 2);
    replaying.fight.battle->addRemoteData(
        engine::Value::object({{"dataType", "moveCoordinates"}, {"type", "timeUp"}, {"order", 1}}));
    ASSERT_TRUE(replaying.run([&] { return replaying.fight.players().currentPlayer() == replaying.fight.a; }));
    replaying.run([] { return false; }, 4);
    EXPECT_EQ(replaying.fight.a->health(), 96) << "no tick of this device opens A's turn";
    EXPECT_EQ(replaying.records, 0);
}

TEST(OverTimeRelay, ThePeersTicksAreHeldToTheirDelayOnThePeersClockWhateverTheirArrival) {
    // The records reach this device together, long after the ticks: by the moments they
    // arrived here each is due, but the peer's own clock, which the records give, puts the
    // second one half a delay after the first.
    PvpDevice replaying;
    replaying.passToB();
    castDot(*replaying.fight.minigame, replaying.registry(), replaying.fight.b, replaying.fight.a,
            "ACTION_DAMAGE_FIRE_OVER_TIME", R"({"value": 4, "delay": 1, "strikes": 3, "type": "fire"})");
    replaying.run([] { return false; }, 3);
    const std::string id = replaying.fight.b->id() + ":0";
    int order = 0;
    for (const double at : {1.0, 1.5, 2.0})
        replaying.fight.battle->addRemoteData(engine::Value::object(
            {{"dataType", "damageOverTime"}, {"order", order++}, {"overTimeId", id}, {"timeIntoTurn", at}}));
    ASSERT_TRUE(replaying.run([&] { return replaying.fight.battle->remoteReplay()->queue().empty(); }));
    EXPECT_EQ(replaying.fight.a->health(), 92) << "the tick at 1.5 s is one too many";
    replaying.run([] { return false; }, 3);
    EXPECT_EQ(replaying.fight.a->health(), 92) << "and this device times none of its own";
}

// A hostile peer sends a set-up's ticks sooner than its wake-ups could have dealt them, claiming
// the moments they were due: each waits here until this device's clock has reached its delay,
// within no more than the jitter of the network, and is then dealt.
struct EarlyTickCase {
    const char* name;
    // Seconds after the set-up the records arrive, all at once.
    double arriveAfter;
    // The moments in the peer's turn the records claim.
    std::vector<double> claimed;
    // Ticks this device's clock has reached when they arrive.
    int dueOnArrival;
};
const EarlyTickCase kEarlyTickCases[] = {
    {"the first tick as the set-up arrives", 0, {1.0}, 0},
    {"the first tick half its delay early", 0.5, {1.0}, 0},
    {"the second tick on the heels of the first", 1.1, {1.0, 2.0}, 1},
};

TEST(OverTimeRelay, APeersTickSoonerThanItsDelayWaitsForThisDevicesClock) {
    for (const auto& c : kEarlyTickCases) {
        SCOPED_TRACE(c.name);
        PvpDevice replaying;
        replaying.passToB();
        // Records wait out the turn banner anyway: the set-up comes once the turn is under way.
        ASSERT_TRUE(replaying.run([&] { return replaying.fight.players().turnUnderWay(); }));
        castDot(*replaying.fight.minigame, replaying.registry(), replaying.fight.b, replaying.fight.a,
                "ACTION_DAMAGE_FIRE_OVER_TIME", R"({"value": 4, "delay": 1, "strikes": 3, "type": "fire"})");
        const auto& clock = JugglerController::instance().gameplay();
        const double setUpAt = clock->elapsedTime();
        if (c.arriveAfter > 0) replaying.run([] { return false; }, c.arriveAfter);
        int order = 0;
        for (const double at : c.claimed)
            replaying.fight.battle->addRemoteData(engine::Value::object({{"dataType", "damageOverTime"},
                                                                         {"order", order++},
                                                                         {"overTimeId", replaying.fight.b->id() + ":0"},
                                                                         {"timeIntoTurn", at}}));
        replaying.run([] { return false; }, 0.1);
        EXPECT_EQ(replaying.fight.a->health(), 100 - 4 * c.dueOnArrival) << "dealt before its delay ran here";
        ASSERT_TRUE(replaying.run([&] { return replaying.fight.battle->remoteReplay()->queue().empty(); }));
        const double dealtAfter = clock->elapsedTime() - setUpAt;
        EXPECT_EQ(replaying.fight.a->health(), 100 - 4 * static_cast<int>(c.claimed.size())) << "held, never refused";
        EXPECT_GE(dealtAfter + RemoteRecordGuard::PEER_TICK_JITTER + 0.05, static_cast<double>(c.claimed.size()));
    }
}

TEST(OverTimeRelay, ARecordReplayedWhileACellIsBeingPickedIsStillApplied) {
    // The peer dealt the tick when it sent the record; this device must deal it where the record
    // stands in the queue, also while a target cell is being chosen.
    PvpDevice replaying;
    replaying.passToB();
    castDot(*replaying.fight.minigame, replaying.registry(), replaying.fight.b, replaying.fight.a,
            "ACTION_DAMAGE_FIRE_OVER_TIME", R"({"value": 4, "delay": 1, "strikes": 3, "type": "fire"})");
    ++NodePointer::inProgress();
    replaying.fight.battle->addRemoteData(
        engine::Value::object({{"dataType", "damageOverTime"}, {"order", 0}, {"overTimeId", replaying.fight.b->id() + ":0"}}));
    ASSERT_TRUE(replaying.run([&] { return replaying.fight.battle->remoteReplay()->queue().empty(); }));
    EXPECT_EQ(replaying.fight.a->health(), 96);
    NodePointer::resetInProgress();
}

// ---- Time limits between the two devices -------------------------------------------------------

// A lasting ability that ends after `seconds` of its holder's own turn time.
std::shared_ptr<ActiveAbility> holdForSeconds(PvpDevice& device, const PlayerPtr& holder, std::string typeId, int seconds) {
    auto ability = ActiveAbility::create(std::move(typeId), "control", device.fight.minigame.get(),
                                         json(R"({"limits": {"limitType": "LIMIT_TIME", "limitValue": )" +
                                              std::to_string(seconds) + "}}"));
    ability->setOwner(holder);
    device.registry().addLimitedAbility(ability, holder);
    return ability;
}

TEST(TimeLimitRelay, TheRecordEndsOnThePeerOnlyTheAbilityWhoseTimeRanOut) {
    // On the device on turn three abilities of its user count seconds: two of one type id, the
    // second of them short, and one of another type id that started a second later.
    std::vector<engine::Value> sent;
    {
        PvpDevice timing;
        auto& bus = CustomEventDispatcher::instance();
        bus.addEventListener(AbilitiesController::SEND_TIME_LIMIT,
                             [&sent](engine::Event& event) { sent.push_back(event.data().shallowCopy()); });
        const PlayerPtr user = timing.fight.a;
        auto firstLong = holdForSeconds(timing, user, "skill-ward", 9);
        auto secondShort = holdForSeconds(timing, user, "skill-ward", 2);
        timing.run([] { return false; }, 1);
        auto late = holdForSeconds(timing, user, "skill-haste", 2);
        ASSERT_TRUE(timing.run([&] { return sent.size() == 2; }, 5));
        EXPECT_TRUE(holds(timing.registry(), user, firstLong));
        EXPECT_FALSE(holds(timing.registry(), user, secondShort));
        EXPECT_FALSE(holds(timing.registry(), user, late));
    }
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].get("abilityId").toText(), "skill-ward");
    EXPECT_EQ(sent[0].get("abilityIndex").toNumber(), 1);
    EXPECT_EQ(sent[1].get("abilityId").toText(), "skill-haste");

    // The peer's device: the same abilities on the sender's player, which is its B; its own
    // seconds do not count while the peer is on turn.
    PvpDevice replaying;
    replaying.passToB();
    const PlayerPtr peer = replaying.fight.b;
    auto firstLong = holdForSeconds(replaying, peer, "skill-ward", 9);
    auto secondShort = holdForSeconds(replaying, peer, "skill-ward", 2);
    auto late = holdForSeconds(replaying, peer, "skill-haste", 2);
    auto deliver = [&](std::size_t order) {
        engine::Value record = sent[order].shallowCopy();
        ASSERT_EQ(record.get("playerId").toText(), replaying.fight.a->id()) << "the sender's own user";
        record.set("playerId", peer->id());
        record.set("dataType", "sendTimeLimit");
        record.set("order", static_cast<double>(order));
        replaying.fight.battle->addRemoteData(record);
        ASSERT_TRUE(replaying.run([&] { return replaying.fight.battle->remoteReplay()->queue().empty(); }));
    };
    deliver(0);
    EXPECT_FALSE(holds(replaying.registry(), peer, secondShort));
    EXPECT_TRUE(holds(replaying.registry(), peer, firstLong)) << "a record ends only the ability it names";
    EXPECT_TRUE(holds(replaying.registry(), peer, late)) << "the other ability's time had not run out on the sender";
    deliver(1);
    EXPECT_FALSE(holds(replaying.registry(), peer, late));
    EXPECT_TRUE(holds(replaying.registry(), peer, firstLong));
}

// ---- Per-turn damage and heal ----------------------------------------------------------------

TEST(DamageOverTurns, DealsAtEachTurnChangeThatHandsTheTurnToItsTargetUpToTheLimit) {
    ActionBattleFixture battle;
    auto dot = std::make_shared<DamageOverTurns>(json(R"({"value": 2.5, "limit": 2})"), battle.minigamePtr());
    dot->execute(nullptr, {});
    const double expected[] = {97.5, 97.5, 95, 95, 95, 95};
    for (double health : expected) {
        // The turn change comes before the switch: the current player is the one whose turn ends.
        CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE);
        battle.pass();
        EXPECT_EQ(battle.b->health(), health);
    }
    EXPECT_EQ(battle.a->health(), 100);
}

TEST(DamageOverTurns, ReachingTheLimitRemovesItsAbilityFromTheTarget) {
    ActionBattleFixture battle;
    SkillActionFactory::install();
    auto ability = ActiveAbility::create("skill-dot", "offensive", battle.minigamePtr(),
                                         json(R"({"target": "opponent", "limits": {"limitType": "LIMIT_TURNS", "limitValue": 9},
                                                  "actions": [{"actionName": "ACTION_DAMAGE_OVER_TURNS",
                                                               "actionParams": {"value": 4}}]})"));
    ability->setOwner(battle.a);
    battle.registry().addLimitedAbility(ability, battle.b);
    ability->update(engine::Value::object());
    CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE);
    EXPECT_EQ(battle.b->health(), 96) << "the default limit of 1";
    EXPECT_FALSE(holds(battle.registry(), battle.b, ability));
    battle.pass();
    battle.pass();
    CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE);
    EXPECT_EQ(battle.b->health(), 96) << "the removal stopped the listening";
}

TEST(DamageOverTurns, TheAbsorbedModeReDealsTheStoredHitsNewestFirstAtEveryTurnChange) {
    ActionBattleFixture battle;
    battle.a->absorbedDamageValues() = {{3, std::vector<std::string>{"fire"}}, {5, std::nullopt}, {7, std::nullopt}};
    auto dot = std::make_shared<DamageOverTurns>(json(R"({"dealAbsorbedDamage": true})"), battle.minigamePtr());
    dot->execute(nullptr, engine::Value::object({{"actionParent", engine::Value::native(battle.a)}}));
    EXPECT_EQ(dot->limit(), 3);
    const double expected[] = {93, 88, 85, 85};
    for (double health : expected) {
        CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE);
        battle.pass();
        EXPECT_EQ(battle.b->health(), health) << "every turn change counts, whoever's turn ends";
    }
    EXPECT_TRUE(battle.a->absorbedDamageValues().empty());
}

TEST(DamageOverTurns, TheAbsorbedModeWithNothingStoredDealsNothing) {
    ActionBattleFixture battle;
    auto dot = std::make_shared<DamageOverTurns>(json(R"({"dealAbsorbedDamage": true})"), battle.minigamePtr());
    dot->execute(nullptr, engine::Value::object({{"actionParent", engine::Value::native(battle.a)}}));
    for (int i = 0; i < 3; ++i) CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE);
    EXPECT_EQ(battle.b->health(), 100);
    EXPECT_EQ(dot->limit(), 0);
}

struct HealTurnsCase {
    const char* name;
    const char* params;
    std::vector<double> health;  // after each end of the target's own turn
};
const HealTurnsCase kHealTurnsCases[] = {
    {"three turns", R"({"value": 2, "limit": 3})", {52, 54, 56, 56, 56}},
    {"every second turn while it lasts", R"({"value": 2, "everyNturns": 2})", {50, 52, 52, 54, 54}},
    {"every turn by default", R"({"value": 2})", {52, 54, 56, 58, 60}},
    {"a period of 0 never heals", R"({"value": 2, "everyNturns": 0})", {50, 50, 50, 50, 50}},
    {"a limit of 0 never heals", R"({"value": 2, "limit": 0})", {50, 50, 50, 50, 50}},
};

TEST(HealOverTurns, HealsAtTheEndOfTheTargetsOwnTurns) {
    for (const auto& c : kHealTurnsCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        battle.a->forceHealth(50);
        auto heal = std::make_shared<HealOverTurns>(json(c.params), battle.minigamePtr());
        heal->execute(nullptr, {});
        for (double health : c.health) {
            CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE);  // A's turn ends
            battle.pass();
            CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE);  // B's turn ends
            battle.pass();
            EXPECT_EQ(battle.a->health(), health);
        }
        EXPECT_EQ(battle.b->health(), 100);
        heal->clean();
    }
}

TEST(HealOverTurns, APassiveRegisteredBeforeThePlayersAreNamedHealsThePlayerItIsFor) {
    ActionBattleFixture battle(true);
    battle.a->forceHealth(50);
    auto heal = std::make_shared<HealOverTurns>(json(R"({"value": 3, "limit": 1, "target": "opponent"})"),
                                                battle.minigamePtr());
    // One player: there is no current enemy, so the run data's player is the target.
    heal->execute(nullptr, engine::Value::object({{"target", engine::Value::native(battle.a)}}));
    CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE);
    EXPECT_EQ(battle.a->health(), 53);
}

}  // namespace
}  // namespace vortalis
