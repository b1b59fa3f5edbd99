#pragma once

// A battle for the skill-action tests: the headless board instance of AbilityBattleFixture with
// its two players A (current, first in the list) and B, the board drawn from a picture, the
// gameplay clock to step, and what the actions' tests look at: the end-of-turn lock, its
// releases, the board's seeded generator and the headless effects. Header-only; only test
// binaries that link the actions module include it.

#include <cstdint>
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Value.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/headless/HeadlessEffectsController.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "tests/support/AbilityBattleFixture.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/CharacterAnimationDouble.h"
#include "utils/Random.h"
#include "utils/Stats.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis::test {

class ActionBattleFixture {
public:
    static constexpr std::string_view DEFAULT_BOARD = AbilityBattleFixture::DEFAULT_BOARD;

    // With layeredEffects the effects have a top layer, as in a drawn battle, so the emitters
    // the actions make there have room for particles.
    explicit ActionBattleFixture(bool onePlayer = false, std::string_view board = DEFAULT_BOARD,
                                 bool layeredEffects = false)
        : battle(onePlayer, board, nullptr, layeredEffects), a(battle.a), b(battle.b) {
        SoundManager::resetInstance();
        SoundManager::instance().setAssetSource(sounds);
        minigame().initStats();
        minigame().startGameplay();
        registry().addEventListener(GameplayEvent::END_OFF_TURN_LOCK_OFF, this, &ActionBattleFixture::onLockOff);
    }
    ~ActionBattleFixture() {
        registry().removeEventListenersOf(this);
        SoundManager::resetInstance();
    }
    ActionBattleFixture(const ActionBattleFixture&) = delete;
    ActionBattleFixture& operator=(const ActionBattleFixture&) = delete;

    MinigameManager& minigame() const { return *battle.minigame; }
    MinigameManager* minigamePtr() const { return battle.minigame.get(); }
    AbilitiesController& registry() const { return battle.registry(); }
    PlayerManager& players() { return battle.players; }

    // The gameplay clock, advanced in frames of 1/60 s.
    void advance(double seconds) const { battle.clocks.advance(seconds); }
    engine::Juggler& clock() const { return battle.clocks.clock(); }

    // The end-of-turn lock: holds now, and releases that left none ("END_OFF_TURN_LOCK_OFF").
    std::int32_t locks() const { return registry().endOfTurnLocksCount(); }
    int lockOffs() const { return _lockOffs; }

    // An active ability of the outcome entry, held by the player (its modifiers take part in
    // the player's modifier passes; its actions are the recording factory's).
    AbilityPtr holdAbility(const PlayerPtr& player, std::string_view entry, std::string typeId = "skill-x",
                           std::string useType = "offensive") {
        auto made = battle.ability(entry, player, std::move(typeId), std::move(useType));
        registry().getDataForPlayer(player.get())->activeAbilities().push_back(made);
        return made;
    }

    // A battle statistic of the player.
    double stat(std::string_view name, const PlayerPtr& player) const {
        return minigame().stats()->getStatValue(name, player->id());
    }

    // The other player becomes current.
    void pass() { battle.pass(); }

    // The board's shared seeded generator, and how many draws (nextInt steps; nextNumber,
    // random, nextMax and a narrow nextMinMax take one each) it has made since a copy of it.
    Random& seeded() const { return *minigame().engine()->engineSettings()->randomGenerator(); }
    Random snapshot() const { return seeded(); }
    int drawsSince(const Random& before, int limit = 64) const {
        for (int steps = 0; steps <= limit; ++steps) {
            Random probe = before;
            for (int i = 0; i < steps; ++i) probe.nextInt();
            Random now = seeded();
            bool same = true;
            for (int i = 0; i < 6 && same; ++i) same = probe.nextInt() == now.nextInt();
            if (same) return steps;
        }
        ADD_FAILURE() << "the seeded generator moved by more than " << limit << " draws";
        return -1;
    }

    HeadlessEffectsController* effects() const {
        return dynamic_cast<HeadlessEffectsController*>(minigame().effectsController());
    }

    // Gives the player a recording view with a hero animation double (on the gameplay clock);
    // the right-side player's is mirrored.
    std::shared_ptr<CharacterAnimationDouble> giveHeroAnimation(const PlayerPtr& player,
                                                                engine::Point position = {100, 400}) {
        auto anim = CharacterAnimationDouble::create(position, player->rightSidePlayer());
        player->setView(std::make_shared<PlayerViewDouble>(anim));
        return anim;
    }
    // A recording view without a skeleton.
    std::shared_ptr<PlayerViewDouble> giveViewWithoutAnimation(const PlayerPtr& player) {
        auto view = std::make_shared<PlayerViewDouble>();
        player->setView(view);
        return view;
    }

    // Sounds asked for, by asset name ("PlayerHit", "EnemyHit", "Burn", ...).
    std::shared_ptr<RecordingSoundSource> sounds = std::make_shared<RecordingSoundSource>();
    AbilityBattleFixture battle;
    PlayerPtr& a;
    PlayerPtr& b;

private:
    void onLockOff() { ++_lockOffs; }

    int _lockOffs = 0;
};

}  // namespace vortalis::test
