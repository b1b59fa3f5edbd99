#pragma once

#include <limits>
#include <vector>

#include "minigames/interfaces/IEffectsController.h"

namespace vortalis {

// The board's effects without a display: it keeps the shake power as the effects would (it
// decays by half a unit a second), and counts what it was asked to show, so a battle without a
// window runs the same rules and tests can see what would have been shown.
class HeadlessEffectsController : public IEffectsController {
public:
    static constexpr double MAX_SHAKE = 25;
    static constexpr double SHAKE_DECAY_PER_SECOND = 0.5;

    void init(MinigameManager* minigame) override { _minigame = minigame; }
    void addShake(double power) override;
    void showImune(const Spell& spell) override;
    void addSpellReadyNowEffect(const engine::Point& point) override;
    void stopAllEffects() override { _shakePower = 0; }
    engine::DisplayObjectContainer* topLayer() const override { return nullptr; }
    engine::DisplayObjectContainer* bottomLayer() const override { return nullptr; }
    // Without gems on display there is nothing to draw or push: these requests are only recorded.
    void addDestroyLineEffect(const engine::Point& source, const engine::Point& direction,
                              double speedFactor = std::numeric_limits<double>::quiet_NaN(),
                              double delay = 0) override;
    void addDestroyCircleEffect(const engine::Point& source, int size = 1, double delay = 0) override;
    void addWarpLineEffect(const engine::Point& point, bool vertical, double speedFactor, double delay) override;
    void addWarpCircleEffect(const engine::Point& point, double power, double speedFactor, double delay) override;
    void clean() override;
    void advanceTime(double seconds) override;
    bool isFinished() const override { return _cleaned; }

    double shakePower() const { return _shakePower; }
    // Every shake asked for, in order.
    const std::vector<double>& shakes() const { return _shakes; }
    int immunityEffects() const { return _immunityEffects; }
    struct WarpCircle {
        engine::Point point;
        double power = 0;
        double delay = 0;
    };
    // Every warp circle asked for, in order.
    const std::vector<WarpCircle>& warpCircles() const { return _warpCircles; }
    struct DestroyLine {
        engine::Point source;
        engine::Point direction;
        double delay = 0;
    };
    // Every destroy line asked for, in order, with the direction as the caller gave it.
    const std::vector<DestroyLine>& destroyLines() const { return _destroyLines; }
    struct DestroyCircle {
        engine::Point source;
        int size = 0;
        double delay = 0;
    };
    // Every destroy circle asked for, in order.
    const std::vector<DestroyCircle>& destroyCircles() const { return _destroyCircles; }
    struct WarpLine {
        engine::Point point;
        bool vertical = false;
        double delay = 0;
    };
    // Every warp line asked for, in order.
    const std::vector<WarpLine>& warpLines() const { return _warpLines; }
    int readyEffects() const { return _readyEffects; }

private:
    MinigameManager* _minigame = nullptr;
    double _shakePower = 0;
    std::vector<double> _shakes;
    std::vector<WarpCircle> _warpCircles;
    std::vector<DestroyLine> _destroyLines;
    std::vector<DestroyCircle> _destroyCircles;
    std::vector<WarpLine> _warpLines;
    int _immunityEffects = 0;
    int _readyEffects = 0;
    bool _cleaned = false;
};

}  // namespace vortalis
