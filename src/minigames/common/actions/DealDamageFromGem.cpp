/*
 * Counts the matching gems on the board once, at execute, and turns each type's count into one
 * DealDamage hit that lands when the gem flights end. execute gathers the types, starts a strike
 * per gem and stores the totals in a Run. A single delayed call then hands that Run to land, which
 * deals the hits in type order. _runs owns the waiting Run and the delayed call holds it weakly,
 * so clean can cancel everything by emptying the list.
 */
#include "minigames/common/actions/DealDamageFromGem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "config/particle/PexConfigs.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/Match3VectorFilters.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr std::string_view AFFINITY = "affinity";
constexpr std::string_view DAMAGE = "damage";
constexpr std::string_view EMITTER_TEXTURE = "fireball_Texture";
constexpr double EMITTER_START_SIZE_FACTOR = 1.2;
constexpr int EMITTER_CAPACITY_FACTOR = 3;
}  // namespace

struct DealDamageFromGem::Run {
    // One entry per type that has something to deal. Its hold keeps the end of turn back until
    // this type's own hit is through.
    struct Hit {
        std::string type;
        double total = 0;
        std::shared_ptr<EndOfTurnHold> hold;
    };
    std::vector<Hit> hits;
    std::shared_ptr<engine::ParticleSystem> emitter;
    std::vector<ActionVisuals::GemStrike> strikes;
    engine::DelayedCallHandle landing;
};

DealDamageFromGem::DealDamageFromGem(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

// The landing call captures this as a raw pointer, so it has to be cancelled before the object
// goes.
DealDamageFromGem::~DealDamageFromGem() { clean(); }

void DealDamageFromGem::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    MinigameManager& minigame = *_minigame;
    auto firstHold = EndOfTurnHold::take(minigame);

    const engine::Value type = ActionSupport::read(data, _params, ActionSupport::TYPE);
    const bool affinity = ActionSupport::flagOf(ActionSupport::readParam(_params, AFFINITY, false));
    // Read as a whole number. With the default of -1 three gems total -3, which is not above 0, so
    // no hit is dealt although the gems still fly.
    const double damage = ActionSupport::readParam(_params, DAMAGE, -1).toInt32();
    const engine::Value condition = ActionSupport::read(data, _params, ActionSupport::CONDITION);
    const std::shared_ptr<Player> owner = ActionSupport::owner(minigame, data, _params);
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(minigame, owner);

    if (!PlayerPropertyHelper::checkPlayerCondition(condition, opponent.get())) {
        firstHold->release();
        return;
    }

    std::vector<std::string> types;
    // With affinity the given type is ignored and up to two of the owner's elements are used
    // instead, each with its own hit.
    if (affinity) {
        if (owner)
            for (std::size_t i = 0; i < std::min<std::size_t>(2, owner->elements().size()); ++i)
                types.push_back(owner->elements()[i]);
    } else {
        types.push_back(type.isNullish() ? std::string() : type.toText());
    }
    // Reached only with affinity, when there is no owner or the owner has no elements; the other
    // branch adds exactly one entry.
    if (types.empty()) {
        firstHold->release();
        return;
    }

    auto run = std::make_shared<Run>();
    run->emitter = ActionVisuals::createEmitter(minigame, PexConfigs::BURST_NO_COLOR, EMITTER_TEXTURE);
    run->emitter->settings().startSize *= EMITTER_START_SIZE_FACTOR;
    // The one emitter serves every gem's flight, which all go the same way together.
    const auto emitterCarry = std::make_shared<ActionVisuals::SharedCarry>(
        std::vector<std::weak_ptr<engine::DisplayObject>>{run->emitter});

    // Without an engine or its settings the list stays empty, so each type totals 0 and the run
    // only retires its emitter.
    NodeList nodes;
    if (IGameEngine* engine = minigame.engine(); engine && engine->engineSettings())
        nodes = engine->engineSettings()->nodesList();
    for (std::size_t t = 0; t < types.size(); ++t) {
        // The first type takes over the hold from the top of execute and each further type takes
        // its own, so two types mean two holds.
        Run::Hit hit{types[t], 0, t == 0 ? firstHold : EndOfTurnHold::take(minigame)};
        // Locked nodes and nodes without a destroyable block are skipped first, since the block is
        // used below without a null check.
        for (const NodePtr& node : nodes) {
            if (!Match3VectorFilters::nodeIsNotLockedFilter(node) ||
                !Match3VectorFilters::nodeHasDestroyableBlockFilter(node))
                continue;
            const BlockPtr& gem = node->block();
            if (gem->type() != hit.type) continue;
            // Four matching gems at 3 damage give one hit of 12, not four hits.
            hit.total += damage;
            // Without an opponent there is no bar to fly to, but the gem still counts towards the
            // total.
            if (!opponent) continue;
            run->strikes.push_back(ActionVisuals::startStrike(minigame, *gem, *opponent, hit.type, run->emitter));
            run->strikes.back().flight()->share(emitterCarry);
        }
        if (hit.total > 0) {
            run->hits.push_back(std::move(hit));
        } else {
            // Nothing will land for this type, so its hold goes now and does not wait for the
            // flights.
            hit.hold->release();
        }
    }
    run->emitter->setCapacity(run->emitter->capacity() * EMITTER_CAPACITY_FACTOR);

    // Every type lands at the same moment, when the flights end; one step deals them in type
    // order, then retires the shared emitter (also for a run with nothing to deal).
    std::weak_ptr<Run> weakRun = run;
    run->landing = ActionVisuals::delayedCall(ActionVisuals::GEM_STRIKE_TIME, [this, weakRun] {
        if (auto held = weakRun.lock()) land(held);
    });
    // No gameplay clock took the call, so the hits land right away. The run was not stored yet,
    // and forget simply finds nothing to remove.
    if (run->landing.expired()) {
        land(run);
        return;
    }
    // This keeps the Run alive until the landing call. Without it the weak reference would expire,
    // and neither the hits nor the hold releases would happen.
    _runs.push_back(run);
}

void DealDamageFromGem::land(const std::shared_ptr<Run>& run) {
    forget(run);
    for (Run::Hit& hit : run->hits) {
        if (_minigame) {
            if (!_dealDamage)
                _dealDamage = std::make_shared<DealDamage>(
                    engine::Value::object({{std::string(ActionSupport::USE_TYPE), std::string(ActionSupport::USE_OFFENSIVE)}}),
                    _minigame);
            _dealDamage->execute(nullptr,
                                 engine::Value::object({{std::string(ActionSupport::VALUE), hit.total},
                                                        {std::string(ActionSupport::TYPE), hit.type},
                                                        {std::string(ActionSupport::USE_TYPE),
                                                         std::string(ActionSupport::USE_OFFENSIVE)}}));
        }
        // Released after its hit and even when the hit was skipped, so a type never leaves the
        // turn held.
        hit.hold->release();
    }
    // Matters most when the run lands without a clock, as the strikes have only just been started
    // then.
    for (auto& strike : run->strikes) strike.cancel();
    ActionVisuals::retireEmitter(run->emitter);
}

void DealDamageFromGem::forget(const std::shared_ptr<Run>& run) {
    _runs.erase(std::remove(_runs.begin(), _runs.end(), run), _runs.end());
}

void DealDamageFromGem::clean() {
    // A run cleaned mid-flight just ends: the battle is over, its holds go with it.
    const auto runs = std::move(_runs);
    _runs.clear();
    for (const auto& run : runs) {
        // The landing is cancelled first, so no hit can follow once the strikes and the emitter
        // are gone.
        ActionVisuals::cancelDelayedCall(run->landing);
        for (auto& strike : run->strikes) strike.cancel();
        ActionVisuals::retireEmitter(run->emitter);
    }
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
