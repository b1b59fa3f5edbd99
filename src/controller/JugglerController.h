#pragma once

#include <memory>

#include "engine/animation/FixedStepClock.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Singleton.h"

namespace vortalis {

// The program's four named clocks. All tweens and delayed calls run on one of them, so whole
// groups of animation can be stopped and resumed, or thrown away, together:
//  - menu: menus, popups, toasts, loaders, screen transitions; attached at start-up for good;
//  - gameplay: everything of a battle but the fighters; attached from the first battle on,
//    detached while a battle is paused, emptied (not detached) when a battle ends;
//  - gameplayAnim: the fighters' skeletons and particles and projectile tweens; attached while
//    a battle lives and is not paused;
//  - tutorial: tutorial overlays and step delays; attached by the first preparation screen or
//    battle, never detached, so the tutorial keeps animating while it pauses the battle.
// The menu clock hangs off the display framework's root clock, which every attach and detach
// names. The three battle clocks hang off it through one fixed-step clock (`battleSteps`): they
// move in whole steps of 1/60 s, all three in each step, however the frames fall, so a battle's
// timing (turn time, the records' moments, the computer's delays, the chains of board
// animations) is the same on a device whose frames stall as in the server's replay, which steps
// one step a frame. A frame's time past a second is dropped for them (the battle stands still
// for it; see FixedStepClock). Attaching an attached clock keeps it once, so nothing runs at
// double speed.
class JugglerController : public engine::Singleton<JugglerController> {
public:
    // The length of a step of the battle clocks, in seconds.
    static constexpr double BATTLE_STEP = engine::FixedStepClock::DEFAULT_STEP;

    explicit JugglerController(Token) {}

    // Four new, empty clocks, none of them attached. Clocks made before are left to their holders.
    void init();
    // Empties all four clocks and drops them; the accessors give nullptr until the next init.
    void clean();

    // nullptr before init.
    const std::shared_ptr<engine::Juggler>& gameplay() const { return _gameplay; }
    const std::shared_ptr<engine::Juggler>& gameplayAnim() const { return _gameplayAnim; }
    const std::shared_ptr<engine::Juggler>& tutorial() const { return _tutorial; }
    const std::shared_ptr<engine::Juggler>& menu() const { return _menu; }
    // What steps the battle clocks: attached to the root clock with the first battle clock.
    const std::shared_ptr<engine::FixedStepClock>& battleSteps() const { return _battleSteps; }

    // The attach and detach rules, in the order the program's life brings them.
    // Start-up, while the display framework starts.
    void attachMenu(engine::Juggler& rootClock);
    // Each new preparation screen.
    void attachTutorial(engine::Juggler& rootClock);
    // A battle initialises: gameplay, gameplayAnim and tutorial.
    void attachBattleClocks(engine::Juggler& rootClock);
    // The bus event "pause" during a battle: only gameplay and gameplayAnim stop.
    void pauseBattleClocks(engine::Juggler& rootClock);
    // The bus event "resume": they go on from where they stood.
    void resumeBattleClocks(engine::Juggler& rootClock);
    // A battle is cleaned. Nothing of the finished battle may run later, since its objects are
    // freed: gameplayAnim is detached and emptied (its skeleton animations and projectile tweens
    // would otherwise wake with the next battle), and gameplay is emptied but stays attached.
    void cleanBattleClocks(engine::Juggler& rootClock);

private:
    static void attach(engine::Juggler& rootClock, const std::shared_ptr<engine::Juggler>& clock);
    void attachStepped(engine::Juggler& rootClock, const std::shared_ptr<engine::Juggler>& clock);
    void detachStepped(const std::shared_ptr<engine::Juggler>& clock);

    std::shared_ptr<engine::Juggler> _gameplay;
    std::shared_ptr<engine::Juggler> _gameplayAnim;
    std::shared_ptr<engine::Juggler> _tutorial;
    std::shared_ptr<engine::Juggler> _menu;
    std::shared_ptr<engine::FixedStepClock> _battleSteps;
};

}  // namespace vortalis
