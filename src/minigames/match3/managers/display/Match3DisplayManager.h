#pragma once

#include <memory>

#include "minigames/match3/interfaces/IDisplayManager.h"

namespace engine {
class ColorMatrixFilter;
}

namespace vortalis {

// The board's three layers: under the gems (every gem's under clip, the lower cell covers),
// the gems, and over the gems (every gem's over clip, the upper cell covers and holes). The
// board set-up adds them to the battle's board container in that order. Dimming darkens only
// the gem layer.
class Match3DisplayManager : public IDisplayManager {
public:
    // How far the board darkens while the opponent plays.
    static constexpr double DEFAULT_DIM_STRENGTH = 0.6;

    Match3DisplayManager();
    ~Match3DisplayManager() override;

    void addBlockToLayer(const BlockPtr& block) override;
    void displayBlock(const BlockPtr& block) override;
    void setTopLayer(const BlockPtr& block) override;
    void removeBlock(const BlockPtr& block) override;
    void disableDisplay() override;
    // The first call after init sets the darkening (brightness and contrast by -strength); later
    // calls only put that same filter back on the gem layer, whatever strength they pass.
    void dimDisplay(double strength = DEFAULT_DIM_STRENGTH) override;
    const std::shared_ptr<engine::DisplayObjectContainer>& layer() const override { return _layer; }
    const std::shared_ptr<engine::DisplayObjectContainer>& layerBottom() const override { return _layerBottom; }
    const std::shared_ptr<engine::DisplayObjectContainer>& layerTop() const override { return _layerTop; }
    // Kept for the contract; the manager does not use it.
    void setEngine(IGameEngine* engine) override { _engine = engine; }
    void enableDisplay() override;
    void undimDisplay() override;
    void clean() override;
    void init() override;

    IGameEngine* engine() const { return _engine; }
    const std::shared_ptr<engine::ColorMatrixFilter>& dimFilter() const { return _filter; }

private:
    void setTouchable(bool touchable);

    std::shared_ptr<engine::DisplayObjectContainer> _layer;
    std::shared_ptr<engine::DisplayObjectContainer> _layerBottom;
    std::shared_ptr<engine::DisplayObjectContainer> _layerTop;
    std::shared_ptr<engine::ColorMatrixFilter> _filter;
    bool _filterSet = false;
    IGameEngine* _engine = nullptr;
};

}  // namespace vortalis
