/*
 * Works out a grant of seconds or moves for one player, shows it as a particle burst and a
 * floating text, and announces it with an ADD_TIME event on the minigame. execute runs these steps
 * in order and stops before the first of them if there is no owner or the owner fails the
 * condition. The visuals are optional: a missing emitter or layer only drops that part, and the
 * event still goes out. The action changes no timer itself. Texts that wait for a delay are
 * tracked by handle, so that clean and the destructor can cancel them.
 */
#include "minigames/common/actions/AddTurnTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/core/NumberText.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/text/TextField.h"
#include "minigames/BattleManager.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/consts/ModifierTypes.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/players/Player.h"
#include "minigames/ui/FloatingText.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
constexpr double TEXT_BOX_WIDTH = 140;
constexpr double TEXT_BOX_HEIGHT = 40;

// Splits a 0xRRGGBB number into channels from 0 to 1. For example, 0xFF8000 gives red 1, green
// 128/255 (about 0.5) and blue 0.
engine::ParticleColor colorOf(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// A number with exactly one decimal, the nearest tenth (a tie goes up, away from zero), as the
// script runtime's fixed notation writes it.
std::string oneDecimal(double value) {
    // Infinity and not-a-number cannot be turned into an integer below, so they take the general
    // format.
    if (!std::isfinite(value)) return engine::NumberText::format(value);
    const bool negative = value < 0;
    // Ten times a double is exact in the wider type, so the tie test is exact too.
    const long double tenths = 10.0L * std::fabs(static_cast<long double>(value));
    // Rounds by comparing the distances to the two neighbouring whole tenths. 2.25 gives 22.5
    // tenths, 0.5 from both 22 and 23, so it becomes 23 and prints as "2.3"; -2.25 takes the same
    // way and prints as "-2.3".
    long double whole = std::floor(tenths);
    if (tenths - whole >= whole + 1 - tenths) whole += 1;
    const long long digits = static_cast<long long>(whole);
    return std::string(negative ? "-" : "") + std::to_string(digits / 10) + "." + std::to_string(digits % 10);
}
}  // namespace

// The delayed calls hold the text themselves and not this action, so without the cancel they would
// still show it after the action is gone.
AddTurnTime::~AddTurnTime() {
    for (const auto& handle : _pendingTexts) ActionVisuals::cancelDelayedCall(handle);
}

std::string AddTurnTime::grantText(bool movesBattle, double value) {
    // Zero also gets the plus, as in "+0.0 sec."; a negative number brings its own minus from the
    // formatting.
    const std::string sign = value < 0 ? "" : "+";
    if (movesBattle) return sign + engine::NumberText::format(value) + " moves";
    return sign + oneDecimal(value) + " sec.";
}

void AddTurnTime::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    using namespace ActionSupport;
    // Not-a-number marks an absent value. It fails the "> 0" tests below, so no modifier is
    // applied to it, and it reaches the event unchanged.
    constexpr double missing = std::numeric_limits<double>::quiet_NaN();
    double seconds = readNumber(data, _params, TIME_VALUE, missing);
    double moves = readNumber(data, _params, TURN_VALUE, missing);
    // The delay comes from the run data alone: a composing action times its own text.
    const engine::Value* delayHeld = data.isObject() ? data.find(DELAY) : nullptr;
    const double delay = delayHeld ? delayHeld->toNumber() : SHOW_AT_ONCE;
    const std::shared_ptr<Player> player = owner(*_minigame, data, _params);
    _condition = read(data, _params, CONDITION);
    if (!player || !PlayerPropertyHelper::checkPlayerCondition(_condition, player.get())) return;

    showParticles();
    AbilitiesController* registry = _minigame->abilitiesController();
    std::string text;
    if (!BattleManager::MODE_MOVES_BASED) {
        // Only a positive grant passes through the modifiers; zero and a negative value go on as
        // they were read.
        if (seconds > 0 && registry) seconds = registry->updateModifiers(player, ModifierTypes::CONDITION_ADD_TIME, seconds);
        text = grantText(false, seconds);
    } else {
        // In a moves-based battle the seconds still travel in the event, doubled: a timeValue of 3
        // is sent as 6. The text shows the moves alone.
        seconds *= 2;
        if (moves > 0 && registry) moves = registry->updateModifiers(player, ModifierTypes::CONDITION_ADD_MOVE, moves);
        text = grantText(true, moves);
    }
    showText(text, delay);
    Debug::log("Add turn time - time: " + engine::NumberText::format(seconds) + " moves: " +
                   engine::NumberText::format(moves) + "Current values: ",
               Debug::LOG_CHANNEL_MINIGAME);
    GameplayEvent event(GameplayEvent::ADD_TIME, false,
                        engine::Value::object({{"time", engine::Value(seconds)}, {"moves", engine::Value(moves)}}));
    // Both numbers are sent in either mode, and at once, even when the text is still waiting for
    // its delay.
    _minigame->dispatchEvent(event);
}

void AddTurnTime::clean() {
    for (const auto& handle : _pendingTexts) ActionVisuals::cancelDelayedCall(handle);
    _pendingTexts.clear();
    _minigame = nullptr;
    _parentAbility.reset();
}

void AddTurnTime::showParticles() const {
    const auto emitter = ActionVisuals::createEmitter(*_minigame, PexConfigs::UPGRADE_STAR_PEX, PARTICLE_TEXTURE);
    if (!emitter) return;
    // The capacity grows before populate, to make room for the burst on top of the normal
    // emission, and never beyond the particle system's own maximum.
    emitter->setCapacity(std::min(engine::ParticleSystem::MAX_CAPACITY, emitter->capacity() * 8));
    engine::ParticleSettings& settings = emitter->settings();
    settings.speed *= 2;
    // Only the colour is replaced; the alpha stays as the particle configuration set it.
    settings.startColor = colorOf(PARTICLE_START_COLOR, settings.startColor.alpha);
    settings.endColor = colorOf(PARTICLE_END_COLOR, settings.endColor.alpha);
    emitter->setEmitterPosition(LayoutHelper::getCenterX(), PARTICLE_Y);
    emitter->populate(PARTICLE_BURST);
    emitter->start(PARTICLE_TIME);
    // Stopped when its emission time is over, and gone with its last particle.
    std::weak_ptr<engine::ParticleSystem> weak = emitter;
    // The timer holds the emitter weakly, so it neither keeps it alive nor fails if the emitter
    // has gone earlier.
    ActionVisuals::delayedCall(PARTICLE_TIME, [weak] {
        if (auto alive = weak.lock()) ActionVisuals::retireEmitter(alive);
    });
}

void AddTurnTime::showText(const std::string& text, double delay) {
    IEffectsController* effects = _minigame->effectsController();
    if (!effects || !effects->topLayer()) return;
    auto floating = FloatingText::create({0, -TEXT_RISE}, TEXT_TIME);
    floating->createView(text, TEXT_COLOR, TEXT_SIZE, TEXT_FONT, TEXT_BOX_WIDTH, TEXT_BOX_HEIGHT);
    floating->view()->setPosition(LayoutHelper::getCenterX(), PARTICLE_Y);
    // The layer may go with the battle before a delayed text shows.
    const std::weak_ptr<engine::DisplayObject> weakLayer = effects->topLayer()->weak_from_this();
    // Used both at once and from the timer. It owns the text but only watches the layer, and shows
    // nothing if the layer or the view has gone by then.
    const auto start = [floating, weakLayer] {
        const auto layer = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(weakLayer.lock());
        if (!layer || !floating->view()) return;
        layer->addChild(floating->view());
        floating->start();
    };
    // -1 is a marker that is compared exactly, so any other delay, 0 included, goes through the
    // timer.
    if (delay == SHOW_AT_ONCE) {
        start();
        return;
    }
    // Handles of calls that are over are dropped here, so repeated grants do not make the list
    // grow without end.
    std::erase_if(_pendingTexts, [](const engine::DelayedCallHandle& handle) { return handle.expired(); });
    // The call keeps the text alive until it shows it.
    _pendingTexts.push_back(ActionVisuals::delayedCall(delay, start));
}

}  // namespace vortalis
