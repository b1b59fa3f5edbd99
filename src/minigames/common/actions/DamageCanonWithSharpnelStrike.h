#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_CANON_WITH_SHARPNEL_STRIKE": a cannon shot from above the attacker at the
// enemy hero, the offensive hit at the impact, then "quantity" shrapnel pieces from the impact
// onto gems chosen with the board's seeded generator; the gems reached are destroyed. Matching
// and refill are locked from the execution to the destruction, the end-of-turn hold until
// 0.8 s after it.
//
// The pieces' flight times are unseeded, so on the two devices of a PvP battle they land in
// different orders. The destruction therefore does not follow the landings: it is asked for
// at DESTROY_DELAY after the impact, when the slowest piece can have landed, with the picked
// gems in pick order (the seeded order), so both devices destroy the same gems in the same
// order at the same moment.
class DamageCanonWithSharpnelStrike : public SkillAction {
public:
    DamageCanonWithSharpnelStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageCanonWithSharpnelStrike() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }

    static constexpr double LAUNCH_DELAY = 1.2;
    static constexpr double SHOT_TIME = 0.3;
    // A piece flies 0.1 to 0.8 s (a 0.2 to 0.9 s tween advanced by 0.1 s).
    static constexpr double PIECE_TIME_MIN = 0.2;
    static constexpr double PIECE_TIME_SPREAD = 0.7;
    static constexpr double PIECE_ADVANCE = 0.1;
    // The destruction: when the last piece can have landed at the latest.
    static constexpr double DESTROY_DELAY = PIECE_TIME_MIN + PIECE_TIME_SPREAD - PIECE_ADVANCE;
    static constexpr double RELEASE_DELAY = 0.8;
    static constexpr int DEFAULT_QUANTITY = 5;
    static constexpr int MAX_DRAWS = 300;

private:
    struct Run;

    void launchProjectile(const std::shared_ptr<Run>& run);
    void impact(const std::shared_ptr<Run>& run);
    void createSharpnels(const std::shared_ptr<Run>& run, MinigameManager& minigame);
    void animateToBlock(const std::shared_ptr<Run>& run, MinigameManager& minigame, const BlockPtr& gem);
    static void landPiece(const std::shared_ptr<engine::ParticleSystem>& piece,
                          const std::shared_ptr<MinigameManager>& minigame, const BlockPtr& gem);
    void destroyBlocks(const std::shared_ptr<Run>& run);

    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    StrikeRunList<Run> _runs;
};

}  // namespace vortalis
