/*
 * Drives spells inside a battle fixture: how bars are built from costs, charged, locked and
 * drained, how touches open tooltips and cast, and, in PvP, which charges are made on this device
 * and which are sent to the peer. Both players of a fixture get the same skills, described by one
 * JSON list, and the first player holds the turn from the start. The tests listen on the spell,
 * the battle or the shared dispatcher, act, then compare the bars with what was heard. The PvP
 * tests also start the battle before they charge anything.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/AppConstants.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/players/spells/Spell.h"
#include "tests/support/BattleFixture.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::BattleOptions;

// The costs of skill-bolt give bars with targets 6 and 7, the fraction being there to tell a cost
// from its target. In skill-chain, each row of outcomeDependency belongs to the outcome at the
// same index: the first depends on nothing, the second on outcome 0, the third on an index past
// the three outcomes.
constexpr std::string_view SKILLS = R"([
  {"typeId": "skill-bolt", "behavior_list": {"Skill": {"useType": "offensive",
    "cost": [{"type": "fire", "value": 6}, {"type": "ANY", "value": 7.5}],
    "outcome": [{"actions": [{"actionName": "Bolt"}]}]}}},
  {"typeId": "skill-chain", "behavior_list": {"Skill": {"useType": "control", "cost": [{"type": "earth", "value": 2}],
    "outcomeDependency": [[], [0], [7]],
    "outcome": [{"actions": [{"actionName": "Probe"}]}, {"actions": [{"actionName": "Needs"}]},
                {"actions": [{"actionName": "Beyond"}]}]}}},
  {"typeId": "potion-heal", "behavior_list": {"Potion": {"outcomeData": [{"actions": [{"actionName": "Drink"}]}]}}}
])";

// Both sides get the same list, so spells()[0] is the same skill for either player. A suffix such
// as ":0.5" pre-charges that skill by half. Each board row is the one above shifted by one letter,
// so no row or column holds two equal neighbours.
BattleOptions spellOptions(std::vector<std::string> skills, bool pvp = false) {
    BattleOptions options;
    options.board = "BGRYP\nGRYPB\nRYPBG\nYPBGR\nPBGRY";
    options.descriptions = std::string(SKILLS);
    options.skillsA = skills;
    options.skillsB = skills;
    options.pvp = pvp;
    return options;
}

class SpellTest : public ::testing::Test {
protected:
    // Gives the turn to player a without starting the battle. The touch test relies on this, as a
    // spell there triggers for the current player alone.
    explicit SpellTest(BattleOptions options = spellOptions({"skill-bolt:0.5", "skill-chain"})) : battle(std::move(options)) {
        battle.players().setFirstAndSecondPlayer(battle.a, battle.b);
    }
    BattleFixture battle;
};

TEST_F(SpellTest, BarsFromTheCostAndThePreCharge) {
    const auto& bolt = battle.a->spells()[0];
    ASSERT_EQ(bolt->mana().size(), 2u);
    EXPECT_EQ(bolt->mana()[0].targetValue(), 6);
    EXPECT_EQ(bolt->mana()[0].currentValue(), 3) << "half pre-charged";
    EXPECT_EQ(bolt->mana()[1].targetValue(), 7) << "7.5 cut to a whole number";
    EXPECT_FALSE(bolt->isReady());
    EXPECT_TRUE(bolt->collectsManaType("water")) << "through the ANY bar";
    EXPECT_TRUE(bolt->needsManaType("fire"));

    // Both bars take the 3 fire. The first goes from 3 to its target 6, the ANY bar from 3.75 to
    // 6.75, which is 0.25 short of 7 and keeps the spell from being ready.
    bolt->charge("fire", 3);
    EXPECT_EQ(bolt->mana()[0].currentValue(), 6);
    EXPECT_DOUBLE_EQ(bolt->mana()[1].currentValue(), 6.75) << "the ANY bar takes the fire too";
    EXPECT_FALSE(bolt->isReady());
    // No bar but the ANY one accepts void: 6.75 + 10 is cut to 7. That fills the last bar, and the
    // ready effect is shown once.
    bolt->charge("void", 10);
    EXPECT_TRUE(bolt->isReady());
    EXPECT_EQ(bolt->mana()[1].currentValue(), 7) << "capped at its target";
    EXPECT_EQ(battle.effects().readyEffects(), 1);
}

TEST_F(SpellTest, ALockedSpellChargesAndShowsTheReadyEffectAgain) {
    const auto& bolt = battle.a->spells()[0];
    // A forced charge shows no effect, so both effects counted below come from the two small
    // charges. The bars are full, but the lock makes the spell read as not ready before each
    // charge, so each one shows the effect anew.
    bolt->forceCharge();
    bolt->lockSpell();
    EXPECT_FALSE(bolt->isReady());
    bolt->charge("fire", 1);
    bolt->charge("fire", 1);
    EXPECT_EQ(battle.effects().readyEffects(), 2) << "a locked spell never counts as ready before a charge";
    // The bars stayed full under the lock, so lifting it is enough to make the spell ready.
    bolt->unlockSpell();
    EXPECT_TRUE(bolt->isReady());
}

TEST_F(SpellTest, ForceChargeAndMarkAsUsed) {
    const auto& bolt = battle.a->spells()[0];
    // A forced charge raises a bar to the given share and does not lower one that is already above
    // it: a quarter of 6 is 1.5, below the 3 held.
    bolt->forceCharge(0.25);
    EXPECT_EQ(bolt->mana()[0].currentValue(), 3) << "already above a quarter: unchanged";
    EXPECT_DOUBLE_EQ(bolt->mana()[1].currentValue(), 3.75) << "pre-charged by half of 7.5";
    // The share is taken of the whole-number target: 0.75 * 6 = 4.5 and 0.75 * 7 = 5.25, not the
    // 5.625 that the uncut cost of 7.5 would give. The pre-charge does use the uncut cost, hence
    // the 3.75 above.
    bolt->forceCharge(0.75);
    EXPECT_DOUBLE_EQ(bolt->mana()[0].currentValue(), 4.5);
    EXPECT_DOUBLE_EQ(bolt->mana()[1].currentValue(), 5.25);
    bolt->markAsUsed();
    EXPECT_DOUBLE_EQ(bolt->mana()[0].currentValue(), 4.5) << "not ready: nothing drained";
    bolt->forceCharge();
    bolt->markAsUsed();
    EXPECT_EQ(bolt->mana()[0].currentValue(), 0);
    EXPECT_EQ(battle.effects().readyEffects(), 0) << "a forced charge reports nothing";
}

TEST_F(SpellTest, DependencyTable) {
    // An outcome's entry is true if it has no dependencies or if the outcome it depends on is
    // useful. An index with no outcome behind it does not block the entry.
    const auto& chain = battle.a->spells()[1];
    EXPECT_EQ(chain->buildDependecyTable(), (std::vector<bool>{true, false, true}))
        << "the probe is not useful; index 7 is beyond the list";
    battle.actions->created.front()->useful = true;
    // With the probe useful, the row [0] is met and the second entry turns true.
    for (const auto& action : battle.actions->created) action->useful = true;
    EXPECT_EQ(chain->buildDependecyTable(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(chain->isUseful());
}

TEST_F(SpellTest, TouchUsesOnlyTheCurrentPlayersReadySpell) {
    // Listeners sit on both players' spells, so a cast by the wrong player would be counted as
    // well.
    int triggered = 0;
    for (const auto& player : {battle.a, battle.b})
        for (const auto& spell : player->spells()) spell->addEventListener(Spell::TRIGGERED, [&] { ++triggered; });
    battle.a->spells()[0]->useSpell();
    EXPECT_EQ(triggered, 0) << "not ready";
    battle.b->spells()[0]->forceCharge();
    battle.b->spells()[0]->useSpell();
    EXPECT_EQ(triggered, 0) << "not the current player's";
    battle.a->spells()[0]->forceCharge();
    battle.a->spells()[0]->useSpell();
    EXPECT_EQ(triggered, 1);
}

TEST_F(SpellTest, HoverTooltipOnTheDesktop) {
    ASSERT_FALSE(AppConstants::isMobile());
    std::vector<std::string> bus;
    for (auto name : {Spell::ADD_TOOLTIP, Spell::CLEAN_TOOLTIP})
        CustomEventDispatcher::instance().addEventListener(name, [&bus, name] { bus.emplace_back(name); });
    const auto& bolt = battle.a->spells()[0];
    bolt->enable();
    // The second hover comes before any time has passed and must not open a second tooltip. The
    // delay lies between 0.7 and 0.8 s, as the two advances show.
    bolt->handleTouch(Spell::TouchPhase::Hover);
    bolt->handleTouch(Spell::TouchPhase::Hover);
    battle.advance(0.7);
    EXPECT_TRUE(bus.empty());
    battle.advance(0.1);
    EXPECT_EQ(bus, std::vector<std::string>{"addtooltip"});
    bolt->handleTouch(Spell::TouchPhase::Left);
    EXPECT_EQ(bus, (std::vector<std::string>{"addtooltip", "cleantooltip"}));
}

TEST_F(SpellTest, TouchTableByEdition) {
    // Phones and tablets have no hover: a held touch opens the tooltip and lifting the finger
    // casts; the other editions open it on hover and cast on a click.
    struct Case {
        std::string_view platform;
        std::vector<Spell::TouchPhase> touches;
        // Tooltip events expected on the shared dispatcher, in order.
        std::vector<std::string> bus;
        int triggered;
    };
    using P = Spell::TouchPhase;
    const Case cases[] = {
        {AppConstants::PLATFORM_MOBILE, {P::Began}, {"addtooltip"}, 0},
        {AppConstants::PLATFORM_MOBILE, {P::Began, P::Ended}, {"addtooltip", "cleantooltip"}, 1},
        {AppConstants::PLATFORM_MOBILE, {P::Hover}, {}, 0},
        {AppConstants::PLATFORM_WEB, {P::Began}, {}, 0},
        {AppConstants::PLATFORM_WEB, {P::Hover, P::Ended}, {"addtooltip", "cleantooltip"}, 1},
    };
    // The platform is global, so it is put back at the end for the tests that follow. The checks
    // in the loop do not return early on failure, so the restoring line is reached.
    const std::string saved = AppConstants::platform;
    std::vector<std::string> bus;
    for (auto name : {Spell::ADD_TOOLTIP, Spell::CLEAN_TOOLTIP})
        CustomEventDispatcher::instance().addEventListener(name, [&bus, name] { bus.emplace_back(name); });
    const auto& bolt = battle.a->spells()[0];
    int triggered = 0;
    bolt->addEventListener(Spell::TRIGGERED, [&triggered] { ++triggered; });
    bolt->enable();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + ", " + std::to_string(c.touches.size()) + " touches");
        AppConstants::platform = std::string(c.platform);
        bus.clear();
        triggered = 0;
        // Full bars in every row leave the touches alone to decide whether the spell triggers.
        bolt->forceCharge();
        for (const P touch : c.touches) {
            bolt->handleTouch(touch);
            // Longer than the tooltip delay, so a tooltip that a touch has asked for is open
            // before the next touch arrives.
            battle.advance(0.8);
        }
        EXPECT_EQ(bus, c.bus);
        EXPECT_EQ(triggered, c.triggered);
        // Closes what the row left open and ends its hover. Events raised by this clean-up are
        // dropped when the next row clears the bus.
        bolt->removeTooltip(true);
        bolt->handleTouch(P::Left);
    }
    AppConstants::platform = saved;
}

class PotionTest : public SpellTest {
protected:
    // Starts with no skills, as the test builds the potion itself and hands it to the player.
    PotionTest() : SpellTest(spellOptions({})) {}
};

TEST_F(PotionTest, APotionIsReadyAtOnceAndSpentForGood) {
    auto skills = SkillSetup::createSkillsForPlayer(true, {}, battle.minigame.get(), false, "", {"potion-heal"});
    battle.a->initActiveSkills(skills);
    const auto& potion = battle.a->spells()[0];
    // With no cost there are no bars to wait for, so the potion is ready at once. Casting marks it
    // used, and a forced charge cannot undo that.
    EXPECT_TRUE(potion->mana().empty());
    EXPECT_TRUE(potion->isReady());
    battle.a->castSpell(potion);
    EXPECT_TRUE(potion->used());
    EXPECT_FALSE(potion->isReady());
    potion->forceCharge();
    EXPECT_FALSE(potion->isReady());
}

// The skill has no pre-charge suffix here, so its bars start empty and the charged amounts can be
// read off directly.
class PvpSpellTest : public SpellTest {
protected:
    PvpSpellTest() : SpellTest(spellOptions({"skill-bolt"}, true)) {}
};

TEST_F(PvpSpellTest, TheTurnsOwnDeviceChargesAtOnceAndOnlyTheOwnersTurnTravels) {
    std::vector<engine::Value> reports;
    battle.battle->addEventListener(BattleManager::SEND_SKILL_CHARGE, [&](engine::Event& e) { reports.push_back(e.data()); });
    battle.battle->start(battle.a, battle.b);
    EXPECT_FALSE(battle.b->userControlled()) << "the second player of a PvP battle is the peer's";
    const auto& remote = battle.b->spells()[0];
    const auto& local = battle.a->spells()[0];

    // Our turn: what it causes charges both players here, and the peer charges the same while
    // replaying it; only our own spell's charge is reported.
    remote->charge("fire", 2);
    EXPECT_EQ(remote->mana()[0].currentValue(), 2);
    // Fills the bar first: the charge of 1 has no room left, yet its record is sent with the full
    // amount asked for.
    local->forceCharge();
    local->charge("fire", 1);
    ASSERT_EQ(reports.size(), 1u) << "reported even when full";
    EXPECT_EQ(reports[0].get("type").toText(), "0:skill-bolt");
    EXPECT_EQ(reports[0].get("manaType").toText(), "fire");
    EXPECT_EQ(reports[0].get("manaValue").toNumber(), 1);
    EXPECT_EQ(reports[0].get("owner").toText(), "player-1-battleId");

    // The peer's turn: its spell moves only by its records; ours charges here, unreported.
    battle.battle->playerManager()->setFirstAndSecondPlayer(battle.b, battle.a);
    remote->charge("fire", 2);
    EXPECT_EQ(remote->mana()[0].currentValue(), 2) << "the peer's record brings it";
    // The third argument marks a charge that comes from the peer's record. It is applied where the
    // plain call was not: 2 + 2 = 4.
    remote->charge("fire", 2, true);
    EXPECT_EQ(remote->mana()[0].currentValue(), 4);
    // Empties our full spell, so that the next charge can show as 1.
    local->markAsUsed();
    local->charge("fire", 1);
    EXPECT_EQ(local->mana()[0].currentValue(), 1);
    EXPECT_EQ(reports.size(), 1u);
}

// The end of a turn runs on the ending device before it sends its time-up record, and on the peer
// as it applies that record. A charge it makes there cannot travel: its record would reach the
// peer ahead of the time-up, before the peer has worked it out, and be refused. Both devices
// charge it at once, for either player, whichever device's turn ends.
TEST_F(PvpSpellTest, ChargesMadeAsATurnEndsAreMadeAtOnceAndTravelInNoRecord) {
    std::vector<std::string> sent;
    battle.battle->addEventListener(BattleManager::SEND_SKILL_CHARGE, [&](engine::Event&) { sent.push_back("charge"); });
    battle.battle->addEventListener(BattleManager::SEND_MOVE_COORDINATES, [&](engine::Event& e) {
        sent.push_back(e.data().get("type").toText());
    });
    battle.battle->start(battle.a, battle.b);
    const auto& local = battle.a->spells()[0];
    const auto& remote = battle.b->spells()[0];
    int ends = 0;
    // The charges are made inside the turn change itself, one for each player, so both cases meet
    // them while the turn is ending.
    CustomEventDispatcher::instance().addEventListener(BattleManager::TURN_CHANGE, [&] {
        ++ends;
        local->charge("fire", 1);
        remote->charge("fire", 1);
    });

    struct End {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> sent;
    };
    // The order matters: ending our turn hands it to the peer, whose time-up the second case then
    // applies.
    const End cases[] = {
        {"our turn ends here", [&] { battle.battle->requestSwitchPlayer(); }, {"timeUp"}},
        {"the peer's time-up is applied", [&] { battle.battle->remoteTimeUp(); }, {}},
    };
    for (const End& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        // The bars carry over between the cases, so each case checks for a rise of 1 and not for a
        // fixed total.
        const double localBefore = local->mana()[0].currentValue();
        const double remoteBefore = remote->mana()[0].currentValue();
        const int endsBefore = ends;
        c.run();
        // An empty list of records would also fit a turn that never ended, so the end is checked
        // before the list.
        ASSERT_EQ(ends, endsBefore + 1) << "the turn did not end";
        EXPECT_EQ(sent, c.sent) << "no charge record";
        EXPECT_EQ(local->mana()[0].currentValue(), localBefore + 1);
        EXPECT_EQ(remote->mana()[0].currentValue(), remoteBefore + 1);
        EXPECT_FALSE(battle.battle->playerManager()->turnEnding());
    }
}

// A cast whose own action charges a spell (the give half of a mana transfer) must reach the peer
// as the cast first: the peer drains at the cast, so a charge record before it would be capped
// away on a full bar there and kept here.
TEST_F(PvpSpellTest, TheChargesOfACastFollowTheCastRecordAndItsDrain) {
    std::vector<std::string> sent;
    battle.battle->addEventListener(BattleManager::SEND_SKILL_USE, [&](engine::Event&) { sent.push_back("use"); });
    battle.battle->addEventListener(BattleManager::SEND_SKILL_CHARGE, [&](engine::Event& e) {
        sent.push_back("charge " + e.data().get("manaValue").toText());
    });
    std::shared_ptr<Spell> bolt;
    std::vector<double> seenByTheAction;
    battle.battle->start(battle.a, battle.b);
    bolt = battle.a->spells()[0];
    for (const auto& action : battle.actions->created)
        if (action->name == "Bolt" && action->targetMinigame())
            action->onExecute = [&](const engine::Value&) {
                // The charge is held back until the cast's record has gone out, so the bar still
                // reads 0 on the next line.
                bolt->charge("fire", 2);
                seenByTheAction.push_back(bolt->mana()[0].currentValue());
            };
    // The bar goes from 6 to 0 at the cast, then to 2 with the held charge. Clearing the list
    // afterwards leaves only what the cast sends.
    bolt->forceCharge();
    sent.clear();

    battle.a->castSpell(bolt, true);
    EXPECT_EQ(sent, (std::vector<std::string>{"use", "charge 2"}));
    EXPECT_EQ(bolt->mana()[0].currentValue(), 2) << "drained by the cast, then charged";
    EXPECT_EQ(seenByTheAction, std::vector<double>{0}) << "the cast's actions read the bars the peer reads";

    bolt->charge("fire", 1);
    EXPECT_EQ(sent.back(), "charge 1") << "after the cast, charges go at once";
    EXPECT_EQ(bolt->mana()[0].currentValue(), 3);
}

}  // namespace
}  // namespace vortalis
