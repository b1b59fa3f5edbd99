#include "minigames/common/actions/DealDamage.h"

#include <utility>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/core/NumberText.h"
#include "engine/events/Event.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DamageReflectStrike.h"
#include "minigames/common/observer/StatNames.h"
#include "minigames/consts/ModifierTypes.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/players/Player.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/Random.h"
#include "utils/Stats.h"

namespace vortalis {

namespace {
constexpr std::string_view LOG_CHANNEL = Debug::LOG_CHANNEL_MINIGAME;
constexpr std::string_view PERCENT_OF_MAX = ActionSupport::PERCENT_OF_MAX;
constexpr std::string_view PERCENT_OF_REMAINING = ActionSupport::PERCENT_OF_REMAINING;
// A reflected share comes back as a defensive hit.
constexpr std::string_view REFLECTED_USE_TYPE = "defensive";
// Run data: a dodge roll in [0, 1) made elsewhere, used instead of a draw of the shared generator.
constexpr std::string_view DODGE_ROLL = "dodgeRoll";
// A key of the impact ring's completion listener, so each hit keeps one registration.
const int IMPACT_RING_DONE_TAG = 0;

// Inside a joined text a missing part reads "null", whether it was absent or none.
std::string textOf(const engine::Value& value) { return value.isNullish() ? std::string("null") : value.toText(); }

std::string textOf(const std::optional<std::string>& text) { return text ? *text : std::string("null"); }

// A percentage key counts as given when present with a value.
const engine::Value* given(const engine::Value& runData, const engine::Value& params, std::string_view key) {
    const engine::Value* held = DataUtils::find(runData, key);
    if (!held) held = DataUtils::find(params, key);
    return held && !held->isNullish() ? held : nullptr;
}

void addStatistics(Stats& stats, const std::string& dealerId, double taken) {
    stats.setMaxStatValue(StatNames::MAX_DAMAGE_GIVEN_IN_BATTLE,
                          stats.addStatValue(StatNames::TMP_DAMAGE_GIVEN_IN_BATTLE, taken, dealerId), dealerId);
    stats.setMaxStatValue(StatNames::MAX_DAMAGE_GIVEN_IN_CHAIN,
                          stats.addStatValue(StatNames::TMP_DAMAGE_GIVEN_IN_CHAIN, taken, dealerId), dealerId);
    stats.setMaxStatValue(StatNames::MAX_DAMAGE_GIVEN_IN_TURN,
                          stats.addStatValue(StatNames::TMP_DAMAGE_GIVEN_IN_TURN, taken, dealerId), dealerId);
    stats.addStatValue(StatNames::DAMAGE_GIVEN_IN_BATTLE, taken, dealerId);
}
}  // namespace

DealDamage::DealDamage(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

DealDamage::~DealDamage() { ActionVisuals::cancelDelayedCall(_pendingSound); }

std::vector<std::string> DealDamage::damageTypeList(const engine::Value& type, const std::optional<std::string>& useType) {
    std::vector<std::string> list;
    const std::string useText = textOf(useType);
    if (type.isArray()) {
        const std::size_t count = type.size();
        list.reserve(count * 2 + 1);
        if (useType) list.push_back(*useType);
        for (std::size_t i = 0; i < count; ++i) {
            const engine::Value entry = type.at(i);
            if (!entry.isNullish()) list.push_back(entry.toText());
            list.push_back(useText + ":" + textOf(entry));
        }
        return list;
    }
    list.reserve(3);
    if (!type.isNullish()) list.push_back(type.toText());
    if (useType) list.push_back(*useType);
    list.push_back(useText + ":" + textOf(type));
    return list;
}

void DealDamage::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    MinigameManager& minigame = *_minigame;

    double baseDamage = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 1);
    const engine::Value type = ActionSupport::read(data, _params, ActionSupport::TYPE);
    const bool reflect = ActionSupport::readFlag(data, _params, ActionSupport::REFLECT, false);
    const std::optional<std::string> useType =
        ActionSupport::optionalText(ActionSupport::read(data, _params, ActionSupport::USE_TYPE));
    const engine::Value condition = ActionSupport::read(data, _params, ActionSupport::CONDITION);
    const std::shared_ptr<Player> owner = ActionSupport::owner(minigame, data, _params);

    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(minigame, owner);
    const std::shared_ptr<Player> dealer = reflect ? opponent : owner;
    const std::shared_ptr<Player> damaged = reflect ? owner : opponent;
    if (!dealer || !damaged) return;

    if (!PlayerPropertyHelper::checkPlayerCondition(condition, damaged.get())) return;

    if (const engine::Value* percent = given(data, _params, PERCENT_OF_MAX))
        baseDamage = percent->toNumber() / 100 * damaged->maxHealth();
    if (const engine::Value* percent = given(data, _params, PERCENT_OF_REMAINING))
        baseDamage = percent->toNumber() / 100 * damaged->health();

    const bool log = Debug::shows();
    if (log)
        Debug::log(" x-------\nDealDamage value: " + engine::NumberText::format(baseDamage) +
                       ", useType: " + textOf(useType) + ", type: " + textOf(type) +
                       ", reflect: " + (reflect ? "true" : "false") + ", enemy:" + damaged->toString(),
                   LOG_CHANNEL);

    // A returned hit is never sent back again: between two reflecting players the returns
    // would otherwise never end. Its damaged player keeps no share off either, so the whole
    // returned amount lands.
    const double reflectFactor = reflect ? 0.0 : damaged->reflectDamageFactor(useType);
    if (log && reflectFactor != 0)
        Debug::log("DealDamage reflectFactor: " + engine::NumberText::format(reflectFactor), LOG_CHANNEL);

    const Player::DamageTypes damageTypes = damageTypeList(type, useType);

    AbilitiesController* registry = minigame.abilitiesController();
    double damage = registry ? registry->updateModifiers(damaged, ModifierTypes::CONDITION_RECEIVE_DAMAGE, baseDamage,
                                                         damageTypes, -reflectFactor)
                             : baseDamage * std::max(0.0, 1 - reflectFactor);

    const double dodgeChance = damaged->dodgeChanceFactor(useType);
    if (dodgeChance != 0) {
        // A roll handed in was made by the device that alone decided the hit (a real-time
        // over-time tick, which the two devices of a PvP battle deal at different moments), so
        // the shared generator is not drawn out of step.
        const engine::Value handed = data.isObject() ? data.get(DODGE_ROLL) : engine::Value();
        Random* random = handed.isNumber() ? nullptr : ActionSupport::seededRandom(minigame);
        const double roll = handed.isNumber() ? handed.toNumber() : random ? random->nextNumber() : 1.0;
        if (roll < dodgeChance) {
            damage = 0;
            if (log)
                Debug::log("DealDamage dodgeFactor: " + engine::NumberText::format(dodgeChance) +
                               ",DODGE SUCCESS, value reduced to: 0",
                           LOG_CHANNEL);
        } else if (log) {
            Debug::log("DealDamage dodgeFactor: " + engine::NumberText::format(dodgeChance) +
                           ",DODGE FAIL, value  not reduced",
                       LOG_CHANNEL);
        }
        // A dodge chance serves one roll; a forced one stays for the next hit.
        damaged->setDodgeChance(0);
    }

    const double taken = damaged->receiveDamage(damage, baseDamage, damageTypes);

    if (registry) registry->updateModifiers(dealer, ModifierTypes::CONDITION_DEAL_DAMAGE, taken, damageTypes);

    if (reflectFactor != 0) {
        const double returned = baseDamage * reflectFactor;
        if (log) Debug::log("DealDamage reflect: " + engine::NumberText::format(returned), LOG_CHANNEL);
        engine::Value strikeParams = engine::Value::object();
        strikeParams.set(std::string(ActionSupport::VALUE), returned);
        strikeParams.set(std::string(ActionSupport::TYPE), type);
        strikeParams.set(std::string(ActionSupport::USE_TYPE), std::string(REFLECTED_USE_TYPE));
        strikeParams.set(std::string(ActionSupport::REFLECT), true);
        strikeParams.set(std::string(ActionSupport::OWNER), ActionSupport::playerValue(damaged));
        auto strike = std::make_shared<DamageReflectStrike>(strikeParams, _minigame);
        strike->execute(nullptr, engine::Value::object());
    }

    if (log) Debug::log(" -------x", LOG_CHANNEL);

    if (Stats* stats = minigame.stats()) addStatistics(*stats, dealer->id(), taken);

    if (const engine::Value* runUseType = DataUtils::find(data, ActionSupport::USE_TYPE)) {
        if (SoundProxy* sounds = minigame.soundProxy()) {
            const std::string sound = runUseType->toText();
            if (sound == ActionSupport::USE_OVERTIME)
                sounds->playSound(SoundProxy::DOT);
            else if (sound == ActionSupport::USE_OFFENSIVE)
                sounds->playSound(damaged->userControlled() ? SoundProxy::PLAYER_HIT : SoundProxy::DEAL_DAMAGE);
        }
    }

    playImpactRing(*damaged);
    scheduleTakeDamageSound();

    if (useType && (*useType == ActionSupport::USE_OFFENSIVE || *useType == ActionSupport::USE_ULTIMATE)) {
        if (IEffectsController* effects = minigame.effectsController()) effects->addShake(taken / 3);
    }
}

void DealDamage::playImpactRing(Player& damaged) {
    std::shared_ptr<engine::ParticleSystem> ring = damaged.getCommonParticles(IMPACT_RING_NAME);
    const auto& clock = JugglerController::instance().gameplay();
    if (!ring) {
        ring = ActionVisuals::createEmitter(*_minigame, PexConfigs::CIRCLE, IMPACT_RING_TEXTURE);
        const engine::Point& point = damaged.hpBarStartPoint();
        ring->setEmitterPosition(point.x, point.y);
        ring->setCapacity(ring->capacity() / 4);
        ring->settings().lifespan /= 2;
        damaged.setCommonParticles(IMPACT_RING_NAME, ring);
    } else if (clock && !clock->contains(ring)) {
        clock->add(ring);
    }
    // The player keeps its ring for the next hit, but off the clock once the ring's run is over
    // and its last particle has died: a standing ring moves nothing, and a battle nothing draws
    // would otherwise step two of them every step of the match. An empty ring draws no number,
    // so taking it off and back changes no other effect's draws.
    std::weak_ptr<engine::ParticleSystem> weak = ring;
    ring->addEventListener(engine::Event::COMPLETE, engine::ListenerKey(&IMPACT_RING_DONE_TAG, 0), [weak] {
        auto held = weak.lock();
        if (!held) return;
        if (const auto& gameplay = JugglerController::instance().gameplay()) gameplay->remove(held);
    });
    ring->start(IMPACT_RING_TIME);
}

void DealDamage::scheduleTakeDamageSound() {
    // The menu clock hangs off the display framework's root clock and is never detached, so
    // the sound also comes while the battle is paused.
    const auto& clock = JugglerController::instance().menu();
    if (!clock) return;
    std::weak_ptr<MinigameManager> weakMinigame = _minigame->weak_from_this();
    _pendingSound = clock->delayCall(
        [weakMinigame] {
            auto minigame = weakMinigame.lock();
            if (minigame && minigame->soundProxy()) minigame->soundProxy()->playSound(SoundProxy::TAKE_DAMAGE);
        },
        TAKE_DAMAGE_SOUND_DELAY);
}

void DealDamage::clean() {
    ActionVisuals::cancelDelayedCall(_pendingSound);
    _pendingSound.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
