#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// Gives the owner extra seconds on the turn timer (time battles) or extra moves (moves-based
// battles): the value passes the owner's modifiers, a burst of stars and a rising text show it,
// and "addTime" {"time", "moves"} on the board instance hands it to the battle. Nothing lasts:
// every execute grants again. Also run per gem by the gem-time observer.
class AddTurnTime : public SkillAction {
public:
    static constexpr std::string_view TIME_VALUE = "timeValue";
    static constexpr std::string_view TURN_VALUE = "turnValue";
    static constexpr std::string_view DELAY = "delay";
    static constexpr double SHOW_AT_ONCE = -1;

    static constexpr std::string_view PARTICLE_TEXTURE = "unitselect2";
    static constexpr double PARTICLE_Y = 50;
    static constexpr double PARTICLE_TIME = 1.3;
    static constexpr int PARTICLE_BURST = 100;
    static constexpr std::uint32_t PARTICLE_START_COLOR = 0xFF8000;
    static constexpr std::uint32_t PARTICLE_END_COLOR = 0xFFFFFF;

    static constexpr std::string_view TEXT_FONT = "vozEzEvoGameplay";
    static constexpr double TEXT_SIZE = 25;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
    static constexpr double TEXT_RISE = 60;
    static constexpr double TEXT_TIME = 2;

    AddTurnTime(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}
    ~AddTurnTime() override;
    AddTurnTime(const AddTurnTime&) = delete;
    AddTurnTime& operator=(const AddTurnTime&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // The text shown for a grant: "+3.0 sec." (one decimal) in a time battle, "+2 moves" (the
    // shortest form) in a moves-based one; no plus below 0; "NaN" for a missing value.
    static std::string grantText(bool movesBattle, double value);

private:
    void showParticles() const;
    void showText(const std::string& text, double delay);

    engine::Value _params;
    MinigameManager* _minigame;
    engine::Value _condition;
    // Texts still waiting for their delay, so that clean can cancel them.
    std::vector<engine::DelayedCallHandle> _pendingTexts;
};

}  // namespace vortalis
