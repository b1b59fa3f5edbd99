#pragma once

#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class Player;

// Stagnation: gems of one type that heal whoever destroys them in the holder's turns (the
// healing phase) and hurt in the other player's (the harmful phase), for a number of phase
// changes. A stagnation without a parent ability (passive, aura) picks new gems whenever its
// status has run out. Spreads from SpreadGem reach it over the global bus.
class StagnateGems : public SkillAction {
public:
    // Bus events, spelled as the data knows them.
    static constexpr std::string_view SPREAD_EVENT = "ACTION_SPREAD_GEM";
    static constexpr std::string_view CHANGE_STAGNATION_PROGABILITY = "changeStagnationProgability";
    // A duration of -1 starts a fresh status of this many phase calls.
    static constexpr std::int32_t FRESH_DURATION = 2;
    // The grey of a stagnation picture when the target is the right-side player.
    static constexpr std::uint32_t RIGHT_SIDE_TINT = 0x888888;

    StagnateGems(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    // The harmful phase.
    void suspendEffect() override;
    // The healing phase.
    void continueEffect() override;

    const BlockList& stagnantGems() const { return _gems; }
    std::int32_t duration() const { return _duration; }
    double probability() const { return _probability; }

private:
    void selection();
    void markStagnant(const BlockPtr& gem);
    void takeStatusAway();
    void onSpread(const engine::Value& data);
    std::optional<std::uint32_t> pictureTint() const;

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    double _probability = 1;
    double _startProbability = 1;
    double _damageValue = 0;
    double _healValue = 0;
    std::int32_t _quantity = 0;
    std::int32_t _duration = -1;
    std::string _type;
    std::weak_ptr<Player> _target;
    BlockList _gems;
    // Whether the listed gems carry this action's status now. Taking it away twice (a harmful
    // phase and a healing phase that both find the duration spent, then the removal) would strip
    // entries that other holders gave the same gems.
    bool _statusOn = false;
    GemMarks::BusListener _spreadListener;
    GemMarks::BusListener _probabilityListener;
};

}  // namespace vortalis
