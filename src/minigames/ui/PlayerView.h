#pragma once

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "engine/animation/DelayedCall.h"
#include "engine/animation/IAnimatable.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/interfaces/IBattleSceneGraphics.h"
#include "minigames/interfaces/IPlayerView.h"

namespace engine {
class ParticleSystem;
class TouchEvent;
}  // namespace engine

namespace vortalis {

class Skill;

// One player's health bar: health (red), recent damage (yellow), recent healing (green) and
// shield (blue) over a black back bar, in the container the battle screen mirrors for the
// right-hand player, so every bar grows from the player's outer end. The first health update
// fixes the maximum for the battle and shows its values at once. After a later one the red and
// green bars jump, and the view leaves the gameplay animation clock for 0.75 s; back on it, the
// red bar rises towards a higher health (1/25 of the gap a frame) and the yellow one drains
// towards a lower one (1/15 a frame).
//
// It also holds the defence particle over the bar, the tooltips of the objects hooked to it and
// the player's hero animation. The view only shows what the player tells it.
class PlayerView final : public IPlayerView, public engine::IAnimatable, public std::enable_shared_from_this<PlayerView> {
public:
    static constexpr double CATCH_UP_DELAY = 0.75;
    static constexpr double MAIN_CATCH_UP = 25;
    static constexpr double HIT_CATCH_UP = 15;
    static constexpr double TOOLTIP_DELAY = 0.75;
    static constexpr std::uint32_t ABSORBED_COLOUR = 0x990099;
    static constexpr std::uint32_t ABSORBED_FADE_COLOUR = 0xCC0000;

    PlayerView() = default;
    ~PlayerView() override;

    void initView(const IBattleSceneGraphics::PlayerPieces& pieces);
    void initAnim(std::shared_ptr<ICharacterAnimation> anim) { _anim = std::move(anim); }

    void updateHealth(double health, double maxHealth, double shield) override;
    void showAbsorbedDamage() override;
    void showBlockedDamage() override;
    void playAnim(std::string_view animationName) override;
    void defenseMode(bool on) override;
    void setMyTurn(bool myTurn) override;
    void freeze() override { _frozen = true; }
    void unfreeze() override { _frozen = false; }
    void hookUpTooltip(engine::DisplayObject& target, std::string_view title, std::string_view message,
                       std::string_view direction) override;
    void unhookTooltip(engine::DisplayObject& target) override;
    std::optional<HeroFrame> heroFrame() const override;
    std::optional<engine::Point> attachmentBonePosition() const override;
    ICharacterAnimation* getAnim() const override { return _anim.get(); }
    std::optional<engine::Rectangle> healthBarArea(const engine::DisplayObject& space) const override;
    void clean() override;

    // The info icon of a passive skill or an aura, centred on the position, with its tooltip.
    std::shared_ptr<engine::Quad> initSkillIcon(const engine::Point& position, const Skill& skill);

    void advanceTime(double seconds) override;

    double mainValue() const { return _mainValue; }
    double hitValue() const { return _hitValue; }
    double healValue() const { return _healValue; }
    double shieldValue() const { return _shieldValue; }
    void setMainValue(double value);
    void setHitValue(double value);
    void setHealValue(double value);
    void setShieldValue(double value);
    double maxValue() const { return _max; }
    bool defending() const;
    const std::shared_ptr<engine::ParticleSystem>& defenceParticle() const { return _ps; }

private:
    struct Tooltip {
        std::string title;
        std::string message;
        std::string direction;
        std::weak_ptr<engine::DisplayObject> origin;
        engine::ListenerId listener = 0;
    };
    void onTooltipTouch(engine::DisplayObject& target, engine::TouchEvent& event);
    void closeTooltip(bool loud);
    void showTooltip(engine::DisplayObject* target);
    void attachToClock();
    double barWidth(double value) const;

    std::shared_ptr<engine::Image> _bg;
    std::shared_ptr<engine::Image> _progressHit;
    std::shared_ptr<engine::Image> _progressHeal;
    std::shared_ptr<engine::Image> _progressMain;
    std::shared_ptr<engine::Image> _progressShield;
    double _fullWidth = 0;
    double _max = std::numeric_limits<double>::quiet_NaN();
    double _currentValue = 0;
    double _mainValue = 0;
    double _hitValue = 0;
    double _healValue = 0;
    double _shieldValue = 0;
    std::shared_ptr<engine::ParticleSystem> _ps;
    bool _frozen = false;
    bool _onClock = false;
    bool _defending = false;
    engine::DelayedCallHandle _toltipDelay;
    engine::DelayedCallHandle _clockReturn;
    std::map<engine::DisplayObject*, Tooltip> _tooltipDataMap;
    std::shared_ptr<ICharacterAnimation> _anim;
};

}  // namespace vortalis
