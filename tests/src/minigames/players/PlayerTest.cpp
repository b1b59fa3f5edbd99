/*
 * Exercises a player inside a battle fixture: damage, healing, shield, dodging, mana stealing,
 * status properties, icons and the casting of spells. Most tests work on a battle that has been
 * set up but not started, with A on turn and B as the opponent. Results are read from the players
 * and also from traces that the fixture collects: log lines, recorded action calls, info texts and
 * CAST_SPELL events. The casting tests lock and unlock the gameplay to steer whether a spell is
 * cast, dropped or queued.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/particles/ParticleSystem.h"
#include "config/particle/PexConfigs.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/ActiveAbility.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/players/PlayerAttachment.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/DescriptionTesting.h"
#include "utils/Stats.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::BattleOptions;

// Each outcome becomes one ability of its spell. The four differ in what a cast does with them:
// the bolt simply fires, the guard has a limit and so locks its spell, the late one only queues
// its two abilities by trigger, and the pair fires two in a row.
constexpr std::string_view SKILLS = R"([
  {"typeId": "skill-bolt", "behavior_list": {"Skill": {"useType": "offensive", "cost": [{"type": "fire", "value": 4}],
    "outcome": [{"actions": [{"actionName": "Bolt"}]}]}}},
  {"typeId": "skill-guard", "behavior_list": {"Skill": {"useType": "defensive", "cost": [{"type": "water", "value": 4}],
    "outcome": [{"actions": [{"actionName": "Guard"}], "limits": {"limitType": "LIMIT_TURNS", "limitValue": 5}}]}}},
  {"typeId": "skill-late", "behavior_list": {"Skill": {"useType": "control", "cost": [{"type": "earth", "value": 2}],
    "outcome": [{"trigger": "TRIGGER_END_OF_TURN", "actions": [{"actionName": "Late"}]},
                {"trigger": "TRIGGER_DELAYED", "triggerParams": {"triggerLimitType": "LIMIT_TURNS", "triggerLimitValue": 2},
                 "actions": [{"actionName": "Delayed"}]}]}}},
  {"typeId": "skill-pair", "behavior_list": {"Skill": {"useType": "ultimate", "cost": [{"type": "void", "value": 2}],
    "outcome": [{"actions": [{"actionName": "First"}]}, {"actions": [{"actionName": "Second"}]}]}}}
])";

BattleOptions playerOptions() {
    BattleOptions options;
    options.board = "BGRYP\nGRYPB\nRYPBG\nYPBGR\nPBGRY";
    options.descriptions = std::string(SKILLS);
    // The position in this list is the spell's index and the start of its slot id: 0 bolt, 1
    // guard, 2 late, 3 pair, 4 the second guard.
    options.skillsA = {"skill-bolt:1", "skill-guard:1", "skill-late:1", "skill-pair:1", "skill-guard:1"};
    return options;
}

// The players of a battle that has not started: A on turn, nothing running.
class PlayerTest : public ::testing::Test {
protected:
    // Does by hand the part of a start that the tests need: a player on turn, and the stats that a
    // cast counts into.
    PlayerTest() {
        battle.players().setFirstAndSecondPlayer(battle.a, battle.b);
        battle.minigame->initStats();
    }
    int castEvents() const { return static_cast<int>(casts.size()); }

    BattleFixture battle{playerOptions()};
    std::vector<std::string> casts;
    // Must stay below the two members above: its initializer uses the battle, and its callback
    // fills the list of casts. The text of the event data is the slot id, such as "0:skill-bolt".
    engine::ListenerId castListener = battle.minigame->addEventListener(
        GameplayEvent::CAST_SPELL, [this](engine::Event& e) { casts.push_back(e.data().toText()); });
};

struct HitCase {
    const char* name;
    bool absorb;
    double shield;
    double health;
    // The damage once modifiers have been applied; this is what the shield and health have to
    // bear.
    double hit;
    // The damage before modifiers, needed to tell a reduced hit from a weak one: 10 out of 15
    // counts as blocked, 15 out of 15 does not.
    double beforeModifiers;
    double health_after;
    double shield_after;
    // The returned value, which is the part that reached health: a hit of 30 on a shield of 10
    // gives 20.
    double taken;
    bool blocked;
};
const HitCase kHitCases[] = {
    {"the shield takes its part first", false, 10, 50, 30, 30, 30, 0, 20, true},
    {"an absorbed hit is stored whole", true, 10, 50, 30, 30, 50, 10, 0, true},
    {"a dodged hit", false, 0, 50, 0, 40, 50, 0, 0, true},
    {"a reducing modifier counts as blocked", false, 0, 50, 10, 15, 40, 0, 10, true},
    {"a plain hit", false, 0, 50, 15, 15, 35, 0, 15, false},
    {"health goes below zero", false, 0, 10, 25, 25, -15, 0, 25, false},
};

TEST_F(PlayerTest, TakingDamage) {
    for (const auto& c : kHitCases) {
        SCOPED_TRACE(c.name);
        const auto& b = battle.b;
        b->forceHealth(c.health);
        b->forceShield(c.shield);
        b->setAbsorbDamage(c.absorb);
        // One player serves all the cases, so stored hits and old log lines must go first, or a
        // BLOCKED entry of an earlier case would be found again.
        b->absorbedDamageValues().clear();
        battle.log.clear();
        EXPECT_EQ(b->receiveDamage(c.hit, c.beforeModifiers, std::vector<std::string>{"fire", "offensive"}), c.taken);
        EXPECT_EQ(b->health(), c.health_after);
        EXPECT_EQ(b->shieldValue(), c.shield_after);
        // The blocked sound is observed through the log line about its absence.
        EXPECT_EQ(battle.log.anywhereContains("No sound for: BLOCKED"), c.blocked);
        EXPECT_EQ(b->absorbedDamageValues().size(), c.absorb ? 1u : 0u);
        if (c.absorb) {
            EXPECT_EQ(b->absorbedDamageValues()[0].value, c.hit);
        }
    }
    battle.b->forceHealth(50);
    battle.b->forceShield(10);
    battle.b->setAbsorbDamage(false);
    battle.log.clear();
    // The first case again, this time for the log text: the shield takes 10, the other 20 bring
    // health from 50 to 30.
    battle.b->receiveDamage(30, 30);
    EXPECT_TRUE(battle.log.anywhereContains("damage by: 20.00 current: 30.00/100.00 [shield absorb: 10]"));
}

TEST_F(PlayerTest, DamageLimitsCountWhatReachesHealth) {
    // B holds two lasting effects that end after 20 and 21 points of damage taken on A's turn.
    auto effect = [&](int points) {
        // The two effects differ only in their limit, one on each side of the boundary, so a count
        // of 30 or of 19 would fail the checks.
        return ActiveAbility::create("skill-x", "defensive", battle.minigame.get(),
                                     test::json(R"({"limits": {"limitType": "LIMIT_DAMAGE", "target": "player", "limitValue": )" +
                                                std::to_string(points) + "}}"));
    };
    auto twenty = effect(20);
    auto twentyOne = effect(21);
    AbilitiesController& registry = *battle.minigame->abilitiesController();
    registry.addLimitedAbility(twenty, battle.b);
    registry.addLimitedAbility(twentyOne, battle.b);
    battle.b->forceShield(10);
    battle.b->receiveDamage(30, 30);
    const AbilityList& held = registry.getActiveAbiliteisForPlayer(battle.b.get());
    // Reaching the limit exactly is enough to end an effect: 20 counted points finish the first,
    // while the second still lacks one.
    EXPECT_EQ(std::count(held.begin(), held.end(), twenty), 0) << "20 of the 30 reached health";
    EXPECT_EQ(std::count(held.begin(), held.end(), twentyOne), 1);
}

TEST_F(PlayerTest, ZeroHealthDuringABusyBoardIsOnlyNoted) {
    // Starting leaves the board busy, which is the point here: the defeat is remembered but no end
    // of the game is announced yet.
    battle.start();
    battle.b->receiveDamage(100, 100);
    EXPECT_EQ(battle.b->health(), 0);
    EXPECT_EQ(battle.battle->defeatedPlayer(), battle.b) << "HP_CHECK without data counts as in progress";
    EXPECT_TRUE(battle.endGames.empty());
}

TEST_F(PlayerTest, Healing) {
    battle.a->forceHealth(90);
    // Health stops at 100, a gain of 10, yet the full 30 is returned. Callers cannot take the
    // result for the health gained.
    EXPECT_EQ(battle.a->heal(30, std::string("defensive")), 30) << "the cut-off heal still answers its value";
    EXPECT_EQ(battle.a->health(), 100);
    battle.a->forceHealth(0);
    EXPECT_EQ(battle.a->heal(30, std::nullopt), 0);
    EXPECT_EQ(battle.a->health(), 0) << "a defeated player is not healed";
}

TEST_F(PlayerTest, Shield) {
    EXPECT_EQ(battle.a->increaseShield(12.5), 12.5);
    // The shield keeps its fraction inside; this getter gives the whole part, and the other one
    // the exact value.
    EXPECT_EQ(battle.a->shield(), 12);
    // Returns what was really taken away, so asking for 20 gives 12.5 and the shield never drops
    // below zero.
    EXPECT_EQ(battle.a->decreaseShield(20), 12.5) << "cut to the shield";
    EXPECT_EQ(battle.a->shieldValue(), 0);
}

// The base chance is 0.1 and a forced record carries 0.7, so the expected number tells which of
// the two was used.
struct DodgeCase {
    const char* name;
    std::optional<std::string> forcedType;
    // Several types are joined by a colon, and the forced type has to be one of them unless it is
    // ANY.
    std::optional<std::string> useType;
    double expected;
};
const DodgeCase kDodgeCases[] = {
    {"no forced record: the base chance", std::nullopt, std::string("fire:offensive"), 0.1},
    {"ANY applies to every use type", std::string("ANY"), std::string("offensive"), 0.7},
    {"a contained type applies", std::string("fire"), std::string("offensive:fire"), 0.7},
    {"another type does not", std::string("fire"), std::string("offensive:void"), 0.1},
    {"no use type: the forced record applies", std::string("fire"), std::nullopt, 0.7},
};

TEST_F(PlayerTest, DodgeChanceFactor) {
    for (const auto& c : kDodgeCases) {
        SCOPED_TRACE(c.name);
        battle.b->setDodgeChance(0.1);
        if (c.forcedType)
            battle.b->setForcedDodgeChance(Player::ForcedDodgeChance{0.7, *c.forcedType});
        else
            battle.b->setForcedDodgeChance(std::nullopt);
        EXPECT_DOUBLE_EQ(battle.b->dodgeChanceFactor(c.useType), c.expected);
    }
}

TEST_F(PlayerTest, StealingManaByCountAndExceptions) {
    // A chance of 0 with a count of 2 selects stealing by count. The checks run no, yes, no,
    // cancelled, no, yes: the fourth was due, but its void gem stops it, and the sixth is the next
    // one due.
    battle.b->setSteelManaProbability(0, 2, {"block-void"});
    std::vector<bool> answers;
    for (const auto& types : std::vector<std::vector<std::string>>{
             {"block-fire"}, {"block-fire"}, {"block-fire"}, {"block-void", "block-fire"}, {"block-fire"}, {"block-fire"}})
        answers.push_back(battle.b->checkForSteelMana(types));
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, false, false, true}))
        << "every second check steals, an exception type cancels its steal and still counts";
}

TEST_F(PlayerTest, StealingManaByChanceDrawsOnceFromTheBoardsGenerator) {
    Random& board = *battle.settings().randomGenerator();
    // A copy, not a reference: it starts from the same state and is then drawn from separately, so
    // it predicts each draw of the board's generator.
    Random expected = board;
    battle.b->setSteelManaProbability(0.25, 0, {});
    std::vector<bool> answers;
    std::vector<bool> drawn;
    for (int i = 0; i < 20; ++i) {
        answers.push_back(battle.b->checkForSteelMana({"block-fire"}));
        // Mirrors the expected rule: a chance of 0.25 becomes 25, compared with one draw between 0
        // and 100, with 25 itself still a steal.
        drawn.push_back(expected.nextMinMax(0, 100) <= 25);
    }
    EXPECT_EQ(answers, drawn);
    // Both generators agree on the next number only if the player drew exactly 20 times. An extra
    // draw would shift the board's random sequence.
    EXPECT_EQ(board.nextInt(), expected.nextInt()) << "one draw per check, no more";
}

TEST_F(PlayerTest, StatusPropertiesAndTheirAttachments) {
    Player& a = *battle.a;
    EXPECT_EQ(a.getProperty("curse-value"), 0);
    EXPECT_FALSE(a.hasProperty("curse-value"));
    a.setProperty("curse-value", 2);
    a.setProperty("curse-value", 3);
    EXPECT_TRUE(a.hasAttachment("curse-value")) << "one effect for both";
    // This property has a minimum of 0, so -1 is stored as 0 and its effect goes. The trap value
    // below has no such floor and keeps -1.
    a.setProperty("curse-value", -1);
    EXPECT_EQ(a.getProperty("curse-value"), 0) << "raised to its minimum";
    EXPECT_FALSE(a.hasAttachment("curse-value")) << "removed at once";
    EXPECT_TRUE(a.hasProperty("curse-value")) << "a property once set stays known";
    a.setProperty("trap-value", -1);
    EXPECT_EQ(a.getProperty("trap-value"), -1);
    a.setProperty("royal-guard-value", 1);
    EXPECT_TRUE(a.hasAttachment("royal-guard-value"));
    // An unknown name is still stored and given an attachment; the only sign is a notice in the
    // log.
    a.setProperty("unknown-value", 1);
    EXPECT_TRUE(a.hasAttachment("unknown-value"));
    EXPECT_TRUE(battle.log.anywhereContains("Notice: Atachment type 'unknown-value' does not exist."));
    EXPECT_EQ(a.getPropertyNames(),
              (std::vector<std::string>{"curse-value", "trap-value", "royal-guard-value", "unknown-value"}));
    // One update for each of the six calls that set a property, including the one that was raised
    // to the minimum.
    EXPECT_EQ(battle.hud->propertyIconUpdates(), 6);
}

TEST_F(PlayerTest, AttachmentEffectsByProperty) {
    auto royal = PlayerAttachment::create("royal-guard-value", battle.a);
    ASSERT_TRUE(royal->emitter());
    EXPECT_EQ(royal->mode(), PlayerAttachment::Mode::Stationary);
    EXPECT_EQ(royal->emitter()->settings().startColor, (engine::ParticleColor{0, 0.2, 1, 0.75}));
    EXPECT_EQ(PlayerAttachment::create("blade-poison-value", battle.a)->mode(), PlayerAttachment::Mode::Attached);
    // A name without an effect still yields an attachment object, only without an emitter, so test
    // the emitter before using it.
    EXPECT_FALSE(PlayerAttachment::create("other", battle.a)->emitter());
    // Stopping ends the emission only. The emitter remains until its living particles are gone,
    // which is why time has to advance before the last check.
    royal->stop();
    EXPECT_FALSE(royal->emitter()->isEmitting());
    battle.advance(10);
    EXPECT_FALSE(royal->emitter()) << "cleaned once its last particle died";
}

TEST_F(PlayerTest, DuplicateSpellsLockAndUnlockTogether) {
    const auto& spells = battle.a->spells();
    ASSERT_EQ(spells.size(), 5u);
    EXPECT_EQ(spells[1]->slotId(), "1:skill-guard");
    EXPECT_EQ(spells[4]->slotId(), "4:skill-guard");
    // Casting slot 1 locks slot 4 too, because both hold the same skill; the bolt in slot 0 is
    // untouched.
    battle.a->castSpell(spells[1]);
    EXPECT_TRUE(spells[1]->isLocked()) << "its ability has limits";
    EXPECT_TRUE(spells[4]->isLocked());
    EXPECT_FALSE(spells[0]->isLocked());
    const AbilityPtr guard = spells[1]->abilities()[0];
    // The second argument lists the abilities still active. The spells open up only when the
    // ability that ended is no longer among them.
    battle.a->checkSpellToUnlock(guard, {guard});
    EXPECT_TRUE(spells[1]->isLocked()) << "still active";
    battle.a->checkSpellToUnlock(guard, {});
    EXPECT_FALSE(spells[1]->isLocked());
    EXPECT_FALSE(spells[4]->isLocked());
}

TEST_F(PlayerTest, HighestManaType) {
    auto bare = std::make_shared<Player>("c", "hero", 100);
    EXPECT_EQ(bare->getHighestManaType(), std::nullopt) << "no bars";
    // Empties every bar, so that the charges below are the only mana: 3 fire against 1 earth.
    for (const auto& spell : battle.a->spells()) spell->markAsUsed();
    EXPECT_EQ(battle.a->getHighestManaType(), std::nullopt) << "no mana anywhere";
    battle.a->spells()[2]->charge("earth", 1);
    battle.a->spells()[0]->charge("fire", 3);
    EXPECT_EQ(battle.a->getHighestManaType(), "fire");
}

TEST_F(PlayerTest, IconsAndSharedParticles) {
    int closed = 0;
    CustomEventDispatcher::instance().addEventListener(Player::CHECK_TOOLTIP, [&] { ++closed; });
    battle.a->showAbilityIcon("player-1skill-x", "icon", "Title", "Message");
    // A second icon under the same id is only logged. One hide is then enough to remove it, and
    // the repeated hide sends no further tooltip event.
    battle.a->showAbilityIcon("player-1skill-x", "icon", "Title", "Message");
    EXPECT_TRUE(battle.a->hasAbilityIcon("player-1skill-x"));
    EXPECT_TRUE(battle.log.anywhereContains("There shoudld be and icon for ability: player-1skill-x"));
    battle.a->hideAbilityIcon("player-1skill-x");
    battle.a->hideAbilityIcon("player-1skill-x");
    EXPECT_FALSE(battle.a->hasAbilityIcon("player-1skill-x"));
    EXPECT_EQ(closed, 1);

    battle.a->setCommonParticles("damage", engine::ParticleSystem::create(PexConfigs::HIT, nullptr));
    EXPECT_TRUE(battle.a->getCommonParticles("damage"));
    EXPECT_THROW(battle.a->setCommonParticles("damage", nullptr), std::logic_error);
    EXPECT_EQ(battle.a->toString(), "[player-1 uCtrl: true active: false]");
}

// ---- Casting --------------------------------------------------------------------------------

TEST_F(PlayerTest, ACastOnABusyOrLockedBoardIsDroppedUnlessForced) {
    const auto bolt = battle.a->spells()[0];
    battle.minigame->lockGameplay();
    battle.a->castSpell(bolt);
    EXPECT_TRUE(casts.empty());
    EXPECT_TRUE(bolt->isReady()) << "no mana spent";
    // The gameplay is still locked here; the flag overrides that, and the cast then takes its
    // normal course: mana, event, action, text and stats.
    battle.a->castSpell(bolt, true);
    EXPECT_EQ(casts, std::vector<std::string>{"0:skill-bolt"});
    EXPECT_FALSE(bolt->isReady());
    EXPECT_EQ(test::callNames(battle.actions.calls()), std::vector<std::string>{"Bolt.execute"});
    EXPECT_EQ(battle.actions.calls()[0].data.get("actionParent").native<Player>(), battle.a);
    EXPECT_EQ(battle.infoTexts.size(), 1u) << "the spell's name";
    EXPECT_EQ(battle.minigame->stats()->getStatValue("spellAny", "player-1"), 1);
}

TEST_F(PlayerTest, ABlockedCastCostsNothingAndFiresNothing) {
    auto block = ActiveAbility::create("skill-wall", "control", battle.minigame.get(),
                                       test::json(R"({"block": {"type": ["offensive"]}})"));
    battle.minigame->abilitiesController()->addPassiveAbility(block, battle.b);
    // Drops any calls recorded while the passive ability was added, leaving only those that the
    // cast causes.
    battle.actions.clearCalls();
    const auto bolt = battle.a->spells()[0];
    battle.minigame->lockGameplay();
    // The locked gameplay makes this a queue request with a time stamp. The blocked cast below
    // must still reset the stamp to 0, or the spell would stay queued.
    bolt->triggerSpell();
    EXPECT_NE(bolt->castingQueueTS(), 0u);
    battle.minigame->unlockGameplay();
    battle.a->castSpell(bolt);
    EXPECT_EQ(casts, std::vector<std::string>{"0:skill-bolt"}) << "still reported";
    EXPECT_TRUE(bolt->isReady());
    EXPECT_TRUE(battle.actions.calls().empty());
    EXPECT_EQ(battle.effects().immunityEffects(), 1);
    EXPECT_EQ(bolt->castingQueueTS(), 0u);
}

TEST_F(PlayerTest, ACastIntoAnImmuneOpponentSpendsTheMana) {
    auto immune = ActiveAbility::create("skill-ward", "defensive", battle.minigame.get(),
                                        test::json(R"({"immune": {"type": ["defensive"]}})"));
    battle.minigame->abilitiesController()->addPassiveAbility(immune, battle.b);
    battle.actions.clearCalls();
    const auto guard = battle.a->spells()[1];
    battle.a->castSpell(guard);
    // Here immunity differs from a block: the mana is gone. The spell is not locked either,
    // although its ability has a limit, since the ability never took effect.
    EXPECT_FALSE(guard->isReady());
    EXPECT_FALSE(guard->isLocked());
    EXPECT_TRUE(battle.actions.calls().empty());
    battle.advance(1);
    ASSERT_EQ(battle.infoTexts.size(), 2u) << "the second text starts 500 ms after the first";
    EXPECT_NE(battle.infoTexts[1].find("GAME-SPELL-IMMUNE"), std::string::npos) << "the localised key";
}

TEST_F(PlayerTest, EndOfTurnAndDelayedAbilitiesAreQueuedNotFired) {
    const auto late = battle.a->spells()[2];
    battle.a->castSpell(late);
    EXPECT_TRUE(battle.actions.calls().empty());
    AbilitiesController& registry = *battle.minigame->abilitiesController();
    ASSERT_EQ(registry.toActivateOnEndOfTurn().size(), 1u);
    // The first outcome waits for the end of the turn and the second for its delay in turns, so
    // each is found in its own queue.
    EXPECT_EQ(registry.toActivateOnEndOfTurn()[0], late->abilities()[0]);
    const auto* delayed = registry.getDataForPlayer(battle.a.get())->getDelayedAbilites("LIMIT_TURNS");
    ASSERT_TRUE(delayed);
    EXPECT_EQ(delayed->size(), 1u);
}

TEST_F(PlayerTest, AnActionThatCleansItsSpellDoesNotStopTheCast) {
    const auto pair = battle.a->spells()[3];
    battle.actions->created.clear();
    for (const auto& ability : pair->abilities())
        for (const auto& action : ability->actions()) {
            // The cast is unchecked and holds only while the battle's actions are recorded test
            // actions.
            auto recorded = std::static_pointer_cast<test::RecordedSkillAction>(action);
            // Cleans the spell from within its own first action, while the cast is still walking
            // over the abilities.
            if (recorded->name == "First") recorded->onExecute = [pair](const engine::Value&) { pair->clean(); };
        }
    battle.a->castSpell(pair);
    // The walk goes on over its own copy; the second ability, cleaned with the spell, has no
    // action left to run.
    EXPECT_EQ(test::callNames(battle.actions.calls()),
              (std::vector<std::string>{"First.execute", "First.clean", "Second.clean"}));
    EXPECT_EQ(casts, std::vector<std::string>{"3:skill-pair"});
}

TEST_F(PlayerTest, QueuedSpellsAreCastInTheOrderTheyWereQueued) {
    const auto& spells = battle.a->spells();
    battle.minigame->lockGameplay();
    spells[3]->triggerSpell();
    spells[0]->triggerSpell();
    // Asking again renews the place in the queue instead of adding an entry: pair, bolt, pair
    // leaves the bolt first and casts the pair once.
    spells[3]->triggerSpell();
    EXPECT_TRUE(spells[0]->castingQueued());
    battle.minigame->unlockGameplay();
    int hpChecks = 0;
    battle.a->addEventListener(Player::HP_CHECK, [&](engine::Event& e) {
        // Skips checks marked as in progress. Two spells are cast, yet a single final check is
        // expected.
        if (!e.data().get("inProgress").toBoolean()) ++hpChecks;
    });
    battle.a->checkSpellsAndCastIfNeeded();
    EXPECT_EQ(casts, (std::vector<std::string>{"0:skill-bolt", "3:skill-pair"}))
        << "asking again moved the pair behind the bolt";
    EXPECT_EQ(hpChecks, 1);
}

}  // namespace
}  // namespace vortalis
