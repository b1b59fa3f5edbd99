#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace engine {
class ParticleSystem;
class Sprite;
}

namespace vortalis {

class MinigameManager;

// Covers a rectangle chosen by area scoring with ink blots, so that the player cannot see its
// gems; play is not changed. Only the picture is hidden, shown and dripped away.
class DimBoardArea : public SkillAction {
public:
    static constexpr int DEFAULT_SIZE = 3;
    static constexpr double FLATTEN_DELAY = 1.0;
    static constexpr double DRIP_TIME = 0.5;

    DimBoardArea(const engine::Value& params, MinigameManager* minigame);
    ~DimBoardArea() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override;

    // The ink of the latest execution; null before the first and after removal.
    const std::shared_ptr<engine::Sprite>& inkLayer() const { return _inkLayer; }
    // The splash of the latest execution while it still emits or shows particles.
    std::shared_ptr<engine::ParticleSystem> splash() const { return _splash.lock(); }

private:
    void drawInk(double left, double top, double width, double height, int scoredWidth, int scoredHeight,
                 double transparency);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::shared_ptr<engine::Sprite> _inkLayer;
    std::weak_ptr<engine::ParticleSystem> _splash;
    double _shiftX = 0;
    double _shiftY = 0;
};

}  // namespace vortalis
