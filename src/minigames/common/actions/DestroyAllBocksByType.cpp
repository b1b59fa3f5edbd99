/*
 * Collects the free gems that match the wanted types, adds up the healing and damage they are
 * worth, and then destroys them. Without a positive damage sum the destruction is requested at
 * once; otherwise startDamageAnim() takes the turn and board locks and schedules two delayed
 * calls, one for the comet and one for the impact. The impact call deals the damage, requests the
 * destruction and gives the locks back. Each such run lives in a Gathering owned by the action,
 * which the delayed calls reach only through weak pointers, so clean() can stop them midway.
 */
#include "minigames/common/actions/DestroyAllBocksByType.h"

#include <algorithm>
#include <unordered_set>

#include "config/particle/PexConfigs.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionPictures.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/common/actions/Heal.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {

namespace {
using engine::TweenProperties::ALPHA;
using engine::TweenProperties::SCALE_X;
using engine::TweenProperties::SCALE_Y;
using engine::TweenProperties::X;
using engine::TweenProperties::Y;

// Largest offset from the centre on each axis, in layout units.
constexpr double JITTER = 6;
constexpr double HOVER_TIME = 5.1;
// Serves two timelines: the gems' fade, counted from the start of the animation, and the comet's
// departure, counted from its creation.
constexpr double FADE_DELAY = 1.4;
constexpr double FADE_TIME = 0.4;
constexpr double FLY_TIME = 0.4;
constexpr double GROW_TIME = 0.1;
// FADE_DELAY plus this flight is 1.4 + 0.2 = 1.6 seconds, the same as IMPACT_AFTER_COMET. Change
// one of the three and the comet no longer arrives at the moment the damage lands.
constexpr double COMET_FLIGHT = 0.2;

// A point near the layout's centre, in the gem's parent coordinates (cosmetic: unseeded).
engine::Point randomizeBlockPosition(const IBlock& gem) {
    // The factor next() * 2 - 1 turns a draw between 0 and 1 into one between -1 and 1: a draw of
    // 0.75 becomes 0.5, which is 3 units off centre.
    engine::Point point{LayoutHelper::getWidth() / 2.0 + (engine::UnseededRandom::next() * 2 - 1) * JITTER,
                        LayoutHelper::getHeight() / 2.0 + (engine::UnseededRandom::next() * 2 - 1) * JITTER};
    if (const auto* parent = gem.parent()) point = parent->globalToLocal(point);
    return point;
}

// Drifts the gem to a new random point and calls itself again when the tween completes, so the
// motion has no end of its own. It stops when the gem or the clock is gone, or when the impact
// removes the gem's tweens. The weak pointer keeps the callback from prolonging the gem's life.
void hover(const std::shared_ptr<IBlock>& gem) {
    engine::Juggler* clock = ActionPictures::gameplayClock();
    if (!clock || !gem) return;
    const engine::Point to = randomizeBlockPosition(*gem);
    std::weak_ptr<IBlock> weak = gem;
    clock->tween(gem, HOVER_TIME, {{X, to.x}, {Y, to.y}})->onComplete([weak] { hover(weak.lock()); });
}
}  // namespace

// Everything one damage run must keep until its impact: the locks, the comet, the gems to destroy
// and the handles that clean() needs to cancel the calls.
struct DestroyAllBocksByType::Gathering {
    std::weak_ptr<MinigameManager> minigame;
    std::shared_ptr<EndOfTurnHold> hold;
    std::shared_ptr<BoardActionSupport::EngineLocks> locks;
    std::shared_ptr<engine::ParticleSystem> comet;
    BlockList gems;
    std::vector<engine::DelayedCallHandle> calls;
    // Set at the impact or by clean(). The delayed calls return when they see it, and the next run
    // uses it to drop finished entries.
    bool done = false;
};

DestroyAllBocksByType::DestroyAllBocksByType(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

DestroyAllBocksByType::~DestroyAllBocksByType() { clean(); }

void DestroyAllBocksByType::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    const std::string type = ActionSupport::readText(data, _params, ActionSupport::TYPE);
    const bool affinity = ActionSupport::flagOf(ActionSupport::readParam(_params, "affinity", false));
    const bool giveMana = ActionSupport::flagOf(ActionSupport::readParam(_params, "giveMana", true));
    // The default of -1 keeps the sum negative when no "damage" is given: four matching gems add
    // up to -4, so the gems go without the comet.
    const double damage = ActionSupport::readParam(_params, "damage", -1).toNumber();
    // The shared heal amount is cut to a whole number, so 2.9 counts as 2 for each gem; amounts in
    // a "paramList" entry keep their fraction.
    const double heal = ActionSupport::readParam(_params, "heal", 0).toInt32();
    const engine::Value paramList = ActionSupport::read(data, _params, "paramList");
    const engine::Value condition = ActionSupport::read(data, _params, ActionSupport::CONDITION);
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(*_minigame, owner);
    // The condition is tested on the opponent of the owner, not on the owner, and a failure leaves
    // the board untouched.
    if (!PlayerPropertyHelper::checkPlayerCondition(condition, opponent.get())) return;

    std::vector<std::string> types;
    if (affinity) {
        types = {BoardActionSupport::affinityType(owner, 0), BoardActionSupport::affinityType(owner, 1)};
    } else {
        types = {type};
    }
    BlockList gems;
    for (const std::string& current : types) {
        // The sums start again for each type, while the gem list carries over from one type to the
        // next.
        double damageSum = 0;
        double healSum = 0;
        for (const NodePtr& cell : BoardActionSupport::freeCells(*_minigame)) {
            const BlockPtr& gem = cell->block();
            if (!paramList.isArray()) {
                if (gem->type() != current) continue;
                gems.push_back(gem);
                damageSum += damage;
                healSum += heal;
                continue;
            }
            // With a list, the entries decide which gems match and the current type is not
            // consulted. Two gems of a type worth 2 damage and one of a type worth 3 give a sum of
            // 7. A gem whose type appears in two entries is added twice and counts for both.
            for (std::size_t i = 0; i < paramList.size(); ++i) {
                const engine::Value entry = paramList.at(i);
                if (ActionSupport::readParam(entry, "type", "").toText() != gem->type()) continue;
                gems.push_back(gem);
                damageSum += ActionSupport::readParam(entry, "damage", 0).toNumber();
                healSum += ActionSupport::readParam(entry, "heal", 0).toNumber();
            }
        }
        // The property has to be gone before the destruction is requested, on either path below.
        if (!giveMana)
            for (const BlockPtr& gem : gems) gem->removeProperty("ADD_MANA");
        if (healSum > 0) {
            // The helper is created at the first heal and reused. It is built without parameters,
            // so the amount travels in the run data.
            if (!_heal) _heal = std::make_shared<Heal>(engine::Value::object(), _minigame);
            _heal->execute(nullptr, engine::Value::object({{"value", engine::Value(healSum)}}));
            // clean() nulls _minigame, so this stops the run before the dereferences below if the
            // heal has led to a cleanup.
            if (!_minigame) return;
        }
        if (damageSum > 0) {
            startDamageAnim(damageSum, current, gems);
            return;
        }
    }
    BoardActionSupport::requestDestroy(*_minigame, gems);
}

// Expects a live board and a positive damage sum. The hold and the locks are taken before any
// animation starts and stay with the run until the impact, so the gathered gems remain reserved
// for it.
void DestroyAllBocksByType::startDamageAnim(double damage, const std::string& type, BlockList gems) {
    auto run = std::make_shared<Gathering>();
    run->minigame = _minigame->weak_from_this();
    run->hold = EndOfTurnHold::take(*_minigame);
    run->locks = BoardActionSupport::EngineLocks::take(*_minigame);
    if (!_damage) _damage = std::make_shared<DealDamage>(engine::Value::object(), _minigame);
    // A gem named twice by the list still gathers and goes once.
    std::unordered_set<const IBlock*> seen;
    for (const BlockPtr& gem : gems)
        if (seen.insert(gem.get()).second) run->gems.push_back(gem);
    // Counts repeated entries too, so the delays below follow the length of the list, not the
    // number of distinct gems: five entries for four gems wait 0.5 seconds.
    const auto groups = static_cast<double>(gems.size());
    std::erase_if(_gatherings, [](const auto& live) { return live->done; });
    _gatherings.push_back(run);

    // Only the visuals depend on the clock. The calls further down are scheduled either way, so
    // damage and destruction do not rely on the tweens.
    if (engine::Juggler* clock = ActionPictures::gameplayClock()) {
        double startTime = 0.1;
        for (const BlockPtr& gem : run->gems) {
            if (auto* block = dynamic_cast<Block*>(gem.get())) block->addParticle("magic", true, 0.2);
            clock->tween(gem, GROW_TIME, {{SCALE_X, 1.2}, {SCALE_Y, 1.2}});
            // Raised before use, so the first gem sets off at 0.2 seconds and each following one
            // 0.1 later; the fourth leaves at 0.5 and arrives at 0.9.
            startTime += 0.1;
            const engine::Point to = randomizeBlockPosition(*gem);
            std::weak_ptr<IBlock> weak = gem;
            auto fly = clock->tween(gem, FLY_TIME, {{X, to.x}, {Y, to.y}}, engine::Transitions::EASE_IN_BACK);
            fly->setDelay(startTime);
            fly->onComplete([weak] {
                if (auto live = weak.lock()) {
                    // Undoes the growth to 1.2 once the gem has arrived, and only then does the
                    // drifting begin.
                    live->setScale(1);
                    hover(live);
                }
            });
            clock->tween(gem, FADE_TIME, {{ALPHA, 0}})->setDelay(FADE_DELAY);
        }
    }

    std::weak_ptr<Gathering> weak = run;
    // With four gems the comet appears at 0.4 seconds, departs at 1.8 and arrives at 2.0, which is
    // also when the impact call fires (0.4 + 1.6).
    run->calls.push_back(ActionVisuals::delayedCall(GATHER_STEP * groups, [weak] {
        const auto live = weak.lock();
        const auto board = live ? live->minigame.lock() : nullptr;
        if (!board || live->done) return;
        live->comet = ActionVisuals::createEmitter(*board, PexConfigs::DESTORY_ALL, "comet_Texture");
        const engine::Point centre{LayoutHelper::getWidth() / 2.0, LayoutHelper::getHeight() / 2.0};
        live->comet->setX(centre.x);
        live->comet->setY(centre.y);
        live->comet->setAlpha(0.8);
        live->comet->start();
        PlayerManager* players = board->playerManager();
        const auto current = players ? players->currentPlayer() : nullptr;
        // The comet aims at the opponent of whoever is the current player at this moment, not at
        // the opponent found in execute(). Without a target or a clock it stays in the centre
        // until the impact retires it.
        const auto target = current && players ? players->playersOpponent(current.get()) : nullptr;
        if (engine::Juggler* clock = ActionPictures::gameplayClock(); clock && target) {
            const engine::Point to = target->hpBarStartPoint();
            clock->tween(live->comet, COMET_FLIGHT, {{X, to.x}, {Y, to.y}, {SCALE_X, 0.75}, {SCALE_Y, 0.75}})
                ->setDelay(FADE_DELAY);
        }
    }));
    // The impact is timed by the clock, not by the comet's tween, so it lands at the same moment
    // with or without a display.
    const std::string impactSound = ActionSupport::readParam(_params, "impactSound").toTextOrNull().value_or("");
    // The impact call does not capture the action itself, so the sound name is copied and the
    // damage helper is held weakly; if clean() has dropped the helper, the hit is skipped.
    std::weak_ptr<ISkillAction> damageAction = _damage;
    run->calls.push_back(ActionVisuals::delayedCall(GATHER_STEP * groups + IMPACT_AFTER_COMET,
                                                    [weak, damage, type, impactSound, damageAction] {
        const auto live = weak.lock();
        const auto board = live ? live->minigame.lock() : nullptr;
        if (!board || live->done) return;
        // Marked before the hit, so anything the damage sets off already sees this run as
        // finished. The local strong pointer keeps the run alive even if clean() empties
        // _gatherings meanwhile.
        live->done = true;
        if (!impactSound.empty() && board->soundProxy()) board->soundProxy()->playSoundByName(impactSound);
        if (live->comet) ActionVisuals::retireEmitter(live->comet);
        if (const auto hit = damageAction.lock()) {
            hit->execute(nullptr, engine::Value::object({{"value", engine::Value(damage)},
                                                         {"type", engine::Value(type)},
                                                         {"useType", engine::Value(ActionSupport::USE_ULTIMATE)}}));
        }
        // Ends the endless drifting and any fade still running before the gems are handed over for
        // destruction.
        if (engine::Juggler* clock = ActionPictures::gameplayClock())
            for (const BlockPtr& gem : live->gems) clock->removeTweens(gem);
        BoardActionSupport::requestDestroy(*board, live->gems);
        // The destruction is requested while the run still holds the turn and the board; only then
        // are both given back.
        live->hold->release();
        live->locks->release();
    }));
}

// Flags each run as done, cancels its calls and retires its comet before the list is emptied. The
// helpers are cleaned before they are dropped, and a null board pointer makes later execute()
// calls return early.
void DestroyAllBocksByType::clean() {
    for (const auto& run : _gatherings) {
        run->done = true;
        for (const auto& call : run->calls) ActionVisuals::cancelDelayedCall(call);
        if (run->comet) ActionVisuals::retireEmitter(run->comet);
    }
    _gatherings.clear();
    if (_damage) _damage->clean();
    if (_heal) _heal->clean();
    _damage.reset();
    _heal.reset();
    _minigame = nullptr;
}

}  // namespace vortalis
