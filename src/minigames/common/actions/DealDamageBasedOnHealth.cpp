/*
 * Turns a health ratio into a damage amount, plays a charge-up timed by the same ratio, then deals
 * the amount through DealDamage. execute fixes ratio and damage in a Run and schedules the bursts
 * and one strike on the gameplay clock. The end of the strike's main tween calls land, which deals
 * the hit and then releases the end-of-turn hold. _runs owns the pending Runs while callbacks hold
 * them weakly, so a dropped Run silences its callbacks. Without a clock the hit lands at once.
 */
#include "minigames/common/actions/DealDamageBasedOnHealth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr std::string_view HEALTH_BINS = "healthBins";
constexpr std::string_view SOURCE = "source";
constexpr std::string_view RATIO = "ratio";
constexpr std::string_view CLOUD_TEXTURE = "smokeTexture";
constexpr std::string_view SAW_TEXTURE = "sawTexture";
constexpr std::string_view BLAST_TEXTURE = "comet_Texture";
constexpr double BURST_STEP = 0.1;
constexpr double BURST_TIME = 0.3;
constexpr double BURST_DELAY_SCALE = 3.3;
constexpr double BURST_SIDE_DISTANCE = 280;
constexpr double BURST_DROP = 20;
// More bursts than this cannot come from a ratio within [0, 1]; a stranger ratio is cut off.
constexpr int MAX_BURSTS = 20;
constexpr double STRIKE_SCALE = 3.5;
constexpr double STRIKE_OFFSET = 0.7;
constexpr double STRIKE_HEALTH_MARGIN = 0.2;

// Takes alpha from the top byte and scales each channel to 0..1: 0xFFFF3399 gives red 1, green
// 51/255 = 0.2, blue 153/255 = 0.6 and alpha 1.
engine::ParticleColor argb(std::uint32_t value) {
    return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0,
            ((value >> 24) & 0xFF) / 255.0};
}
engine::Point center() {
    return {static_cast<double>(LayoutHelper::getCenterX()), static_cast<double>(LayoutHelper::getCenterY())};
}
}  // namespace

// State of one execute, shared by its delayed calls and tweens. The players are held weakly, so a
// pending run does not keep them alive.
struct DealDamageBasedOnHealth::Run {
    std::shared_ptr<EndOfTurnHold> hold;
    std::weak_ptr<Player> sourcePlayer;
    std::weak_ptr<Player> targetEnemy;
    double damage = 0;
    engine::Value type;
    std::shared_ptr<engine::ParticleSystem> main;
    std::shared_ptr<engine::ParticleSystem> cloud;
    std::vector<std::shared_ptr<engine::ParticleSystem>> bursts;
    std::shared_ptr<engine::Image> blast;
    std::vector<engine::DelayedCallHandle> calls;
    // Set by land or clean; after that a second land returns early and an arriving burst no longer
    // feeds the main emitter.
    bool landed = false;
};

DealDamageBasedOnHealth::DealDamageBasedOnHealth(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

// The scheduled callbacks capture this as a raw pointer, so they must be stopped before the object
// goes.
DealDamageBasedOnHealth::~DealDamageBasedOnHealth() { clean(); }

// Rows run from the highest ratio down because damageForRatio stops at the first match; in another
// order some rows would never be reached.
engine::Value DealDamageBasedOnHealth::defaultHealthBins() {
    engine::Value bins = engine::Value::array();
    const std::pair<double, double> rows[] = {{0.9, 15}, {0.75, 20}, {0.45, 25}, {0.3, 30}, {0.06, 40}, {0, 45}};
    for (const auto& [ratio, value] : rows)
        bins.push(engine::Value::object({{std::string(RATIO), ratio}, {std::string(ActionSupport::VALUE), value}}));
    return bins;
}

// The comparison is strict. With the default rows 0.5 passes over 0.9 and 0.75, matches 0.45 and
// gives 25, while exactly 0.9 falls to the next row and gives 20. A ratio of 0 matches no default
// row.
double DealDamageBasedOnHealth::damageForRatio(const engine::Value& healthBins, double ratio) {
    for (std::size_t i = 0; i < healthBins.size(); ++i) {
        const engine::Value bin = healthBins.at(i);
        if (bin.get(RATIO).toNumber() < ratio) return bin.get(ActionSupport::VALUE).toNumber();
    }
    return 0;
}

// Full health gives 0.2 x 3.5 + 0.7 + 0.4 = 1.8 s, no health 1.2 x 3.5 + 1.1 = 5.3 s. execute
// repeats this sum without STRIKE_TIME for its strike call, so the two must change together.
double DealDamageBasedOnHealth::landingTime(double ratio) {
    return (1 - ratio + STRIKE_HEALTH_MARGIN) * STRIKE_SCALE + STRIKE_OFFSET + STRIKE_TIME;
}

void DealDamageBasedOnHealth::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    MinigameManager& minigame = *_minigame;
    auto run = std::make_shared<Run>();
    // Taken before the condition is checked, so the early return below has to release it.
    run->hold = EndOfTurnHold::take(minigame);

    engine::Value bins = ActionSupport::read(data, _params, HEALTH_BINS, defaultHealthBins());
    run->type = ActionSupport::read(data, _params, ActionSupport::TYPE);
    const std::shared_ptr<Player> owner = ActionSupport::owner(minigame, data, _params);
    const engine::Value condition = ActionSupport::read(data, _params, ActionSupport::CONDITION);
    const std::string source = ActionSupport::readText(data, _params, SOURCE, ActionSupport::SIDE_PLAYER);
    const std::shared_ptr<Player> enemy = ActionSupport::opponentOf(minigame, owner);
    const std::shared_ptr<Player> sourcePlayer = source == ActionSupport::SIDE_PLAYER ? owner : enemy;
    run->sourcePlayer = sourcePlayer;
    run->targetEnemy = enemy;

    if (!PlayerPropertyHelper::checkPlayerCondition(condition, enemy.get())) {
        run->hold->release();
        return;
    }

    double ratio = 0;
    // A missing player or a zero maximum leaves the ratio at 0. A quotient that is not finite is
    // also set to 0, since the delays and burst positions are computed from it.
    if (sourcePlayer && sourcePlayer->maxHealth() != 0) ratio = sourcePlayer->health() / sourcePlayer->maxHealth();
    if (!std::isfinite(ratio)) ratio = 0;
    run->damage = damageForRatio(bins, ratio);

    const engine::Point middle = center();
    run->cloud = ActionVisuals::createEmitter(minigame, PexConfigs::CLOUD, CLOUD_TEXTURE);
    run->cloud->setX(middle.x);
    run->cloud->setY(middle.y);
    run->cloud->settings().speed *= 3;
    run->cloud->setAlpha(0.5);
    run->cloud->setCapacity(static_cast<int>(run->cloud->capacity() * 0.6));
    run->cloud->start();

    run->main = ActionVisuals::createEmitter(minigame, PexConfigs::HEAL, SAW_TEXTURE);
    auto& settings = run->main->settings();
    settings.startColor = argb(0xFFFF3399);
    settings.startColorVariance = argb(0xFF550000);
    settings.endColor = argb(0xFFFF72C6);
    settings.endColorVariance = argb(0xFF220022);
    settings.speed += 60;
    settings.lifespan *= 0.6;
    run->main->setCapacity(130);
    run->main->setX(middle.x);
    run->main->setY(middle.y);
    run->main->start();

    std::weak_ptr<Run> weakRun = run;
    int bursts = 0;
    // Starting one step below the ratio gives even full health a burst. Higher r fires earlier:
    // from ratio 0.5 the burst for 0.9 comes after 0.33 s and the one for 0.4 after 1.98 s, so the
    // bursts walk along the bar down to the current health.
    for (double r = ratio - BURST_STEP; r < 1 && bursts < MAX_BURSTS; r += BURST_STEP, ++bursts) {
        run->calls.push_back(ActionVisuals::delayedCall((1 - r) * BURST_DELAY_SCALE, [this, weakRun, r] {
            if (auto held = weakRun.lock()) burst(held, r);
        }));
    }
    // From here on _runs keeps the Run alive; the callbacks alone would let it expire when execute
    // returns.
    _runs.push_back(run);
    const double strikeDelay = (1 - ratio + STRIKE_HEALTH_MARGIN) * STRIKE_SCALE + STRIKE_OFFSET;
    auto strikeCall = ActionVisuals::delayedCall(strikeDelay, [this, weakRun] {
        if (auto held = weakRun.lock()) strike(held);
    });
    if (strikeCall.expired()) {
        // Without a gameplay clock there is nothing to wait on.
        land(run);
        return;
    }
    run->calls.push_back(strikeCall);
}

void DealDamageBasedOnHealth::burst(const std::shared_ptr<Run>& run, double ratio) {
    if (!_minigame) return;
    auto player = run->sourcePlayer.lock();
    if (!player) return;
    const engine::Point bar = player->hpBarStartPoint();
    // Mirrors the offset for the right-side player: at ratio 0.5 the burst starts 280 x 0.5 = 140
    // from the bar's start point, added to x on the left side and subtracted on the right.
    const double side = player->rightSidePlayer() ? -1 : 1;
    auto emitter = ActionVisuals::createEmitter(*_minigame, PexConfigs::BURST, SAW_TEXTURE);
    emitter->setRotation(std::numbers::pi);
    emitter->setX(bar.x + side * BURST_SIDE_DISTANCE * ratio);
    emitter->setY(bar.y + BURST_DROP);
    emitter->settings().startColor = argb(0xFFFF0099);
    emitter->setCapacity(10);
    emitter->start(BURST_TIME);
    run->bursts.push_back(emitter);
    const engine::Point middle = center();
    auto tween = engine::Tween::create(emitter, BURST_TIME, engine::Transitions::EASE_IN);
    tween->moveTo(middle.x, middle.y);
    std::weak_ptr<Run> weakRun = run;
    std::weak_ptr<engine::ParticleSystem> weakEmitter = emitter;
    // Each arrival strengthens the main emitter, so six bursts raise its capacity from 130 to 310.
    // If the run has landed or been cleaned, this emitter was already retired there.
    tween->onComplete([weakRun, weakEmitter] {
        auto held = weakRun.lock();
        if (!held || held->landed) return;
        held->main->setCapacity(held->main->capacity() + 30);
        held->main->settings().speed += 20;
        ActionVisuals::retireEmitter(weakEmitter.lock());
    });
    if (const auto& clock = JugglerController::instance().gameplay()) clock->add(tween);
}

void DealDamageBasedOnHealth::strike(const std::shared_ptr<Run>& run) {
    auto enemy = run->targetEnemy.lock();
    const engine::Point bar = enemy ? enemy->hpBarStartPoint() : center();
    const auto& clock = JugglerController::instance().gameplay();
    std::weak_ptr<Run> weakRun = run;

    auto mainTween = engine::Tween::create(run->main, STRIKE_TIME, engine::Transitions::EASE_IN);
    mainTween->moveTo(bar.x, bar.y);
    mainTween->animate("lifespan", run->main->settings().lifespan / 10);
    mainTween->scaleTo(0.1);
    // The hit hangs on this tween alone; the cloud and the blast are only for show.
    mainTween->onComplete([this, weakRun] {
        if (auto held = weakRun.lock()) land(held);
    });

    run->cloud->setCapacity(run->cloud->capacity() * 3);
    auto cloudTween = engine::Tween::create(run->cloud, STRIKE_TIME, engine::Transitions::EASE_IN);
    // The emission point is relative to the cloud's own position, hence the subtraction: a cloud
    // at x 400 and a bar at x 100 give -300.
    cloudTween->animate(engine::ParticleSystem::EMITTER_X, bar.x - run->cloud->x());
    cloudTween->animate(engine::ParticleSystem::EMITTER_Y, bar.y - run->cloud->y());
    std::weak_ptr<engine::ParticleSystem> weakCloud = run->cloud;
    cloudTween->onComplete([weakCloud] { ActionVisuals::retireEmitter(weakCloud.lock()); });

    engine::DisplayObjectContainer* layer =
        _minigame && _minigame->effectsController() ? _minigame->effectsController()->topLayer() : nullptr;
    std::shared_ptr<engine::Texture> blastTexture = layer ? BlockAssets::instance().getTexture(BLAST_TEXTURE) : nullptr;
    if (blastTexture) {
        const engine::Point middle = center();
        run->blast = engine::Image::create(std::move(blastTexture));
        // The pivot is taken before rotation and scale are set, while width and height still
        // describe the plain image.
        run->blast->setPivotX(run->blast->width() / 2);
        run->blast->setPivotY(run->blast->height() / 2);
        run->blast->setRotation(std::numbers::pi / 4);
        run->blast->setScale(2);
        run->blast->setX(middle.x);
        run->blast->setY(middle.y);
        layer->addChild(run->blast);
        auto blastTween = engine::Tween::create(run->blast, 0.075, engine::Transitions::EASE_IN);
        // 0.1 s of waiting and 0.075 s of growth end the blast 0.175 s into the 0.4 s strike.
        blastTween->setDelay(0.1);
        blastTween->scaleTo(40);
        std::weak_ptr<engine::Image> weakBlast = run->blast;
        blastTween->onComplete([weakBlast] {
            if (auto blast = weakBlast.lock()) blast->removeFromParent(true);
        });
        if (clock) clock->add(blastTween);
    }
    if (clock) {
        clock->add(mainTween);
        clock->add(cloudTween);
    } else {
        land(run);
    }
}

void DealDamageBasedOnHealth::land(const std::shared_ptr<Run>& run) {
    if (run->landed) return;
    run->landed = true;
    forget(run);
    if (_minigame) {
        if (!_dealDamage) _dealDamage = std::make_shared<DealDamage>(engine::Value::object(), _minigame);
        _dealDamage->execute(nullptr, engine::Value::object({{std::string(ActionSupport::VALUE), run->damage},
                                                             {std::string(ActionSupport::TYPE), run->type},
                                                             {std::string(ActionSupport::USE_TYPE),
                                                              std::string(ActionSupport::USE_OFFENSIVE)}}));
    }
    // Released after the damage is dealt, so the turn is still held while the hit is applied.
    run->hold->release();
    ActionVisuals::retireEmitter(run->main);
    // Without a clock the cloud's own tween never ran.
    ActionVisuals::retireEmitter(run->cloud);
    for (const auto& emitter : run->bursts) ActionVisuals::retireEmitter(emitter);
}

void DealDamageBasedOnHealth::forget(const std::shared_ptr<Run>& run) {
    _runs.erase(std::remove(_runs.begin(), _runs.end(), run), _runs.end());
}

void DealDamageBasedOnHealth::clean() {
    // The local list keeps the Runs alive through the loop while _runs is already empty.
    const auto runs = std::move(_runs);
    _runs.clear();
    for (const auto& run : runs) {
        run->landed = true;
        for (const auto& call : run->calls) ActionVisuals::cancelDelayedCall(call);
        // Without this a strike in flight could still reach its end and call land.
        if (const auto& clock = JugglerController::instance().gameplay()) {
            if (run->main) clock->removeTweens(run->main);
            if (run->cloud) clock->removeTweens(run->cloud);
            if (run->blast) clock->removeTweens(run->blast);
        }
        if (run->main) {
            run->main->removeFromParent();
            run->main->dispose();
        }
        ActionVisuals::retireEmitter(run->cloud);
        for (const auto& emitter : run->bursts) ActionVisuals::retireEmitter(emitter);
        if (run->blast) run->blast->removeFromParent(true);
    }
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _callback = nullptr;
    // A later execute now returns at once, and the destructor's own clean finds nothing left to
    // stop.
    _minigame = nullptr;
}

}  // namespace vortalis
