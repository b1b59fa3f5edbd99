#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class MinigameManager;

// Lights a fuse on randomly chosen gems; when the fuse burns out (a continue, or the ability's
// removal) each marked gem that still stands becomes a bomb gem, or the power gem of its own
// type. A safe removal puts the fuses out and changes nothing.
class DelayedChangeBlocks : public SkillAction {
public:
    static constexpr double UNLOCK_DELAY = 0.5;
    static constexpr double FUSE_SECONDS = 2147483647;

    DelayedChangeBlocks(const engine::Value& params, MinigameManager* minigame);
    ~DelayedChangeBlocks() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    // Detonates, unless safeRemove.
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    // Marks a new set of gems (when the probability check passes).
    void suspendEffect() override;
    // Detonates, never safely.
    void continueEffect() override { detonate(false); }

    const BlockList& markedGems() const { return _marked; }

    struct Detonation;

private:
    bool checkProbability();
    void markGems();
    void dropFuses();
    void detonate(bool safeRemove);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::int32_t _value = 0;
    std::string _typeId = "block-bomb";
    double _probability = 1;
    BlockList _marked;
    std::vector<std::shared_ptr<engine::ParticleSystem>> _fuses;
    std::vector<std::weak_ptr<Detonation>> _detonations;
};

}  // namespace vortalis
