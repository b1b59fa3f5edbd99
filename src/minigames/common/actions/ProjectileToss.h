#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// The hero tosses a bomb onto the board ("type" "spark", read from the parameters only; every
// other type shows nothing): the bomb leaves the hand 0.35 s after execute, lands at the screen
// centre at 0.75 s and bursts from 1.0 s to 1.5 s. Each toss holds one end-of-turn lock from
// execute to 1.0 s, so the turn cannot pass before the toss has landed. A hero without a
// skeleton or without the hand bone tosses from its health bar or its own position instead;
// the lock is released at 1.0 s all the same.
class ProjectileToss : public SkillAction {
public:
    static constexpr std::string_view TYPE_SPARK = "spark";
    static constexpr std::string_view TYPE_PADRYA = "padrya";
    static constexpr std::string_view TYPE_DEFAULT = "default";
    static constexpr std::string_view HAND_BONE = "backHand";
    static constexpr std::string_view BOMB_TEXTURE = "bombGem";
    static constexpr std::string_view TOSS_SOUND = "SparkBombToss";
    static constexpr std::string_view DROP_SOUND = "GemDrop";
    static constexpr std::string_view TICK_SOUND = "CloclTicking";
    static constexpr double TOSS_DELAY = 0.35;
    static constexpr double FLIGHT_TIME = 0.4;
    static constexpr double LANDING_WAIT = 0.25;
    static constexpr double BURST_TIME = 0.5;
    static constexpr double ARC_HEIGHT = 100;
    static constexpr double START_SCALE = 1.5;
    static constexpr double BURST_SCALE = 5;

    ProjectileToss(const engine::Value& params, MinigameManager* minigame);
    ~ProjectileToss() override;
    ProjectileToss(const ProjectileToss&) = delete;
    ProjectileToss& operator=(const ProjectileToss&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    // Ends the tosses still flying without releasing their locks: only the end of a battle
    // cleans an action.
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    struct Run;
    static void launch(const std::shared_ptr<Run>& run);
    static void land(const std::shared_ptr<Run>& run);
    static void burst(const std::shared_ptr<Run>& run);

    engine::Value _params;
    MinigameManager* _minigame;
    // Tosses in flight, kept until they have burst (finished ones go at the next execute).
    std::vector<std::shared_ptr<Run>> _runs;
};

}  // namespace vortalis
