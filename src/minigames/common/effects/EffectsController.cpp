/*
 * Draws the battle's short-lived effects: bursts, lines, rings, warps of the gems, screen shake,
 * spell orbits, block swirls and the closing sequence. init must run first, since it creates the
 * two layers and the shared emitters that the rest relies on. Requests either act at once or wait
 * on the gameplay clock, while advanceTime carries the work of each step. The shared emitters are
 * aimed, and where needed recoloured, just before they emit. clean takes everything down, after
 * which the add methods and advanceTime do nothing.
 */
#include "minigames/common/effects/EffectsController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/ITweenTarget.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/events/Event.h"
#include "engine/particles/ParticleSystem.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "minigames/StageAnchors.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/ManaSupport.h"
#include "minigames/common/explosions/ExplosionController.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/spells/Spell.h"
#include "socialTemplate/resources/AccountCache.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/SmoothCurve.h"
#include "utils/sounds/SoundFade.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {

namespace {

// The shared emitters are moved whole, their living particles with them, when the window
// changes shape (see followStage): the layer's points are turned into their own space.
void emitAt(engine::ParticleSystem& emitter, const engine::Point& point) {
    // An emitter shifted to x = 40 that has to emit at layer x = 100 gets 60 as its own position.
    emitter.setEmitterPosition(point.x - emitter.x(), point.y - emitter.y());
}

constexpr std::string_view POTION_USE_TYPE = "potion";
constexpr double TWO_PI = 2 * std::numbers::pi;

double random() { return engine::UnseededRandom::next(); }

engine::Point normalised(engine::Point vector) {
    // A zero vector comes back unchanged instead of being divided by its length, so callers see no
    // direction rather than NaN. For example, (3, 4) has length 5 and becomes (0.6, 0.8).
    const double length = std::hypot(vector.x, vector.y);
    if (length > 0) {
        vector.x /= length;
        vector.y /= length;
    }
    return vector;
}

engine::ParticleColor withAlpha(engine::ParticleColor color, double alpha) {
    color.alpha = alpha;
    return color;
}

// The mana colour of the type, white for a type without one.
engine::ParticleColor colourOf(std::string_view type) { return ManaSupport::manaColor(type, 1); }

}  // namespace

// The listener captures a raw this, so it has to be removed even when clean was not called. clean
// resets _listening, which keeps the removal from running twice.
EffectsController::~EffectsController() {
    if (_listening) CustomEventDispatcher::instance().removeEventListenersOf(this);
}

// Creates an emitter on the top layer, so that layer must exist before the first call. With
// onClock false the caller has to advance the emitter itself, as advanceTime does for the burst.
std::shared_ptr<engine::ParticleSystem> EffectsController::makeEmitter(const engine::ParticlePreset& preset,
                                                                       std::string_view texture, bool onClock) {
    auto emitter = engine::ParticleSystem::create(preset, BlockAssets::instance().getTexture(texture));
    _topLayer->addChild(emitter);
    if (onClock)
        if (auto clock = _clock.lock()) clock->add(emitter);
    return emitter;
}

void EffectsController::init(MinigameManager* minigame) {
    _minigame = minigame;
    // Fetched before any emitter is made, because makeEmitter registers them on this clock. It is
    // held weakly, so each later use locks it and copes with its absence.
    _clock = JugglerController::instance().gameplay();
    _bottomLayer = engine::DisplayObjectContainer::create();
    _topLayer = engine::DisplayObjectContainer::create();
    _bottomLayer->setTouchable(false);
    _topLayer->setTouchable(false);

    // Created and placed like the others, though nothing in a battle makes it emit.
    _bubbles = makeEmitter(PexConfigs::DRAIN, BUBBLE_TEXTURE, true);
    _bubbles->setCapacity(300);
    {
        auto& bubbles = _bubbles->settings();
        bubbles.emitAngle = -std::numbers::pi / 2;
        bubbles.emitAngleVariance = 0;
        bubbles.speed = 32;
        bubbles.startSize = 8;
        bubbles.endSize = 7;
        bubbles.lifespan = 1.3;
        bubbles.startColor.alpha = 0.5;
        bubbles.endColor.alpha = 0.5;
    }

    _line = makeEmitter(PexConfigs::FIREBALL, FIREBALL_TEXTURE, true);
    _line->settings().endSize *= 3;
    _line->settings().startSize *= 2;

    _ring = makeEmitter(PexConfigs::CIRCLE, RING_TEXTURE, true);

    _orbitRing = makeEmitter(PexConfigs::CIRCLE, ORBIT_RING_TEXTURE, true);
    {
        auto& orbit = _orbitRing->settings();
        orbit.startColor = {1, 1, 1, 1};
        orbit.endColor = {1, 1, 1, 0};
        orbit.startColorVariance = {0, 0, 0, 0};
        orbit.endColorVariance = {0, 0, 0, 0};
        orbit.speed = 0.5;
        orbit.speedVariance = 0;
        orbit.startSize = 27;
        orbit.endSize = 16;
        orbit.startSizeVariance = 0;
        orbit.endSizeVariance = 0;
        orbit.endRotation = std::numbers::pi;
        orbit.lifespan = 1.2;
        orbit.lifespanVariance = 0;
    }
    _orbitStar = makeEmitter(PexConfigs::SPELLCHARGEDSTAR, ORBIT_STAR_TEXTURE, true);
    _orbitStar->settings().startSize = 48;
    _orbitStar->settings().endSize = 48;

    _glow = makeEmitter(PexConfigs::SCALE_CIRCLE, GLOW_TEXTURE, true);

    // The burst serves every fading gem; the controller's own advance moves it, one clock
    // entry for all of them.
    _burst = makeEmitter(PexConfigs::BURST, BURST_TEXTURE, false);
    {
        auto& burst = _burst->settings();
        burst.endRotationVariance = 20;
        burst.startSize *= 0.8;
        burst.startSizeVariance *= 0.7;
        burst.endSize *= 0.8;
    }

    // Explosions need the match engine, so without a manager or its engine _explosions stays null,
    // and its users check for that.
    if (minigame && minigame->engine()) _explosions = ExplosionController::create(minigame->engine(), _bottomLayer);

    CustomEventDispatcher::instance().addEventListener(Block::BLOCK_DESTROY_EFFECT, engine::ListenerKey(this, 1),
                                                       [this](engine::Event& event) { onBlockDestroyEffect(event.data()); });
    _listening = true;
}

// Turns the gem's global position into the layer's space and fires the shared burst there.
// Position and colours are set right before populate because the emitter still carries those of
// the previously destroyed gem.
void EffectsController::onBlockDestroyEffect(const engine::Value& data) {
    if (_cleaned || !_burst) return;
    const engine::Value position = data.get("position");
    const engine::Point global{position.get("x").toNumber(), position.get("y").toNumber()};
    const engine::Point local = _topLayer->globalToLocal(global);
    const engine::ParticleColor colour = colourOf(data.get("type").toText());
    emitAt(*_burst, local);
    _burst->settings().startColor = colour;
    _burst->settings().endColor = colour;
    _burst->populate(BURST_PARTICLES, false);
}

// With no delay the call runs synchronously, before this method returns. Otherwise it waits on the
// gameplay clock and is dropped if the controller has been destroyed or cleaned by then. The weak
// pointer is empty unless a shared_ptr owns the controller, so delayed calls depend on that
// ownership.
void EffectsController::afterDelay(double seconds, std::function<void(EffectsController&)> call) {
    if (seconds <= 0) {
        call(*this);
        return;
    }
    auto clock = _clock.lock();
    if (!clock) return;
    std::weak_ptr<EffectsController> weak = weak_from_this();
    clock->delayCall(
        [weak, call = std::move(call)] {
            auto self = weak.lock();
            if (self && !self->_cleaned) call(*self);
        },
        seconds);
}

void EffectsController::addDestroyLineEffect(const engine::Point& source, const engine::Point& direction, double,
                                             double delay) {
    if (_cleaned || !_line) return;
    // Only the direction counts, not its length: (0, 2) becomes (0, 1), with an angle of pi / 2,
    // and the line travels LINE_LENGTH down the y axis. A zero direction gives angle 0 and an
    // emission point that stays at the start.
    const engine::Point unit = normalised(direction);
    const double angle = std::atan2(unit.y, unit.x);
    const engine::Point start = _topLayer->globalToLocal(source);
    // The tween moves this point rather than the emitter, so lines running at the same time each
    // keep their own position. The update callback shares ownership of it for as long as the tween
    // needs it.
    auto point = std::make_shared<engine::Point>(start);
    auto clock = _clock.lock();
    if (!clock) return;
    auto tween = engine::Tween::create(LINE_TIME, engine::Transitions::EASE_OUT);
    tween->animate(point, &engine::Point::x, start.x + LINE_LENGTH * unit.x);
    tween->animate(point, &engine::Point::y, start.y + LINE_LENGTH * unit.y);
    tween->setDelay(delay);
    std::weak_ptr<engine::ParticleSystem> line = _line;
    // The one line emitter serves every line at once: its particles stay where they were
    // dropped, so only the emission point and angle follow each moving point. The line runs
    // over the board's cells, wherever the board is moved to while it waits or runs.
    tween->onUpdate([line, point, angle, drift = boardDrift()] {
        auto emitter = line.lock();
        if (!emitter || emitter->isDisposed()) return;
        emitter->settings().emitAngle = -angle;
        emitAt(*emitter, *point + *drift);
        emitter->populate(LINE_PARTICLES_PER_STEP);
    });
    clock->add(tween);
    keepTrackOf(tween);
}

void EffectsController::addDestroyCircleEffect(const engine::Point& source, int size, double delay) {
    if (_cleaned || !_ring) return;
    // Converted now, while the source is still valid for the present layout; boardDrift then adds
    // the board's vertical movement during the delay.
    const engine::Point local = _topLayer->globalToLocal(source);
    afterDelay(delay, [local, size, drift = boardDrift()](EffectsController& self) { self.startRing(local + *drift, size); });
}

void EffectsController::startRing(const engine::Point& point, int size) {
    if (!_ring) return;
    // The ring's size is expressed through the life of its particles: size 3 gives three times the
    // base lifespan. The emitter is shared, so the value is written anew for each ring before it
    // starts.
    _ring->settings().lifespan = CIRCLE_BASE_LIFESPAN * size;
    emitAt(*_ring, point);
    _ring->start(0.1);
}

void EffectsController::addWarpLineEffect(const engine::Point& point, bool vertical, double, double delay) {
    if (_cleaned) return;
    // The gems are weighed against the point where the board has taken it by the time the
    // warp starts: a window reshaped meanwhile moves the gems, and the old point would split
    // the board at the wrong row.
    afterDelay(delay, [onBoard = pinToBoard(point), vertical](EffectsController& self) {
        self.runWarpLine(self.unpinFromBoard(onBoard), vertical);
    });
}

// Pushes the gems on either side of a line through the point away from it. With vertical set the
// push is along y, otherwise along x. The side is judged by where the gem is drawn, the wait by
// where its cell lies, so a gem that is still moving is sorted by its actual place.
void EffectsController::runWarpLine(const engine::Point& point, bool vertical) {
    IGameEngine* board = _minigame ? _minigame->engine() : nullptr;
    auto clock = _clock.lock();
    if (!board || !board->engineSettings() || !clock) return;
    for (const NodePtr& cell : board->engineSettings()->nodesList()) {
        if (!cell || !cell->block()) continue;
        const BlockPtr& gem = cell->block();
        const engine::Point cellPosition = cell->globalPosition();
        // The wait is proportional to the distance from the point, which makes the push spread
        // over the board as a wave.
        const double wait = DISTANCE_FACTOR * std::hypot(point.x - cellPosition.x, point.y - cellPosition.y) * 0.4;
        const engine::Point gemPosition = gem->globalCoordinates();
        engine::Point force;
        if (vertical) {
            // The row through the point stays where it is.
            if (std::abs(gemPosition.y - point.y) <= WARP_ROW_TOLERANCE) continue;
            // With the point at y = 300, a gem at 360 gets +WARP_LINE_FORCE and one at 240 gets
            // -WARP_LINE_FORCE.
            force = {0, gemPosition.y > point.y ? WARP_LINE_FORCE : -WARP_LINE_FORCE};
        } else {
            if (std::abs(gemPosition.x - point.x) <= WARP_ROW_TOLERANCE) continue;
            force = {gemPosition.x > point.x ? WARP_LINE_FORCE : -WARP_LINE_FORCE, 0};
        }
        // The push holds just the gem, and weakly: a gem destroyed during the wait is not kept
        // alive for it, and the callback then does nothing.
        std::weak_ptr<IBlock> weakGem = gem;
        clock->delayCall(
            [weakGem, force] {
                if (auto held = weakGem.lock()) held->addEffectForce(force);
            },
            wait);
    }
}

void EffectsController::addWarpCircleEffect(const engine::Point& point, double power, double, double delay) {
    if (_cleaned) return;
    // As the warp line, about the point where the board has taken it.
    afterDelay(delay, [onBoard = pinToBoard(point), power](EffectsController& self) {
        self.runWarpCircle(self.unpinFromBoard(onBoard), power);
    });
}

// Pushes each gem along the line between the centre and its cell, with a strength that does not
// depend on distance; distance sets only the wait. The power scales the force, and a negative one
// reverses its direction.
void EffectsController::runWarpCircle(const engine::Point& point, double power) {
    IGameEngine* board = _minigame ? _minigame->engine() : nullptr;
    auto clock = _clock.lock();
    if (!board || !board->engineSettings() || !clock) return;
    for (const NodePtr& cell : board->engineSettings()->nodesList()) {
        if (!cell || !cell->block()) continue;
        const engine::Point cellPosition = cell->globalPosition();
        engine::Point vector{point.x - cellPosition.x, point.y - cellPosition.y};
        const double distance = std::hypot(vector.x, vector.y);
        // A gem right under the centre goes the way its cell lies on the board.
        vector = normalised(distance == 0 ? cell->position() : vector);
        // The vector points from the cell to the centre, hence the minus sign. With the centre at
        // (100, 100) and a cell at (160, 180) it is (-60, -80), normalised to (-0.6, -0.8), so the
        // force is (0.6, 0.8) times WARP_CIRCLE_FORCE and the power.
        const engine::Point force{vector.x * -WARP_CIRCLE_FORCE * power, vector.y * -WARP_CIRCLE_FORCE * power};
        std::weak_ptr<IBlock> weakGem = cell->block();
        auto push = [weakGem, force] {
            if (auto held = weakGem.lock()) held->addEffectForce(force);
        };
        const double wait = DISTANCE_FACTOR * distance / 3;
        // The gem at the centre has no distance to wait for and is pushed immediately instead of
        // through the clock.
        if (wait <= 0) push();
        else clock->delayCall(std::move(push), wait);
    }
}

void EffectsController::addSpellReadyNowEffect(const engine::Point& point) {
    if (_cleaned || !_glow) return;
    // The point is taken as it stands, in the layer's coordinates, unlike the line and ring
    // sources, which are global.
    emitAt(*_glow, point);
    _glow->populate(READY_GLOW_PARTICLES);
    if (_minigame && _minigame->soundProxy()) _minigame->soundProxy()->playSound(SoundProxy::SPELL_READY_SOUND);
}

// Shakes add up but stop at MAX_SHAKE, so a series of hits cannot throw the layers further than
// that limit. Each new shake also restarts the jolt interval at 0.01 seconds, which makes the
// movement quick again even if an earlier shake was already slowing down.
void EffectsController::addShake(double power) {
    if (_cleaned) return;
    _shakePower = std::min(_shakePower + power, MAX_SHAKE);
    _shakeDelay = 0.01;
    _shakeTS = 0;
}

// Layers are kept weakly: being shaken does not prolong a layer's life, and one that has gone is
// passed over when the layers are placed.
void EffectsController::addShakeLayer(const std::shared_ptr<engine::DisplayObject>& layer) {
    if (layer && !_cleaned) _shakeLayer.push_back(layer);
}

// Sets absolute positions instead of adding to the current ones, so jolts do not accumulate and
// (0, 0) restores the resting place. That place includes the layout's horizontal shift, which
// would be lost if x were set to dx alone.
void EffectsController::placeShakenLayers(double dx, double dy) {
    const double shift = LayoutHelper::getShiftX();
    for (const auto& weak : _shakeLayer) {
        if (auto layer = weak.lock()) {
            layer->setX(shift + dx);
            layer->setY(dy);
        }
    }
}

// Moves the layers in separate jolts that grow weaker and rarer. Time is gathered until the
// current interval has passed; then the interval grows by a fifth and the power falls by a
// seventh. From 0.01 seconds and power 5, the first jolt leaves 0.012 seconds and about 4.29.
void EffectsController::updateShake(double seconds) {
    if (_shakePower == 0) return;
    _shakeTS += seconds;
    if (_shakeTS < _shakeDelay) return;
    const double previous = _shakePower;
    _shakeDelay += _shakeDelay / 5;
    _shakePower -= _shakePower / 7;
    _shakeTS = 0;
    double dx = 0;
    double dy = 0;
    if (_shakePower > 1) {
        // The jolt uses the power from before this step's decay and is cut to whole units: a power
        // of 5 and a draw of 0.75 give trunc(0.5 * 5) = 2.
        dx = std::trunc((2 * random() - 1) * previous);
        dy = std::trunc((2 * random() - 1) * previous);
    } else {
        // Once the decayed power is 1 or less the shake is over. dx and dy are still 0 here, so
        // the placement below puts the layers back at rest.
        _shakePower = 0;
    }
    placeShakenLayers(dx, dy);
}

void EffectsController::stopAllEffects() {
    _shakePower = 0;
    placeShakenLayers(0, 0);
}

void EffectsController::updateSpellEffects() {
    // Counts calls, not seconds, so the orbits turn by a fixed step on each advance.
    ++_frame;
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    if (!players) return;
    // Copies: a swirl's listener may run while the lists are walked.
    const std::shared_ptr<Player> enemy = players->currentEnemy();
    const std::shared_ptr<Player> current = players->currentPlayer();
    if (enemy) updatePlayerSpells(enemy);
    if (current) updatePlayerSpells(current);
}

// Does two independent things for each spell: a ready spell that is not a potion and has mana bars
// gets a new pair of orbit particles, and a swirl is created, turned or retired as the spell's
// block begins, lasts or ends.
void EffectsController::updatePlayerSpells(const std::shared_ptr<Player>& player) {
    // The factor 2 * TWO_PI makes two full turns in ORBIT_FRAMES advances, so halfway through the
    // cycle the orbit has gone round exactly once.
    const double angle = static_cast<double>(_frame % ORBIT_FRAMES) / ORBIT_FRAMES * 2 * TWO_PI;
    AbilitiesController* abilities = _minigame->abilitiesController();
    for (const auto& spell : player->spells()) {
        if (!spell) continue;
        const engine::Point& charge = spell->chargePoint();
        if (spell->isReady() && spell->abilityUseType() != POTION_USE_TYPE && !spell->mana().empty()) {
            const auto& bars = spell->mana();
            // A spell with several bars gets the colour of a randomly picked one on each advance:
            // with three bars a draw of 0.5 picks index 1. The min keeps a draw of 1 from reaching
            // past the last bar.
            const std::size_t pick =
                bars.size() == 1 ? 0 : std::min(bars.size() - 1, static_cast<std::size_t>(random() * bars.size()));
            const engine::ParticleColor colour = colourOf(bars[pick].type());
            const double x = charge.x + ORBIT_RADIUS * std::cos(angle);
            const double y = charge.y + ORBIT_RADIUS * std::sin(angle);
            auto& ring = _orbitRing->settings();
            ring.speed = 0.1;
            ring.speedVariance = 0;
            ring.emitAngle += random() * 2 * TWO_PI;
            ring.startColor = withAlpha(colour, 1);
            ring.endColor = withAlpha(colour, 0);
            // Both emitters are shared by all orbiting spells, so place and colours are set for
            // this spell immediately before its single particles are made.
            emitAt(*_orbitRing, {x, y});
            emitAt(*_orbitStar, {x, y});
            _orbitStar->settings().startColor = withAlpha(colour, 1);
            _orbitStar->settings().endColor = withAlpha(colour, 0);
            _orbitRing->populate(1, false);
            _orbitStar->populate(1, false);
        }

        // The player's id is part of the key because both players can have a spell in the same
        // slot.
        const std::string key = spell->slotId() + player->id();
        const bool blocked = abilities && abilities->checkBlock(spell->abilityUseType(), player);
        auto found = _blockedSpellsEffects.find(key);
        if (blocked && found == _blockedSpellsEffects.end()) {
            auto swirl = engine::ParticleSystem::create(PexConfigs::PRETZEL, BlockAssets::instance().getTexture(FIREBALL_TEXTURE));
            swirl->setX(charge.x + SWIRL_OFFSET_X);
            swirl->setY(charge.y);
            swirl->settings().emitAngle += random() * TWO_PI;
            swirl->start();
            if (auto clock = _clock.lock()) clock->add(swirl);
            _topLayer->addChild(swirl);
            _blockedSpellsEffects.emplace(key, std::move(swirl));
        } else if (blocked) {
            found->second->settings().emitAngle += SWIRL_TURN_PER_ADVANCE;
            // The button may have moved with a change of the window's shape.
            found->second->setX(charge.x + SWIRL_OFFSET_X);
            found->second->setY(charge.y);
        } else if (found != _blockedSpellsEffects.end()) {
            // Taken out of the map before it is retired, so the entry is gone even if retiring
            // runs a listener, and a new block on the same spell starts a fresh swirl while this
            // one fades.
            auto swirl = std::move(found->second);
            _blockedSpellsEffects.erase(found);
            retireSwirl(swirl);
        }
    }
}

// Remembers something placed on the clock so that clean can remove it. The references are weak, so
// an animation that has finished is not held here; its expired entry stays until the list has
// reached 64 and is swept by the next addition.
void EffectsController::keepTrackOf(std::weak_ptr<engine::IAnimatable> made) {
    // Lines and rings come by the dozen in a cascade: forget the ones that are over.
    if (_madeOnClock.size() >= 64)
        std::erase_if(_madeOnClock, [](const auto& weak) { return weak.expired(); });
    _madeOnClock.push_back(std::move(made));
}

void EffectsController::retireSwirl(const std::shared_ptr<engine::ParticleSystem>& swirl) {
    // The swirl has left _blockedSpellsEffects by now, so this list is how clean still finds it
    // while its last particles fade.
    keepTrackOf(swirl);
    // ActionVisuals retires on "complete" once the last particle is gone: off the layer,
    // disposed, and so off the clock.
    ActionVisuals::retireEmitter(swirl);
}

// Now and then gives a gem with the hallucinogen property another picture, chosen from the faces
// listed in that property's parameter. A parameter that is not an array, or is empty, leaves the
// gem as it is, and so does a face for which no image can be made.
void EffectsController::updateHallucinogens() {
    IGameEngine* board = _minigame ? _minigame->engine() : nullptr;
    if (!board || !board->engineSettings() || !board->engineSettings()->logicManager()) return;
    // A copy: changing a gem's picture never changes the list, but a listener might.
    const BlockList gems = board->engineSettings()->logicManager()->blockList();
    for (const BlockPtr& gem : gems) {
        // Drawn first, because the chance test rejects a gem more cheaply than the property lookup
        // does.
        const double draw = random();
        if (!gem || draw >= HALLUCINOGEN_CHANCE || !gem->hasProperty(BlockProperties::HALLUCINOGEN)) continue;
        const engine::Value faces = gem->getPropertyParam(BlockProperties::HALLUCINOGEN);
        if (!faces.isArray() || faces.size() == 0) continue;
        const std::size_t pick = std::min(faces.size() - 1, static_cast<std::size_t>(random() * faces.size()));
        if (auto clip = BlockAssets::instance().createImage(faces.at(pick).toText())) gem->changeGraphic(clip, true);
    }
}

// The order matters for the shake: one reported by the explosions is added before updateShake, so
// it already counts in this step. The burst is advanced here by hand because init left it off the
// clock.
void EffectsController::advanceTime(double seconds) {
    if (_cleaned) return;
    updateSpellEffects();
    if (_explosions && _explosions->takeShake()) addShake(EXPLOSION_SHAKE);
    updateShake(seconds);
    if (_burst) _burst->advanceTime(seconds);
    updateHallucinogens();
}

// Sends a cloud of smoke from the spell's button along a random zig-zag towards the middle of the
// screen, thinning on the way. A smooth base path is built first, then a track that swings around
// it, and a tween over the track's length moves the emitter. Without a clock the cloud is still
// put on the layer, but nothing moves it.
void EffectsController::showImune(const Spell& spell) {
    if (_cleaned || !_topLayer) return;
    auto clock = _clock.lock();
    auto cloud = engine::ParticleSystem::create(PexConfigs::CLOUD, BlockAssets::instance().getTexture(CLOUD_TEXTURE));
    {
        auto& smoke = cloud->settings();
        smoke.lifespan = 1;
        smoke.lifespanVariance = 1.5;
        smoke.speed = 100;
        smoke.startSize = 75;
        smoke.endSize = 50;
        smoke.endSizeVariance = 30;
        smoke.startColor = {0.4, 0, 0.9, 1};
        smoke.startColorVariance = {0.3, 0, 0.2, 0};
        smoke.endColor = {0.1, 0.1, 0.1, 1};
    }
    cloud->setCapacity(100);
    const engine::Point charge = spell.chargePoint();
    cloud->setEmitterPosition(charge.x, charge.y);
    cloud->start(IMMUNE_CLOUD_SECONDS);
    _topLayer->addChild(cloud);
    if (clock) clock->add(cloud);
    keepTrackOf(cloud);

    // From the button to somewhere about the middle of the screen, in zig-zags.
    const double centreX = LayoutHelper::getCenterX();
    const double centreY = LayoutHelper::getCenterY();
    // The height is drawn before the width, as this program has always drawn them.
    const double aimY = centreY * 0.5 + random() * centreY;
    const double aimX = centreX * 0.5 + random() * centreX;
    SmoothCurve path(std::make_shared<engine::Point>(charge), std::make_shared<engine::Point>(engine::Point{aimX, aimY}));
    path.pushControl(std::make_shared<engine::Point>(engine::Point{centreX, centreY + 100}));
    path.preCalculate();
    // Gives three to five turns; a draw of 0.5 makes 3 + 1 = 4.
    const int turns = 3 + static_cast<int>(3 * random());
    const double length = path.length();
    const bool firstPushLeft = random() <= 0.5;
    // The swing is drawn anew on each call of the lambda, and its fixed part shrinks as the turns
    // increase. For a path of length 600 with 4 turns it lies between 250 / 5 = 50 and 50 + 600 /
    // 6 = 150.
    auto track = std::make_shared<SmoothCurve>(ActionVisuals::buildSubTrack(
        path, turns, firstPushLeft, [length, turns] { return random() * length / 6 + 250.0 / (turns + 1); }));
    if (!clock) return;
    std::weak_ptr<engine::ParticleSystem> weakCloud = cloud;
    auto step = std::make_shared<double>(0);
    auto tween = engine::Tween::create(IMMUNE_TRACK_TIME);
    // The tween gets the distance only as a weak pointer; the update callback below is what keeps
    // it alive.
    tween->animate(std::weak_ptr<double>(step), track->length());
    tween->setDelay(IMMUNE_TRACK_DELAY);
    tween->onUpdate([weakCloud, track, step] {
        auto emitter = weakCloud.lock();
        if (!emitter || emitter->isDisposed()) return;
        const engine::Point at = track->getPointByDistance(*step);
        emitter->setEmitterPosition(at.x, at.y);
        // The part of the track still ahead, from 1 at the start to 0 at the end; a track of zero
        // length counts as finished, which avoids a division by zero. Halfway, at 0.5, the
        // lifespan is 0.6, the speed 35 and the capacity 150.
        const double left = track->length() > 0 ? 1 - *step / track->length() : 0;
        auto& smoke = emitter->settings();
        smoke.lifespanVariance = 1.5 * left;
        smoke.lifespan = 0.1 + left;
        smoke.endSize = 5 + 50 * left;
        smoke.endSizeVariance = 30 * left;
        smoke.speed = 10 + 50 * left;
        smoke.startSize = 5 + 75 * left;
        emitter->setCapacity(static_cast<int>(100 + 100 * left));
    });
    clock->add(tween);
    keepTrackOf(tween);
}

void EffectsController::followStage(std::weak_ptr<StageAnchors> anchors) {
    // Laid on the same stage again (the scene adds its effect layers more than once), the
    // shared emitters stay kept once.
    const bool again = !_stageAnchors.owner_before(anchors) && !anchors.owner_before(_stageAnchors);
    // The check above compares ownership, so it recognises the same stage without locking either
    // pointer. It has to be made before this assignment, which overwrites the pointer it compares
    // with.
    _stageAnchors = std::move(anchors);
    const auto followed = _stageAnchors.lock();
    if (!followed || again) return;
    // Each shared emitter serves one part of the screen: the board's gems, lines and rings
    // about the middle, the spells' orbits and glows on the bottom edge. Its particles go with
    // that part when the window changes shape rather than finish their lives where it was.
    for (const auto* board : {&_burst, &_line, &_ring})
        if (*board) followed->keep(*board, StageAnchors::middle);
    for (const auto* buttons : {&_orbitRing, &_orbitStar, &_glow})
        if (*buttons) followed->keep(*buttons, StageAnchors::bottom);
}

void EffectsController::keepOnStage(const std::shared_ptr<engine::DisplayObject>& piece, std::function<double()> anchor) {
    // Without a stage to follow the piece simply stays where it was put.
    if (auto anchors = _stageAnchors.lock()) anchors->keep(piece, std::move(anchor));
}

void EffectsController::followOnStage(std::function<double()> anchor, std::function<bool(double)> move,
                                      std::weak_ptr<const void> owner) {
    if (auto anchors = _stageAnchors.lock()) anchors->follow(std::move(anchor), std::move(move), std::move(owner));
}

// Walks from the manager to the board's layer and gives null as soon as a link is absent. The
// pointer is borrowed, so callers look the layer up again each time instead of keeping it across a
// delay.
engine::DisplayObjectContainer* EffectsController::boardLayer() const {
    IGameEngine* board = _minigame ? _minigame->engine() : nullptr;
    IEngineSettings* settings = board ? board->engineSettings() : nullptr;
    IDisplayManager* display = settings ? settings->displayManager().get() : nullptr;
    return display ? display->layer().get() : nullptr;
}

// Stores a point in the board layer's own space, so that it moves with the board until
// unpinFromBoard turns it back. Without a layer the global point is kept, and the false flag makes
// unpinFromBoard return it unconverted.
EffectsController::PinnedPoint EffectsController::pinToBoard(const engine::Point& point) const {
    const auto* layer = boardLayer();
    if (!layer) return {point, false};
    return {layer->globalToLocal(point), true};
}

engine::Point EffectsController::unpinFromBoard(const PinnedPoint& pinned) const {
    const auto* layer = pinned.onLayer ? boardLayer() : nullptr;
    return layer ? layer->localToGlobal(pinned.point) : pinned.point;
}

// Returns an offset that starts at (0, 0) and gathers the stage's vertical moves for as long as
// someone holds it. The follower has only a weak reference and answers false once the offset is
// gone. Effects therefore capture the pointer, not its value, and read it when they draw.
std::shared_ptr<engine::Point> EffectsController::boardDrift() {
    auto drift = std::make_shared<engine::Point>();
    std::weak_ptr<engine::Point> weak = drift;
    followOnStage(
        StageAnchors::middle,
        [weak](double offset) {
            const auto held = weak.lock();
            if (held) held->y += offset;
            return held != nullptr;
        },
        weak);
    return drift;
}

// Plays the closing sequence: the gems are blown apart, the music dips and returns, and a gradient
// fades in at the bottom of the screen. The gradient comes last because a missing texture ends the
// method early.
void EffectsController::endGameEffect(const engine::Point& point) {
    if (_cleaned) return;
    IGameEngine* board = _minigame ? _minigame->engine() : nullptr;
    IEngineSettings* settings = board ? board->engineSettings() : nullptr;
    // With the clip rectangle left in place, gems thrown past the layer's edge would be cut off
    // there.
    if (settings && settings->displayManager())
        if (const auto& layer = settings->displayManager()->layer()) layer->setClipRect(std::nullopt);
    if (settings && settings->logicManager())
        for (const BlockPtr& gem : settings->logicManager()->blockList())
            if (gem) gem->setUseBackForce(false);
    // The warp waits on the clock, so the clipping and the gems' back force are already switched
    // off when the pushes begin.
    addWarpCircleEffect(point, END_WARP_POWER, 0, END_WARP_DELAY);
    if (_minigame && _minigame->soundProxy()) _minigame->soundProxy()->playSound(SoundProxy::END_SEQUENCE);

    SoundManager& sounds = SoundManager::instance();
    const auto& music = AccountCache::instance().musicTransform();
    const double volume = music ? music->volume : 1;
    // Both halves of the dip use this: at a volume of 0.6 the music goes from 0.6 to 0.001 in 0.25
    // seconds and later from 0.001 back to 0.6 in 1.25. The delayed half captures no controller,
    // so the music returns even if the battle has been cleaned by then.
    auto fadeRequest = [](double seconds, double from, double to) {
        return engine::Value::object({{"name", engine::Value(std::string(MUSIC))},
                                      {"fade", engine::Value::native(std::make_shared<SoundFade>(seconds, from, to))}});
    };
    if (sounds.isPlaying(MUSIC)) sounds.addFade(fadeRequest(0.25, volume, 0.001));
    // The music comes back on the menu clock, which runs on the frames of the program whatever
    // the battle's clocks do, like a timer of the runtime.
    if (const auto& menu = JugglerController::instance().menu())
        menu->delayCall([fadeRequest, volume] { SoundManager::instance().addFade(fadeRequest(1.25, 0.001, volume)); },
                        END_MUSIC_RETURN_SECONDS);

    // A missing gradient is logged by the asset manager; the sequence goes on without it.
    auto texture = GameAssetManager::instance().getTexture(END_FADE_TEXTURE, GameAssetManager::COMMON);
    if (!texture) return;
    auto fade = engine::Image::create(std::move(texture));
    fade->setTextureSmoothing(engine::TextureSmoothing::None);
    fade->setWidth(LayoutHelper::getWidth() + 20);
    fade->setHeight(END_FADE_HEIGHT);
    fade->setX(0);
    fade->setY(LayoutHelper::getHeight() - END_FADE_HEIGHT);
    fade->setAlpha(0);
    _topLayer->addChild(fade);
    keepOnStage(fade, StageAnchors::bottom);
    if (auto clock = _clock.lock()) {
        auto tween = clock->tween(fade, END_FADE_TIME, {{engine::TweenProperties::ALPHA, END_FADE_ALPHA}});
        tween->setDelay(END_FADE_DELAY);
        keepTrackOf(tween);
    }
}

// Takes the effects down in dependency order and can be called again without effect. Emitters,
// swirls and tweens leave the clock first, since the clock would otherwise go on advancing them,
// and the layers go after the things they carry.
void EffectsController::clean() {
    if (_cleaned) return;
    if (_listening) CustomEventDispatcher::instance().removeEventListenersOf(this);
    _listening = false;
    // Returns the shaken layers to rest, which needs _shakeLayer, so that list is emptied only at
    // the end.
    stopAllEffects();
    // Set before the teardown below, so that delayed calls still on the clock find it and do
    // nothing.
    _cleaned = true;
    if (_explosions) _explosions->clean();
    _explosions.reset();
    auto clock = _clock.lock();
    for (auto* shared : {&_bubbles, &_line, &_ring, &_orbitRing, &_orbitStar, &_glow, &_burst}) {
        if (!*shared) continue;
        if (clock) clock->remove(*shared);
        (*shared)->removeFromParent(true);
        shared->reset();
    }
    for (auto& [key, swirl] : _blockedSpellsEffects) {
        if (clock) clock->remove(swirl);
        swirl->removeFromParent(true);
    }
    _blockedSpellsEffects.clear();
    // Covers what has no member of its own: line tweens, retired swirls, immunity clouds with
    // their tweens, and the closing fade.
    for (const auto& weak : _madeOnClock)
        if (auto made = weak.lock(); made && clock) clock->remove(made.get());
    _madeOnClock.clear();
    if (clock) clock->remove(this);
    for (auto* layer : {&_topLayer, &_bottomLayer}) {
        if (!*layer) continue;
        (*layer)->removeFromParent();
        (*layer)->dispose();
        layer->reset();
    }
    _minigame = nullptr;
    _shakeLayer.clear();
}

}  // namespace vortalis
