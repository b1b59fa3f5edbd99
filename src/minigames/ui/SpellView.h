#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "minigames/interfaces/IBattleSceneGraphics.h"
#include "minigames/interfaces/ISpellView.h"

namespace engine {
class TouchEvent;
class Tween;
}  // namespace engine

namespace vortalis {

class ManaLevel;
class Spell;

// One spell button: its mana bars, its locked, queued, dimmed and used looks on one touch mask,
// and the key hint beside it. A spell with exactly one mana type shows its level as the height
// of one fill clipped from the bottom (8 to 47 units); more types scale each bar (0.3 to 1).
// The shown fill of a level of ratio r is r*r/2 + r/2, held at 0.85 until the level is full, so
// only a full bar looks full. Taps on the mask reach the spell while the view is not frozen.
class SpellView final : public ISpellView, public std::enable_shared_from_this<SpellView> {
public:
    static constexpr double BAR_MIMIMUM = 8;
    static constexpr double BAR_MAX = 47;
    static constexpr double SCALE_MIN = 0.3;
    static constexpr double SCALE_MAX = 0.85;
    static constexpr double MAXIMUM_MANA_BEFORE_FULL = 0.85;
    static constexpr double FILL_TIME = 0.5;
    static constexpr double KEY_FADE_TIME = 0.3;
    static constexpr std::uint32_t DIM_COLOUR = 0x555555;

    SpellView() = default;
    ~SpellView() override;

    // Binds the button's pieces; the spell hears the mask's touches through it.
    void initView(const IBattleSceneGraphics::SpellPieces& pieces, const std::vector<ManaLevel>& mana,
                  const std::shared_ptr<Spell>& spell);

    bool updateMana(const std::vector<ManaLevel>& mana) override;
    void lockView() override;
    void unlockView() override;
    void markQueued(bool queued) override;
    void isUsed() override;
    bool locked() const override { return _locked; }
    bool frozen() const override { return _frozen; }
    void freeze() override { _frozen = true; }
    void unfreeze() override { _frozen = false; }
    void showKeyTooltip() override { fadeKey(1); }
    void hideKeyTooltip() override { fadeKey(0); }
    void clean() override;
    void dim(std::uint32_t colour = DIM_COLOUR);
    void unDim();

    const std::shared_ptr<engine::Image>& touchMask() const { return _touchMask; }
    const std::shared_ptr<engine::Image>& icon() const { return _icon; }
    const std::vector<std::shared_ptr<engine::DisplayObjectContainer>>& manaBars() const { return _manaBars; }
    bool scaleMode() const { return SCALE_UPDATE; }
    // The visible height of a clip-mode bar, measured up from its bottom edge.
    double barHeight(std::size_t index) const;

private:
    void fadeKey(double alpha);
    void setBarHeight(std::size_t index, double height);
    void onMaskTouch(engine::TouchEvent& event);

    std::vector<std::shared_ptr<engine::DisplayObjectContainer>> _manaBars;
    std::vector<double> _barHeights;
    bool SCALE_UPDATE = false;
    std::shared_ptr<engine::Image> _touchMask;
    std::shared_ptr<engine::Image> _body;
    std::shared_ptr<engine::Image> _icon;
    std::shared_ptr<engine::Image> _bg;
    std::shared_ptr<engine::DisplayObject> _key;
    std::weak_ptr<engine::Tween> _keyTooltipTween;
    std::weak_ptr<Spell> _spell;
    engine::ListenerId _maskListener = 0;
    bool _locked = false;
    bool _frozen = false;
    bool _hovering = false;
};

}  // namespace vortalis
