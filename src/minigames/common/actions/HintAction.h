#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/players/ai/Swap.h"

namespace engine {
class Juggler;
}

namespace vortalis {

class Player;

// The hint aura: while it is the hinted player's turn and the player hesitates, marks the two
// gems of a good swap (amplifier swaps first, then two power gems, then power, five- and
// four-gem matches, the mana the player's spells still need, any match), first after an idle
// delay (1.25 s in moves-based battles, 4 s in time battles) and then every 2.5 s, until the
// board is touched. It follows the bus events "resetHint", "removeHint", "PAUSE_HINT" and
// "RESUME_HINT" from its first execute until clean. Only the left-side (local) holder is hinted.
//
// Its delays run on the root clock (through the menu clock, which hangs off it and is never
// paused), not on the gameplay clock, so they run on while the battle is paused. All its draws
// are unseeded, and its trial swaps leave the gems' move order as it was, so it changes nothing
// that the two devices of a battle must agree on.
class HintAction : public SkillAction, public std::enable_shared_from_this<HintAction> {
public:
    static constexpr double REPEAT_DELAY = 2.5;
    static constexpr double IDLE_DELAY_MOVES_BATTLE = 1.25;
    static constexpr double IDLE_DELAY_TIME_BATTLE = 4;
    static constexpr std::string_view RESET_HINT = "resetHint";
    static constexpr std::string_view REMOVE_HINT = "removeHint";
    static constexpr std::string_view PAUSE_HINT = "PAUSE_HINT";
    static constexpr std::string_view RESUME_HINT = "RESUME_HINT";
    static constexpr std::string_view AURA = "aura";

    HintAction(const engine::Value& params, MinigameManager* minigame);
    ~HintAction() override;
    HintAction(const HintAction&) = delete;
    HintAction& operator=(const HintAction&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    double idleDelay() const { return _idleDelay; }
    bool hintOn() const { return _hintOn; }
    bool paused() const { return _paused; }
    bool timerRunning() const { return !_hintTimer.expired(); }
    // The swap being shown, if any.
    const std::optional<Swap>& chosenSwap() const { return _chosenSwap; }

    // The clock the delays run on: the menu clock, which hangs off the root clock.
    static engine::Juggler* rootClock();

private:
    void resetHintHandler();
    void removeHintHandler();
    void pauseHintHandler();
    void resumeHintHandler();
    void listen();
    void stopListening();
    void stopTimer();
    void startTimer(double seconds);
    void show();
    std::optional<Swap> chooseSwap() const;

    engine::Value _params;
    MinigameManager* _minigame;
    std::weak_ptr<Player> _hintedPlayer;
    engine::DelayedCallHandle _hintTimer;
    bool _paused = false;
    bool _hintOn = false;
    std::optional<Swap> _chosenSwap;
    double _idleDelay;
};

}  // namespace vortalis
