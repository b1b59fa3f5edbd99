#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

// Three particle streams leave the caster's side of the board and twist across it to the
// current enemy's offensive spell (1.31 s), then fade out. Only drawn: it never makes its
// ability useful. An enemy without an offensive spell draws the streams to its health bar.
class RemoveEffectVisual : public SkillAction {
public:
    static constexpr std::string_view TEXTURE = "fireball_Texture";
    static constexpr std::string_view TARGET_SPELL = "offensive";
    static constexpr int STREAMS = 3;
    static constexpr double START_OFFSET_X = 200;
    static constexpr double START_Y = 240;
    static constexpr double SPREAD_TIME = 0.65;
    static constexpr double GATHER_TIME = 0.66;

    RemoveEffectVisual(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}
    ~RemoveEffectVisual() override { clean(); }
    RemoveEffectVisual(const RemoveEffectVisual&) = delete;
    RemoveEffectVisual& operator=(const RemoveEffectVisual&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    bool isUseful() override { return false; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    // Streams still flowing; the clock holds them too, this list lets clean retire them.
    std::vector<std::weak_ptr<engine::ParticleSystem>> _streams;
};

}  // namespace vortalis
