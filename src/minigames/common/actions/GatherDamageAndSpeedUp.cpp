/*
 * Collects damage values in _sum and converts them when the effect continues. The first execute of
 * a cycle reads the rates and zeroes the sum; continueEffect pays out through an AddTurnTime or a
 * SlowBlocks helper, depending on the battle mode, and then closes the cycle. The visuals have a
 * separate life: _effectsCreated guards their creation, and they last until remove or clean,
 * across payouts. Both helpers are kept as members so that they can be cleaned later, and the
 * speed helper also so that its change can be taken back.
 */
#include "minigames/common/actions/GatherDamageAndSpeedUp.h"

#include <cmath>
#include <string>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Tween.h"
#include "engine/core/NumberText.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/BattleManager.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/AddTurnTime.h"
#include "minigames/common/actions/SlowBlocks.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/players/Player.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
constexpr std::string_view LOG_CHANNEL = "minigame";
constexpr std::string_view ELECTRIC_SOUND = "electric";
constexpr std::string_view SPARK_TEXTURE = "sawTexture";
constexpr std::string_view GATHERED_SPEED_PERCENTS = "gatheredSpeedPercents";
constexpr std::string_view GATHERED_MOVES_PERCENTS = "gatheredMovesPercents";
constexpr std::string_view SPEED_PER_GATHER = "speedPerGather";
constexpr std::string_view MOVES_PER_GATHER = "movesPerGather";
constexpr std::string_view BASE_SPEED = "baseSpeed";
constexpr std::string_view BASE_MOVES = "baseMoves";
// Extra moves also bring time: a payout of 2 moves passes 6 as the time value and 2 as the turn
// value.
constexpr double SECONDS_PER_MOVE = 3;
constexpr double SPARKS_ABOVE_BOTTOM = 16;
constexpr int RUNNER_PARTICLES = 100;

std::string number(double value) { return engine::NumberText::format(value); }

// One leg of a runner to its next corner; on arrival the next leg, until it is stopped.
void runLeg(const std::shared_ptr<GatherDamageAndSpeedUp::NodeFollower>& runner,
            const std::array<engine::Point, 4>& corners) {
    const auto& clock = JugglerController::instance().gameplay();
    // The chain of legs ends here once the runner is stopped, has no emitter, or there is no
    // gameplay clock.
    if (!clock || runner->stopped || !runner->emitter) return;
    // Wraps after the last corner: from index 3 of 4 the next is 0.
    const int next = runner->index + 1 < runner->corners ? runner->index + 1 : 0;
    auto leg = engine::Tween::create(runner->emitter, runner->secondsPerSide);
    leg->animate(engine::ParticleSystem::EMITTER_X, corners[static_cast<std::size_t>(next)].x);
    leg->animate(engine::ParticleSystem::EMITTER_Y, corners[static_cast<std::size_t>(next)].y);
    // The callback holds the runner weakly, so a pending leg does not keep a dropped runner alive.
    // The corners are captured as a copy because the reference may not outlive this call.
    std::weak_ptr<GatherDamageAndSpeedUp::NodeFollower> weak = runner;
    leg->onComplete([weak, corners, next] {
        auto alive = weak.lock();
        if (!alive || alive->stopped) return;
        // Moved on only at arrival, so during a leg the index is still the corner the runner left.
        alive->index = next;
        runLeg(alive, corners);
    });
    clock->add(leg);
}
}  // namespace

GatherDamageAndSpeedUp::GatherDamageAndSpeedUp(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

// Marks the runners stopped, so a leg that completes later does not begin another.
GatherDamageAndSpeedUp::~GatherDamageAndSpeedUp() {
    for (const auto& runner : _runners)
        if (runner) runner->stopped = true;
}

// Needs a non-null _minigame, which execute checks first. The two speed rates stay raw values so
// that the payout can test whether they are numbers; the move rates are converted here.
void GatherDamageAndSpeedUp::openCycle(const engine::Value& data) {
    _gatheredSpeedPercents = ActionSupport::read(data, _params, GATHERED_SPEED_PERCENTS, 20);
    _gatheredMovesPercents = ActionSupport::readNumber(data, _params, GATHERED_MOVES_PERCENTS, 10);
    _speedPerGather = ActionSupport::read(data, _params, SPEED_PER_GATHER, -0.03);
    _movesPerGather = ActionSupport::readNumber(data, _params, MOVES_PER_GATHER, 1);
    _baseSpeed = ActionSupport::readNumber(data, _params, BASE_SPEED, 0);
    _baseMoves = ActionSupport::readNumber(data, _params, BASE_MOVES, 0);
    _gatherer = ActionSupport::owner(*_minigame, data, _params);
    _sum = 0;
    _cycleOpen = true;
}

void GatherDamageAndSpeedUp::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    const double value = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 0);
    if (!_cycleOpen) openCycle(data);
    // suspendEffect sets this flag as well, so a gather that follows a suspend builds no visuals
    // until remove has cleared it.
    if (!_effectsCreated) {
        _effectsCreated = true;
        playElectric();
        if (const auto gatherer = _gatherer.lock()) createEffects(*_minigame, *gatherer);
    }
    Debug::log("Gather +" + number(value), LOG_CHANNEL);
    _sum += value;
    // _registering is cleared by the first continueEffect and not set again, so later gathers no
    // longer play this sound.
    if (_sum > 0 && _registering) playElectric();
}

void GatherDamageAndSpeedUp::createEffects(MinigameManager& minigame, const Player& gatherer) {
    const engine::Point board = LayoutHelper::getBoardPosition();
    // Listed in order around the square, so that index + 1 is always a neighbouring corner. A
    // board at (100, 50) gives (100, 50), (549, 50), (549, 499) and (100, 499).
    _corners = {engine::Point{board.x, board.y}, engine::Point{board.x + BOARD_SIZE, board.y},
                engine::Point{board.x + BOARD_SIZE, board.y + BOARD_SIZE}, engine::Point{board.x, board.y + BOARD_SIZE}};

    // Without a view or a hero frame there are no sparks, but the runners still start.
    if (const auto frame = gatherer.view() ? gatherer.view()->heroFrame() : std::nullopt) {
        ActionVisuals::retireEmitter(_sparks);
        _sparks = ActionVisuals::createEmitter(minigame, PexConfigs::CURSED, SPARK_TEXTURE);
        engine::ParticleSettings& settings = _sparks->settings();
        settings.emitAngle = 0;
        settings.startColor = {0.18, 0.33, 0.61, 1};
        settings.endColor = {0.44, 0.72, 1, 0};
        settings.startSize = 16;
        settings.endSize = 32;
        settings.gravityY = -1000;
        settings.tangentialAcceleration = 0;
        // Centred across the frame and 16 above its lower edge: a frame at (10, 20), 100 wide and
        // 200 high, puts the emitter at (60, 204).
        _sparks->setEmitterPosition(frame->position.x + frame->width / 2,
                                    frame->position.y + frame->height - SPARKS_ABOVE_BOTTOM);
        _sparks->start();
    }
    // Corners 0 and 2 are opposite, so the runners travel half a lap apart; at 1.5 s per side a
    // lap takes 6 s.
    startRunner(minigame, 0);
    startRunner(minigame, 2);
}

void GatherDamageAndSpeedUp::startRunner(MinigameManager& minigame, int corner) {
    auto runner = std::make_shared<NodeFollower>();
    runner->index = corner;
    runner->emitter = ActionVisuals::createEmitter(minigame, PexConfigs::ELECTRIC, SPARK_TEXTURE);
    runner->emitter->setCapacity(RUNNER_PARTICLES);
    engine::ParticleSettings& settings = runner->emitter->settings();
    settings.lifespan = 1;
    settings.lifespanVariance = 0.1;
    settings.startSize = 16;
    settings.endSize = 32;
    settings.speed = 0;
    settings.speedVariance = 0;
    const engine::Point& from = _corners[static_cast<std::size_t>(corner)];
    // Has to precede the first leg, which names only its destination and moves on from where the
    // emitter stands.
    runner->emitter->setEmitterPosition(from.x, from.y);
    runLeg(runner, _corners);
    runner->emitter->start();
    // Corner 0 uses the first slot and any other corner the second. A runner already in the slot
    // is stopped and its emitter retired before it is replaced.
    auto& slot = _runners[corner == 0 ? 0 : 1];
    if (slot) {
        slot->stopped = true;
        ActionVisuals::retireEmitter(slot->emitter);
    }
    slot = runner;
}

void GatherDamageAndSpeedUp::continueEffect() {
    _registering = false;
    if (!_minigame) return;
    if (BattleManager::MODE_MOVES_BASED) {
        const double steps = _sum * _gatheredMovesPercents / 100;
        // The base is added after rounding down, and the result is cut to a whole number. With 50
        // gathered at 10 percent there are 5 steps; at 0.5 moves each that is 2.5, floored to 2,
        // and a base of 1.5 gives 3.5, so 3 moves.
        const double moves = std::trunc(std::floor(steps * _movesPerGather) + _baseMoves);
        Debug::log("Gathered " + number(_sum) + " x " + number(_gatheredMovesPercents) + "% = " + number(steps) +
                       " steps x " + number(_movesPerGather) + " + " + number(_baseMoves) + " = " + number(moves) +
                       " moves",
                   LOG_CHANNEL);
        _lastMoves = std::make_shared<AddTurnTime>(
            engine::Value::object({{std::string(AddTurnTime::TIME_VALUE), SECONDS_PER_MOVE * moves},
                                   {std::string(AddTurnTime::TURN_VALUE), moves}}),
            _minigame);
        _lastMoves->execute(nullptr, engine::Value::object());
        _cycleOpen = false;
        return;
    }
    // Before the first gather both rates are unset, so this returns. The cycle flag is left as it
    // is, and an open cycle goes on summing.
    if (!_speedPerGather.isNumber() || !_gatheredSpeedPercents.isNumber()) return;
    const double steps = _sum * _gatheredSpeedPercents.number() / 100;
    // With 50 gathered and the default rates, 20 percent makes 10 steps, times -0.03 is -0.3, and
    // SlowBlocks receives -30 as its percent.
    const double change = steps * _speedPerGather.number() + _baseSpeed;
    Debug::log("Gathered " + number(_sum) + " x " + number(_gatheredSpeedPercents.number()) + "% = " + number(steps) +
                   " steps x " + number(_speedPerGather.number()) + " + " + number(_baseSpeed) + " = " + number(change) +
                   " speed",
               LOG_CHANNEL);
    // The earlier share goes first, so payouts replace each other instead of adding up.
    takeBackSpeed();
    _appliedSpeed = std::make_shared<SlowBlocks>(
        engine::Value::object({{std::string(SlowBlocks::PERCENT), change * 100}}), _minigame);
    _appliedSpeed->execute(nullptr, engine::Value::object());
    // Only the flag changes here; the sum stays readable until the next gather opens a cycle and
    // zeroes it.
    _cycleOpen = false;
}

void GatherDamageAndSpeedUp::takeBackSpeed() {
    if (!_appliedSpeed) return;
    _appliedSpeed->remove(nullptr, engine::Value::object());
    _appliedSpeed->clean();
    _appliedSpeed.reset();
}

// Undoes the speed change and the visuals, but not moves already paid out. Clearing the flag lets
// the next gather build the visuals again.
void GatherDamageAndSpeedUp::remove(const Callback&, const engine::Value&, bool) {
    takeBackSpeed();
    _effectsCreated = false;
    endEffects();
}

void GatherDamageAndSpeedUp::endEffects() {
    ActionVisuals::retireEmitter(_sparks);
    _sparks.reset();
    for (auto& runner : _runners) {
        if (!runner) continue;
        // Set before the slot is emptied, since a leg's callback checks this flag before it starts
        // another leg.
        runner->stopped = true;
        ActionVisuals::retireEmitter(runner->emitter);
        runner.reset();
    }
}

void GatherDamageAndSpeedUp::playElectric() {
    if (SoundProxy* sounds = _minigame ? _minigame->soundProxy() : nullptr) sounds->playSoundByName(ELECTRIC_SOUND);
}

// Cleans the applied speed without calling its remove, so remove has to come first when the change
// should be undone. Afterwards execute and continueEffect return early because the battle is null.
void GatherDamageAndSpeedUp::clean() {
    _effectsCreated = false;
    endEffects();
    if (_lastMoves) _lastMoves->clean();
    _lastMoves.reset();
    if (_appliedSpeed) _appliedSpeed->clean();
    _appliedSpeed.reset();
    _gatherer.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
