/*
 * Draws one player's health as bar widths scaled from the main bar's original width, and animates
 * the gap between the shown and the real value. updateHealth stores the target and moves some bars
 * at once; advanceTime, run by the animation clock while the view is attached to it, lets the main
 * and hit bars catch up. initView has to come first, because updateHealth does nothing without a
 * main bar. Tooltips take another path: a touch starts a delayed call on the gameplay clock, and
 * that call dispatches an event carrying the texts and the origin.
 */
#include "minigames/ui/PlayerView.h"

#include <algorithm>
#include <cmath>

#include "config/AppConstants.h"
#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TouchEvent.h"
#include "engine/particles/ParticleSystem.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/common/abilities/Skill.h"
#include "minigames/consts/ManaNames.h"
#include "minigames/interfaces/ICharacterAnimation.h"
#include "minigames/players/spells/ManaLevel.h"
#include "minigames/players/spells/Spell.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

namespace {

constexpr std::string_view ADD_TOOLTIP = "addtooltip";
constexpr std::string_view CLEAN_TOOLTIP = "cleantooltip";
constexpr double SKILL_ICON_SIZE = 50;

// Bars, sparks and colour tweens run on this clock, tooltip waits on the gameplay one. Either may
// be null, so callers test the pointer before use.
const std::shared_ptr<engine::Juggler>& animationClock() { return JugglerController::instance().gameplayAnim(); }
const std::shared_ptr<engine::Juggler>& gameplayClock() { return JugglerController::instance().gameplay(); }

}  // namespace

// ---- PlayerView -----------------------------------------------------------------------------

PlayerView::~PlayerView() {
    // The handles are weak, so a call that no longer exists simply fails to lock.
    if (auto call = _toltipDelay.lock()) call->cancel();
    if (auto call = _clockReturn.lock()) call->cancel();
}

void PlayerView::initView(const IBattleSceneGraphics::PlayerPieces& pieces) {
    _bg = pieces.header;
    _progressHit = pieces.hit;
    _progressHeal = pieces.heal;
    _progressMain = pieces.main;
    _progressShield = pieces.shield;
    if (!_progressMain) return;
    // Read before any setter runs: setMainValue overwrites the bar's width, and barWidth scales
    // every bar from this original one.
    _fullWidth = _progressMain->width();

    _ps = engine::ParticleSystem::create(PexConfigs::ZIGG, GameAssetManager::instance().getTexture("zigg", GameAssetManager::BATTLE_SCENE));
    auto& settings = _ps->settings();
    settings.emitterXVariance = _fullWidth / 2;
    settings.emitterYVariance /= 2;
    settings.startColor = {0, 0.2, 1, 0.5};
    settings.startColorVariance = {0, 0, 0, 0};
    _ps->setAlpha(1);
    _ps->setPosition(_fullWidth / 2, -20);
    if (auto* bars = _progressMain->parent()) bars->addChild(_ps);
    if (const auto& clock = animationClock()) clock->add(_ps);
    // The maximum is already known only when the view is set up again, since updateHealth ignores
    // calls made without a main bar. The bars then start full.
    if (!std::isnan(_max)) {
        setHitValue(_max);
        setHealValue(_max);
        setMainValue(_max);
    }
}

// Maps a value to a bar width in proportion to the maximum: with a full width of 200 and a maximum
// of 50, a value of 25 gives 100. It gives 0 while the maximum is unknown or not positive, and for
// negative values. There is no upper limit here, so 60 would give 240.
double PlayerView::barWidth(double value) const {
    if (std::isnan(_max) || _max <= 0) return 0;
    return std::max(0.0, _fullWidth * value / _max);
}

void PlayerView::setMainValue(double value) {
    // The stored value stays exact and only the drawn one is raised: 0.4 health is drawn as 1, yet
    // advanceTime goes on comparing 0.4.
    _mainValue = value;
    if (!_progressMain) return;
    // A sliver of health still shows.
    const double shown = value > 0 && value <= 1 ? 1 : value;
    _progressMain->setWidth(barWidth(shown));
    // The shield is laid over the end of the main bar, so it has to move whenever either width
    // changes: a main bar 100 wide and a shield 30 wide put it at x 70.
    if (_progressShield) _progressShield->setX(_progressMain->width() - _progressShield->width());
}

void PlayerView::setHealValue(double value) {
    _healValue = value;
    if (_progressHeal) _progressHeal->setWidth(barWidth(value));
}

void PlayerView::setShieldValue(double value) {
    _shieldValue = value;
    if (!_progressShield) return;
    // barWidth has no upper limit, so the cap is applied here: a shield of 80 on a maximum of 50
    // is drawn as 50, while _shieldValue keeps 80.
    _progressShield->setWidth(barWidth(std::isnan(_max) ? value : std::min(value, _max)));
    if (_progressMain) _progressShield->setX(_progressMain->width() - _progressShield->width());
}

void PlayerView::setHitValue(double value) {
    _hitValue = value;
    if (_progressHit) _progressHit->setWidth(barWidth(value));
}

void PlayerView::updateHealth(double health, double maxHealth, double shield) {
    if (!_progressMain) return;
    // NaN marks that no health has arrived yet. Later calls skip this branch, so their maxHealth
    // is not used.
    if (std::isnan(_max)) {
        _max = maxHealth;
        _currentValue = health;
        setHitValue(health);
        setHealValue(health);
        setMainValue(health);
        setShieldValue(shield);
        return;
    }
    // Off the clock while the new values sink in; an earlier return still comes on its time.
    if (const auto& clock = animationClock()) {
        if (_onClock) clock->remove(this);
        _onClock = false;
        // The delayed call holds the view weakly, so a waiting return does not keep it alive.
        std::weak_ptr<PlayerView> weak = weak_from_this();
        _clockReturn = clock->delayCall(
            [weak] {
                if (auto view = weak.lock()) view->attachToClock();
            },
            CATCH_UP_DELAY);
    }
    _currentValue = health;
    setHealValue(health);
    // Losses and gains move different bars at once. From 80 down to 50, the main bar drops to 50
    // and the hit bar stays at 80 to drain later. From 50 up to 70, the heal bar shows 70 at once,
    // the hit bar is lifted to at least 70, and the main bar stays at 50 to climb.
    if (_mainValue > health) setMainValue(health);
    if (_hitValue < health) setHitValue(health);
    setShieldValue(shield);
}

void PlayerView::attachToClock() {
    // Two updates within the delay leave two returns waiting. With updates at 0 and 0.5 s, the one
    // at 0.75 s attaches the view and the one at 1.25 s finds it attached and does nothing.
    if (_onClock) return;
    if (const auto& clock = animationClock()) {
        clock->add(shared_from_this());
        _onClock = true;
    }
}

// Each step is a share of the remaining gap per call, whatever time has passed, so the bars start
// fast and slow down as they close in.
void PlayerView::advanceTime(double) {
    if (_mainValue < _currentValue) {
        // From 50 towards 100 the first step is 50 / 25 = 2, giving 52.
        double next = _mainValue + std::abs(_currentValue - _mainValue) / MAIN_CATCH_UP;
        // A shrinking step would never quite arrive, so the bar snaps to the target once it is
        // less than 1 away.
        if (next + 1 > _currentValue) next = _currentValue;
        setMainValue(next);
    }
    if (_hitValue > _currentValue) {
        // The same in the other direction: from 80 towards 50 the first step is 30 / 15 = 2,
        // giving 78.
        double next = _hitValue - std::abs(_currentValue - _hitValue) / HIT_CATCH_UP;
        if (next - 1 < _currentValue) next = _currentValue;
        setHitValue(next);
    }
}

// Flashes the main bar and the shield by dropping them almost to transparent and fading them back
// over half a second. Without a clock nothing could restore them, so they go straight back to
// opaque.
void PlayerView::showBlockedDamage() {
    const auto& clock = animationClock();
    for (const auto& bar : {_progressMain, _progressShield}) {
        if (!bar) continue;
        bar->setAlpha(0.1);
        if (clock) clock->tween(bar, 0.5, {{"alpha", 1}});
        else bar->setAlpha(1);
    }
}

void PlayerView::showAbsorbedDamage() {
    if (!_progressMain) return;
    _progressMain->setColor(ABSORBED_COLOUR);
    const auto& clock = animationClock();
    // With no clock to run the fade, the bar takes its end colour immediately.
    if (!clock) {
        _progressMain->setColor(ABSORBED_FADE_COLOUR);
        return;
    }
    // The colour runs channel by channel from the absorbed purple to the dark red.
    auto bar = _progressMain;
    // The tween is given only a weak reference to this number; the copy captured by the update
    // callback is what keeps it alive.
    auto progress = std::make_shared<double>(0);
    std::weak_ptr<engine::Image> weakBar = bar;
    auto tween = engine::Tween::create(bar, 0.55);
    tween->animate(std::weak_ptr<double>(progress), 1);
    tween->onUpdate([weakBar, progress] {
        auto shown = weakBar.lock();
        if (!shown) return;
        // Blends one 8-bit channel and shifts it back into place. Halfway, red is 153 + 51 * 0.5 =
        // 178.5, rounded to 179, and blue is 76.5, rounded to 77. Blending the packed colour as
        // one number would let the channels spill into each other.
        const auto channel = [&](int shift) {
            const double from = (ABSORBED_COLOUR >> shift) & 0xFF;
            const double to = (ABSORBED_FADE_COLOUR >> shift) & 0xFF;
            return static_cast<std::uint32_t>(std::lround(from + (to - from) * *progress)) << shift;
        };
        shown->setColor(channel(16) | channel(8) | channel(0));
    });
    tween->setDelay(0.4);
    clock->add(tween);
}

void PlayerView::playAnim(std::string_view animationName) {
    if (_anim) _anim->playAnim(animationName);
}

void PlayerView::defenseMode(bool on) {
    // Recorded before the particle check, so defending() answers correctly even for a view without
    // sparks.
    _defending = on;
    if (!_ps) return;
    if (on) _ps->start();
    else _ps->stop();
}

bool PlayerView::defending() const { return _defending; }

void PlayerView::setMyTurn(bool myTurn) {
    if (_anim) _anim->setMyTurn(myTurn);
}

void PlayerView::hookUpTooltip(engine::DisplayObject& target, std::string_view title, std::string_view message,
                               std::string_view direction) {
    // Hooking a target again replaces its record, so one touch never reaches two listeners of this
    // view.
    unhookTooltip(target);
    // The origin is held weakly: the view does not keep the target alive, and a target not owned
    // by a shared_ptr gets no tooltip, because showTooltip cannot lock it.
    Tooltip record{std::string(title), std::string(message), std::string(direction), target.weak_from_this(), 0};
    std::weak_ptr<PlayerView> weak = weak_from_this();
    engine::DisplayObject* key = &target;
    record.listener = target.addEventListener(engine::TouchEvent::TOUCH, [weak, key](engine::TouchEvent& event) {
        if (auto view = weak.lock()) view->onTooltipTouch(*key, event);
    });
    _tooltipDataMap[key] = std::move(record);
}

void PlayerView::unhookTooltip(engine::DisplayObject& target) {
    auto found = _tooltipDataMap.find(&target);
    if (found == _tooltipDataMap.end()) return;
    if (found->second.listener) target.removeEventListener(found->second.listener);
    _tooltipDataMap.erase(found);
}

void PlayerView::onTooltipTouch(engine::DisplayObject& target, engine::TouchEvent& event) {
    // While frozen, touches neither open nor close a tooltip.
    if (_frozen) return;
    const engine::Touch* touch = event.getTouch(target);
    // A live handle means a wait is already running. Without this test each further hover event
    // would start another wait.
    const bool pending = !_toltipDelay.expired();
    auto schedule = [this, &target] {
        const auto& clock = gameplayClock();
        if (!clock) return;
        std::weak_ptr<PlayerView> weak = weak_from_this();
        engine::DisplayObject* key = &target;
        _toltipDelay = clock->delayCall(
            [weak, key] {
                if (auto view = weak.lock()) view->showTooltip(key);
            },
            TOOLTIP_DELAY);
    };
    // On mobile a press starts the wait and lifting the finger closes the tooltip; events without
    // a touch on the target are ignored. Elsewhere hovering starts it, and the absence of a touch
    // means the pointer has left, which closes it.
    if (AppConstants::isMobile()) {
        if (touch && touch->phase == engine::TouchPhase::Ended) closeTooltip(true);
        else if (touch && touch->phase == engine::TouchPhase::Began && !pending) schedule();
        return;
    }
    if (!touch) closeTooltip(true);
    else if (touch->phase == engine::TouchPhase::Ended) closeTooltip(true);
    else if (touch->phase == engine::TouchPhase::Hover && !pending) schedule();
}

// Drops the waiting call in both modes; only the loud one also announces that a shown tooltip
// should go.
void PlayerView::closeTooltip(bool loud) {
    if (loud) CustomEventDispatcher::instance().dispatchEventWith(CLEAN_TOOLTIP);
    if (auto call = _toltipDelay.lock()) call->cancel();
    _toltipDelay.reset();
}

void PlayerView::showTooltip(engine::DisplayObject* target) {
    // Clears the handle quietly, so a later hover can start a new wait. The target may have gone
    // during the delay, so its pointer serves only as a map key and the weak origin decides.
    closeTooltip(false);
    auto found = _tooltipDataMap.find(target);
    if (found == _tooltipDataMap.end()) return;
    auto origin = found->second.origin.lock();
    if (!origin) return;
    CustomEventDispatcher::instance().dispatchEventWith(
        ADD_TOOLTIP, false,
        engine::Value::object({{"title", found->second.title},
                               {"message", found->second.message},
                               {"origin", engine::Value::native<engine::DisplayObject>(origin)},
                               {"direction", found->second.direction}}));
}

std::shared_ptr<engine::Quad> PlayerView::initSkillIcon(const engine::Point& position, const Skill& skill) {
    const auto& description = skill.resourceDescription();
    std::shared_ptr<engine::Quad> icon;
    if (description && !description->genericView().empty())
        if (auto picture = GameAssetManager::instance().getTexture(description->genericView(), GameAssetManager::COMMON))
            icon = engine::Image::create(picture);
    // Reached when the skill has no description, names no picture, or its texture is not found.
    if (!icon) {
        // Any colour tells the icons apart; it is cosmetic, never the battle's generator.
        const auto colour = static_cast<std::uint32_t>(engine::UnseededRandom::next() * 0xFFFFFF);
        icon = engine::Quad::create(SKILL_ICON_SIZE, SKILL_ICON_SIZE, colour);
    }
    // A whole-number pivot centres the icon on the position; the 50 by 50 square gets 25, 25.
    icon->setPivot(std::round(icon->width() / 2), std::round(icon->height() / 2));
    icon->setPosition(position.x, position.y);
    icon->setName("visible" + skill.useType());
    const std::string title = skill.useType() == "aura" && description ? description->longName() : skill.name();
    hookUpTooltip(*icon, title, skill.description(), skill.useType() == "defensive" ? "horizontal" : "vertical");
    return icon;
}

std::optional<IPlayerView::HeroFrame> PlayerView::heroFrame() const {
    if (!_anim) return std::nullopt;
    return HeroFrame{_anim->position(), _anim->width(), _anim->height()};
}

std::optional<engine::Rectangle> PlayerView::healthBarArea(const engine::DisplayObject& space) const {
    const engine::DisplayObjectContainer* bars = _progressMain ? _progressMain->parent() : nullptr;
    if (!bars) return std::nullopt;
    // The main bar shrinks with the health, and the bars' holder also holds their sparks: the
    // full bar is the main bar's picture at its full width, mirrored or not.
    const engine::Point a = space.globalToLocal(bars->localToGlobal({_progressMain->x(), _progressMain->y()}));
    const engine::Point b = space.globalToLocal(
        bars->localToGlobal({_progressMain->x() + _fullWidth, _progressMain->y() + _progressMain->height()}));
    // In a mirrored container the second corner lies left of the first. Corners at x 600 and 400
    // still give a left edge of 400 and a positive width of 200.
    return engine::Rectangle{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

std::optional<engine::Point> PlayerView::attachmentBonePosition() const {
    if (!_anim) return std::nullopt;
    const std::string bone = _anim->attachmentBone();
    if (bone.empty()) return std::nullopt;
    return _anim->boneWorldPosition(bone);
}

void PlayerView::clean() {
    _anim.reset();
    // Hooked targets can outlive the view, so their listeners are taken off here while the records
    // still hold the ids.
    for (auto& [target, record] : _tooltipDataMap)
        if (auto origin = record.origin.lock(); origin && record.listener) origin->removeEventListener(record.listener);
    _tooltipDataMap.clear();
    closeTooltip(false);
    // A return left waiting would put the view back on the clock after it has been removed below.
    if (auto call = _clockReturn.lock()) call->cancel();
    if (const auto& clock = animationClock()) {
        if (_ps) clock->remove(_ps.get());
        clock->remove(this);
    }
    _onClock = false;
    if (_ps) {
        _ps->removeFromParent();
        _ps->dispose();
    }
    _ps.reset();
    // Without the main bar, later updateHealth calls return at once and cannot attach the view
    // again.
    _progressMain.reset();
    _progressHit.reset();
}

}  // namespace vortalis
