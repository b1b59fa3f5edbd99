/*
 * Gathers the gems that bear the SLAG property, turns their number into one blow, and destroys
 * them. execute() takes a hold on the turn, starts the show with strike() for each gem and books
 * damageStep(), which deals the damage, frees the gems, asks for their destruction and releases
 * the hold. The amount and the gems to destroy are settled at the start; the flights only picture
 * the blow. A Run carries all this from one step to the other, and endShow() takes its picture
 * down.
 */
#include "minigames/common/actions/CollectAllHeatedGems.h"

#include <algorithm>
#include <cmath>

#include "config/particle/PexConfigs.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/StageAnchors.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/BoardEffectLayers.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/consts/ActionNames.h"
#include "minigames/consts/ManaNames.h"
#include "minigames/interfaces/ISkillActionFactory.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/display/BlockParticleEffects.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {

namespace {
constexpr double CURVE_SIDE_OFFSET = 300;
constexpr double CURVE_LIFT = 300;
constexpr double CURVE_TARGET_DROP = 200;

bool heated(const Node&, IBlock& gem) { return gem.hasProperty(BlockProperties::SLAG); }
}  // namespace

CollectAllHeatedGems::CollectAllHeatedGems(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

// The booked damage call holds a bare pointer to this object, so it is cancelled here through
// endShow().
CollectAllHeatedGems::~CollectAllHeatedGems() {
    for (const auto& run : _runs) endShow(*run);
}

void CollectAllHeatedGems::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    const double damageValue = ActionSupport::readNumber(data, _params, "damageValue", 0);
    // No damage value means no run at all: the heated gems stay as they are.
    if (damageValue == 0) return;
    const NodeList cells = GemMarks::cellsWhere(_minigame, heated);
    if (!_damage) _damage = ISkillActionFactory::create(ActionNames::ACTION_DEAL_DAMAGE, engine::Value::object(), _minigame);
    if (cells.empty()) return;

    auto run = std::make_shared<Run>();
    run->hold = EndOfTurnHold::take(*_minigame);
    // Fixed now: 4 heated gems at 5 each make 20, and gems heated before the blow lands add
    // nothing.
    run->total = damageValue * static_cast<double>(cells.size());
    run->emitter = ActionVisuals::createEmitter(*_minigame, PexConfigs::BURST_NO_COLOR, TEXTURE);
    // Enlarged here and not in strike(), where the shared emitter would grow again with every gem.
    run->emitter->settings().startSize *= START_SIZE_FACTOR;
    run->emitterCarry = std::make_shared<ActionVisuals::SharedCarry>(
        std::vector<std::weak_ptr<engine::DisplayObject>>{run->emitter});
    PlayerManager* players = _minigame->playerManager();
    const std::shared_ptr<Player> enemy = players ? players->currentEnemy() : nullptr;
    for (const NodePtr& cell : cells) {
        // The gems themselves are remembered, not their cells, so those found now are the ones
        // asked for later, even if they have changed cells.
        run->gems.push_back(cell->block());
        strike(*run, cell->globalPosition(), enemy);
    }
    _runs.push_back(run);
    std::weak_ptr<Run> weak = run;
    run->damageCall = ActionVisuals::delayedCall(DAMAGE_DELAY, [this, weak] {
        if (auto alive = weak.lock()) damageStep(alive);
    });
}

// Draws the show for one gem with the run's shared emitter: a burst on the spot and a curved
// flight to the enemy's bar. Both are added to the run's flights, so that endShow() can cancel
// them.
void CollectAllHeatedGems::strike(Run& run, const engine::Point& sourcePoint, const std::shared_ptr<Player>& enemy) {
    const std::shared_ptr<engine::ParticleSystem>& emitter = run.emitter;
    // Added again, the shared emitter comes to the front.
    if (engine::DisplayObjectContainer* layer = BoardEffectLayers::topLayer(*_minigame)) layer->addChild(emitter);
    // The gem's position is global, while the emitter sits in the top layer, so the point is
    // converted first.
    const engine::Point source = BoardEffectLayers::globalToTop(*_minigame, sourcePoint);
    ActionVisuals::emitAt(*emitter, source);
    emitter->populate(PARTICLES_PER_STEP);
    // The OR fills the alpha byte: 0x00123456 would become 0xFF123456.
    engine::ParticleColor fire = BlockParticleEffects::colorFromArgb(0xFF000000u | ManaNames::manaColor(DAMAGE_TYPE));
    fire.alpha = 1;
    // The same colour at both ends, with alpha 1, so the particles neither change hue nor fade.
    emitter->settings().startColor = fire;
    emitter->settings().endColor = fire;

    std::weak_ptr<engine::ParticleSystem> weakEmitter = emitter;
    // The burst at the gem: a flight that stays on the source point, and goes with the board
    // when the window changes shape.
    auto here = std::make_shared<engine::Point>(source);
    auto burst = ActionVisuals::CurveFlight::start(
        std::make_shared<SmoothCurve>(here, std::make_shared<engine::Point>(source)), BURST_TIME,
        ActionVisuals::shownSteps(_minigame,
                                  [weakEmitter](const engine::Point& point, const engine::Point&) {
                                      if (auto shown = weakEmitter.lock()) {
                                          shown->populate(PARTICLES_PER_STEP);
                                          ActionVisuals::emitAt(*shown, point);
                                      }
                                  }),
        {});
    ActionVisuals::keepOnStage(*_minigame, burst, StageAnchors::middle, StageAnchors::middle);
    run.flights.push_back(std::move(burst));

    // Without an enemy the curve leads back to the gem it started from.
    const engine::Point target = enemy ? enemy->hpBarStartPoint() : source;
    // An enemy on the right bends the curve to the right, any other case to the left: with the
    // centre at 500, x is 800 or 200.
    const double sideX = enemy && enemy->rightSidePlayer() ? LayoutHelper::getCenterX() + CURVE_SIDE_OFFSET
                                                            : LayoutHelper::getCenterX() - CURVE_SIDE_OFFSET;
    auto curve = std::make_shared<SmoothCurve>(std::make_shared<engine::Point>(source), std::make_shared<engine::Point>(target));
    curve->pushControl(std::make_shared<engine::Point>(engine::Point{sideX, LayoutHelper::getCenterY() - CURVE_LIFT}));
    // y grows downwards, so this control lies 200 below the bar.
    curve->pushControl(std::make_shared<engine::Point>(engine::Point{target.x, target.y + CURVE_TARGET_DROP}));
    curve->update();
    curve->preCalculate();
    auto flight = ActionVisuals::CurveFlight::start(
        curve, FLIGHT_TIME,
        ActionVisuals::shownSteps(_minigame,
                                  [weakEmitter](const engine::Point& point, const engine::Point&) {
                                      if (auto shown = weakEmitter.lock()) {
                                          shown->populate(PARTICLES_PER_STEP);
                                          ActionVisuals::spownParticles(
                                              *shown, ActionVisuals::FlightStepForm::EmitterReversed, point);
                                      }
                                  }),
        {}, engine::Transitions::LINEAR, BURST_TIME);
    // From a gem of the board, which stands about the middle, to the bar at the top, rising over
    // the middle's side and dropping onto the bar from below it.
    ActionVisuals::keepOnStage(*_minigame, flight, StageAnchors::middle, StageAnchors::top, {StageAnchors::middle, 1});
    // The one emitter serves every gem's flight, which all go the same way together.
    flight->share(run.emitterCarry);
    run.flights.push_back(std::move(flight));
}

void CollectAllHeatedGems::damageStep(const std::shared_ptr<Run>& run) {
    // The list gives up its pointer here, but the caller holds one of its own, so the run lives to
    // the end of this step.
    _runs.erase(std::remove(_runs.begin(), _runs.end(), run), _runs.end());
    if (!_minigame) return;
    // One blow for all the gems together, not one per gem.
    if (_damage)
        _damage->execute(nullptr, engine::Value::object({{"value", engine::Value(run->total)},
                                                         {"type", engine::Value(DAMAGE_TYPE)},
                                                         {"useType", engine::Value(ActionSupport::USE_OFFENSIVE)}}));
    // Every slag gem is freed, also one heated after the execute; only those found then go.
    for (const NodePtr& cell : GemMarks::cellsWhere(_minigame, heated)) {
        // The cells are gathered before the loop, so taking SLAG off a gem doesn't disturb the
        // walk. The gems are made destroyable, with a delay of 0, ahead of the request below.
        IBlock& gem = *cell->block();
        gem.removeProperty(BlockProperties::GHOST);
        gem.removeProperty(BlockProperties::BLOCK_MOVEMENT);
        gem.setDestroyable(true);
        gem.setDestroyDelay(0);
        gem.removeProperty(BlockProperties::MATCH_NONE);
        gem.removeProperty(BlockProperties::SLAG);
    }
    // The destruction is asked for while the hold still keeps the turn: released first, the
    // turn could pass before the gems go, and their yields would go to the other player.
    BoardActionSupport::requestDestroy(*_minigame, run->gems);
    run->hold->release();
    endShow(*run);
}

// Cancels the flights before the emitter they draw with is retired. The hold isn't touched here:
// damageStep() releases it itself.
void CollectAllHeatedGems::endShow(Run& run) {
    for (const auto& flight : run.flights)
        if (flight) flight->cancel();
    run.flights.clear();
    ActionVisuals::cancelDelayedCall(run.damageCall);
    ActionVisuals::retireEmitter(run.emitter);
}

void CollectAllHeatedGems::clean() {
    // A blow still in flight when the battle is torn down never lands.
    for (const auto& run : _runs) endShow(*run);
    _runs.clear();
    if (_damage) _damage->clean();
    _damage.reset();
    // With the board gone, a later execute() returns before it starts anything.
    _minigame = nullptr;
    _params = engine::Value();
    _callback = nullptr;
}

}  // namespace vortalis
