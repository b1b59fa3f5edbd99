/*
 * Builds a battle hero from its skeleton assets and settings, then poses it on the gameplay clock.
 * build() settles the numbers first, because the skeleton's scale and offsets come from them, and
 * adds the hero to that clock. playAnim() only picks the action and rewinds its clock;
 * advanceTime() does the rest each frame: it mixes idle and action, raises events, moves the
 * bones, applies colour and hidden slots, and then tells the listeners. A hero whose assets fail
 * to load has no skeleton but keeps its clock and events. After clean() the frame step and the
 * requests do nothing.
 */
#include "view/battleScene/animations/CharacterAnimation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Json.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonEvent.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonView.h"
#include "minigames/LayoutHelper.h"
#include "minigames/players/Player.h"
#include "utils/Debug.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

namespace {

constexpr std::string_view SETTINGS = "settings";
constexpr std::string_view LOG_CHANNEL = "characterAnimation";

// Animation names, and what a missing one plays instead.
struct Substitute {
    std::string_view name;
    std::string_view fallback;
};
// The fallback is tried once and is not followed further: a missing defeat looks for the heavy
// flinch and then gives up. A row with neither animation is stored as null, and a request for it
// shows only the idle. The same rows decide which animation blocks get default settings.
constexpr Substitute ANIMATIONS[] = {
    {CharacterAnimation::IDLE, {}},
    {CharacterAnimation::ATTACK, {}},
    {CharacterAnimation::DEFENSE, CharacterAnimation::ATTACK},
    {CharacterAnimation::CONTROL, CharacterAnimation::ATTACK},
    {CharacterAnimation::ULTIMATE, CharacterAnimation::ATTACK},
    {CharacterAnimation::VICTORY, CharacterAnimation::ATTACK},
    {CharacterAnimation::DEFEAT, CharacterAnimation::FLINCH_HEAVY},
    {CharacterAnimation::FLINCH_HEAVY, {}},
    {CharacterAnimation::FLINCH_LIGHT, {}},
};

// A missing key and a value of another type both give the fallback, so a 0 written in the settings
// is kept, unlike in variantOr.
double numberOr(const engine::Value& object, std::string_view key, double fallback) {
    const engine::Value value = object.get(key);
    return value.isNumber() ? value.toNumber() : fallback;
}

// A variant's value; a missing, null or 0 one stands for the base value.
double variantOr(const engine::Value& variant, std::string_view key, double base) {
    const engine::Value value = variant.get(key);
    if (!value.isNumber() || value.toNumber() == 0) return base;
    return value.toNumber();
}

std::string textOr(const engine::Value& value) { return value.isString() ? value.toText() : std::string(); }

// Used for log lines only: a stream's default format keeps six significant digits.
std::string numberText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

CharacterAnimation::CharacterAnimation() = default;

CharacterAnimation::~CharacterAnimation() = default;

std::shared_ptr<CharacterAnimation> CharacterAnimation::create(const std::shared_ptr<Player>& player,
                                                               std::string_view avatarId) {
    const std::string id(avatarId);
    return create(player, id + "-json", id + "-texture", id + "-atlas", id + "-settings");
}

// Two steps because build() calls shared_from_this(), which needs a shared_ptr to own the hero
// already; the constructor could not do this work.
std::shared_ptr<CharacterAnimation> CharacterAnimation::create(const std::shared_ptr<Player>& player,
                                                               std::string_view skeletonId, std::string_view textureId,
                                                               std::string_view atlasId, std::string_view settingsId) {
    auto hero = std::make_shared<CharacterAnimation>();
    hero->build(player, skeletonId, textureId, atlasId, settingsId);
    return hero;
}

void CharacterAnimation::build(const std::shared_ptr<Player>& player, std::string_view skeletonId,
                               std::string_view textureId, std::string_view atlasId, std::string_view settingsId) {
    _player = player;
    readSettings(settingsId);
    const engine::Value settings = _settings.get(SETTINGS);
    // From here on the settings are filled in and blended for the screen's shape, so the offsets
    // and globalScale read below are the final ones.
    _dimAmount = numberOr(settings, "dimAmount", DEFAULT_DIM_AMOUNT);
    _notEased = numberOr(settings, "notEased", 0) != 0;
    // The lowest weight the idle falls to while the hero waits. With notEased it is 1, so the idle
    // is never calmed.
    _dampingTarget = _notEased ? 1 : NOT_MY_TURN_DAMPING;
    const engine::Value removed = settings.get("removeBones");
    // The key speaks of bones, but advanceTime looks these names up as slots.
    for (std::size_t i = 0; removed.isArray() && i < removed.size(); ++i) _removedSlots.push_back(textOr(removed.at(i)));

    GameAssetManager& assets = GameAssetManager::instance();
    auto store = assets.assetManager(SCENE);
    auto bytes = store ? store->getByteArray(atlasId) : nullptr;
    auto texture = assets.getTexture(textureId, SCENE);
    const engine::Value skeletonJson = assets.getJson(skeletonId, SCENE);
    // On missing assets the error is logged and the hero is still returned, with no view and no
    // skeleton. The methods below test for that instead of assuming a pose.
    if (!bytes || !texture || !skeletonJson.isObject()) {
        Debug::error("Hero skeleton assets are missing: " + std::string(skeletonId) + ", " + std::string(atlasId) + ", " +
                     std::string(textureId));
    } else {
        auto atlas = engine::SkeletonAtlas::parse(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), atlasId, texture);
        if (!atlas.ok()) {
            Debug::error(atlas.error);
        } else {
            _atlas = atlas.atlas;
            // The scale is handed to the reader, so it becomes part of the loaded skeleton data: a
            // globalScale of 1.2 reads it at 0.6. Changing the setting afterwards does not resize
            // the hero.
            _skeletonScale = 0.5 * numberOr(settings, "globalScale", 1);
            auto read = engine::SkeletonJson::read(engine::Json::stringify(skeletonJson), skeletonId, _skeletonScale, _atlas);
            for (const std::string& warning : read.warnings) Debug::warning(warning);
            if (!read.ok()) Debug::error(read.error);
            else _data = read.data;
        }
    }
    if (_data) {
        for (const Substitute& entry : ANIMATIONS) {
            const engine::Animation* animation = _data->findAnimation(entry.name);
            if (!animation && !entry.fallback.empty()) animation = _data->findAnimation(entry.fallback);
            // These are plain pointers into the skeleton data, valid only as long as _data is
            // held; clean() drops both together.
            _animations.emplace(std::string(entry.name), animation);
        }
        _skeleton = std::make_shared<engine::Skeleton>(_data);
        _view = engine::SkeletonView::create(_skeleton);
        _view->setX(std::trunc(numberOr(settings, "offsetX", 0)));
        _view->setY(std::trunc(numberOr(settings, "offsetY", 0)));
        _view->setTouchable(false);
    }
    // Every hero starts dimmed: the battle names whose turn it is later.
    applyTurnColour();
    if (_view) addChild(_view);
    // The gameplay juggler drives advanceTime from now on, until clean() takes the hero off it.
    if (const auto& clock = JugglerController::instance().gameplay())
        clock->add(std::static_pointer_cast<CharacterAnimation>(shared_from_this()));
}

void CharacterAnimation::readSettings(std::string_view settingsId) {
    const engine::Value loaded = GameAssetManager::instance().getJson(settingsId, SCENE);
    // A copy of our own: the loaded file stays as it is for the next hero of this avatar.
    engine::Value settings = engine::Value::object();
    if (loaded.isObject() && loaded.get(SETTINGS).isObject()) {
        auto copied = engine::Json::parse(engine::Json::stringify(loaded.get(SETTINGS)));
        if (copied.ok()) settings = copied.value;
    }
    // Fills in only what is not a number, so a value from the file stays.
    auto defaultNumber = [&settings](std::string_view key, double value) {
        if (!settings.get(key).isNumber()) settings.set(std::string(key), engine::Value(value));
    };
    defaultNumber("globalScale", 1);
    defaultNumber("offsetX", 0);
    defaultNumber("offsetY", 0);
    defaultNumber("dimAmount", DEFAULT_DIM_AMOUNT);
    for (const Substitute& entry : ANIMATIONS) {
        engine::Value animation = settings.get(entry.name);
        if (!animation.isObject()) {
            animation = engine::Value::object();
            settings.set(std::string(entry.name), animation);
        }
        if (!animation.get("speed").isNumber()) animation.set("speed", engine::Value(1.0));
        if (!animation.get("mix").isNumber()) animation.set("mix", engine::Value(1.0));
    }
    for (std::string_view variant : {"4:3", "16:9"})
        if (!settings.get(variant).isObject()) settings.set(std::string(variant), engine::Value::object());
    _settings = engine::Value::object({{std::string(SETTINGS), settings}});
    // Comes last because it reads the defaults set above and overwrites the base offsets and scale
    // with the blended ones.
    blendAspect();
}

// Mixes the 4:3 and 16:9 variants by the aspect modifier: 0 gives the 4:3 value, 1 the 16:9 one.
// With offsets 10 and 25 and a modifier of 0.5 the result is 10 - 0.5 * (10 - 25) = 17.5, cut to
// 17; the scale keeps its fraction. Since a variant of 0 stands for the base, a variant cannot ask
// for an offset of exactly 0.
void CharacterAnimation::blendAspect() {
    const engine::Value settings = _settings.get(SETTINGS);
    const double modifier = LayoutHelper::getAspectRatioModifier();
    const engine::Value classic = settings.get("4:3");
    const engine::Value wide = settings.get("16:9");
    struct Blend {
        std::string_view variantKey;
        std::string_view baseKey;
        std::string_view logName;
        bool whole;
    };
    for (const Blend& blend : {Blend{"offsetX", "offsetX", "OffsetX", true}, Blend{"offsetY", "offsetY", "OffsetY", true},
                               Blend{"scale", "globalScale", "Scale", false}}) {
        const double base = numberOr(settings, blend.baseKey, blend.whole ? 0 : 1);
        const double a = variantOr(classic, blend.variantKey, base);
        const double b = variantOr(wide, blend.variantKey, base);
        double result = a - modifier * (a - b);
        if (blend.whole) result = std::trunc(result);
        settings.set(std::string(blend.baseKey), engine::Value(result));
        Debug::log(std::string(blend.logName) + ": 4/3 (" + numberText(a) + ") 16/9 (" + numberText(b) + ") modified (" +
                       numberText(result) + ");",
                   LOG_CHANNEL);
    }
}

double CharacterAnimation::block(std::string_view name, std::string_view key, double fallback) const {
    return numberOr(_settings.get(SETTINGS).get(name), key, fallback);
}

// Maps the requested name to one of the loaded animations; offensive and defensive are second
// names for attack and defense. Idle has no action of its own, as it always runs underneath, so
// asking for it just drops the current action. An unknown name keeps the current action and
// restarts it.
void CharacterAnimation::playAnim(std::string_view animationName) {
    if (_cleaned) return;
    struct Request {
        std::string_view name;
        std::string_view animation;
    };
    static constexpr Request REQUESTS[] = {
        {IDLE, {}},
        {ATTACK, ATTACK},
        {OFFENSIVE, ATTACK},
        {DEFENSE, DEFENSE},
        {DEFENSIVE, DEFENSE},
        {CONTROL, CONTROL},
        {ULTIMATE, ULTIMATE},
        {FLINCH_HEAVY, FLINCH_HEAVY},
        {FLINCH_LIGHT, FLINCH_LIGHT},
        {VICTORY, VICTORY},
        {DEFEAT, DEFEAT},
    };
    const auto* request = std::find_if(std::begin(REQUESTS), std::end(REQUESTS),
                                       [animationName](const Request& entry) { return entry.name == animationName; });
    if (request != std::end(REQUESTS)) {
        if (request->animation.empty()) {
            _current = nullptr;
            _customEventTime = 0;
        } else {
            auto found = _animations.find(request->animation);
            _current = found == _animations.end() ? nullptr : found->second;
            // Speed and mix come from the block of the requested animation even when a fallback is
            // shown: a hero without a control animation plays its attack at control's speed.
            _speed = block(request->animation, "speed", 1);
            _mix = block(request->animation, "mix", 1);
            if (request->animation == ATTACK) {
                _customEventTime = block(ATTACK, "eventAtTime", 0);
                Debug::log("Attack event at time: " + numberText(_customEventTime), LOG_CHANNEL);
            }
            if ((request->animation == VICTORY || request->animation == DEFEAT) && _current) {
                // Victory and defeat mark the hero as finished. From then on advanceTime no longer
                // fades actions out at their end, so the last pose stays.
                _finalEndTime = _current->duration;
                _final = _current;
            }
        }
    }
    // Whatever the name, the running action starts over.
    _actionClock = 0;
    _actionStarted = false;
}

void CharacterAnimation::advanceTime(double seconds) {
    if (_cleaned) return;
    // Turn weight: only the idle is calmed while the hero waits.
    if (_myTurn) {
        // The weight climbs by 1 per second up to full, and falls at the same rate to the damping
        // target.
        _turnWeight = std::min(1.0, _turnWeight + seconds);
    } else {
        _turnWeight -= seconds;
        if (_turnWeight < _dampingTarget) _turnWeight = _dampingTarget;
    }
    _idleClock += seconds * block(IDLE, "speed", 1);
    // The action's clock runs at the action's speed, and the event times are measured on it: with
    // speed 2, an eventAtTime of 0.6 is reached 0.3 seconds after the request.
    const double step = seconds * _speed;
    // The first frame of an action opens its event window at the very start, so keys at 0 count.
    const double previous = _actionStarted ? _actionClock : -1;
    const double now = _actionClock + step;
    _actionClock = now;
    _actionStarted = true;

    // Fires once per run of the action; 0 means no custom event. The flag is armed again on the
    // first frame where the restarted clock is back below the event time.
    if (_customEventTime != 0 && !_customEventFired && now >= _customEventTime) {
        _customEventFired = true;
        Debug::log("INVOKED EVENT " + numberText(now), LOG_CHANNEL);
        raise(CUSTOM_EVENT);
        if (_cleaned) return;
    } else if (_customEventFired && now < _customEventTime) {
        _customEventFired = false;
    }
    _frameEvents.clear();

    double weight = 0;
    // The action fades in from its start and out towards its end. With a crossfade of 0.2 and a
    // duration of 1, now = 0.9 gives a weight of 0.5, and now = 1.1 gives -0.5, which ends the
    // action and leaves the idle alone.
    if (_current) {
        const double duration = _current->duration;
        if (now < CROSSFADE_SECONDS) weight = now / CROSSFADE_SECONDS;
        else if (_finalEndTime < 0 && now > duration - CROSSFADE_SECONDS)
            weight = 1 - (now - (duration - CROSSFADE_SECONDS)) / CROSSFADE_SECONDS;
        else weight = 1;
        if (weight < 0) _current = nullptr;
    }

    if (_skeleton) {
        const engine::Animation* idle = _animations[std::string(IDLE)];
        const bool finalHeld = _finalEndTime >= 0 && _actionClock >= _finalEndTime / 2;
        // Starts from the idle's first frame, so that the weighted idle below is a partial move
        // away from it: a lower turn weight makes the idle's movement smaller, not slower.
        if (!_current && !_notEased && !finalHeld) {
            _skeleton->setToSetupPose();
            if (idle) idle->apply(*_skeleton, -1, 0, true, nullptr, 1, engine::MixBlend::Setup);
        } else if (!_current && finalHeld && _final) {
            // Past the first half of the last pose with nothing else to show: its last frame.
            _final->apply(*_skeleton, -1, _final->duration, false, nullptr, 1, engine::MixBlend::Setup);
        }
        if (idle)
            idle->apply(*_skeleton, -1, _idleClock, true, nullptr, block(IDLE, "mix", 1) * _turnWeight,
                        engine::MixBlend::Replace);
        if (_current)
            _current->apply(*_skeleton, previous, now, false, &_frameEvents, weight * _mix, engine::MixBlend::Replace);
    }

    // A listener may clean the hero, which lets go of the data these event pointers belong to, so
    // the loop stops at once.
    for (const engine::SkeletonEvent* event : _frameEvents) {
        if (event && event->data) raise(event->data->name);
        if (_cleaned) return;
    }

    if (_skeleton) {
        // Must follow the posing and come before the head point, which is read from the bones'
        // world positions. The hero's own x and y are added to bring it into the parent's space.
        _skeleton->updateWorldTransform();
        const std::string head = textOr(_settings.get(SETTINGS).get("headBone"));
        if (auto player = _player.lock(); player && !head.empty())
            if (const engine::Bone* bone = _skeleton->findBone(head))
                player->setHeadPoint({x() + bone->worldX(), y() + bone->worldY()});
    }
    // A new tint waits for this frame; recording the dimmed state with it keeps applyTurnColour
    // from treating the turn as a change.
    if (_tintPending && _tint) {
        _tintPending = false;
        _dimmed = !_myTurn;
        applyTint();
    }
    // Cleared again every frame, since the setup pose and the animations can put attachments back,
    // and before the view is told to take up the new pose.
    if (_skeleton) {
        for (const std::string& slot : _removedSlots)
            if (engine::Slot* found = _skeleton->findSlot(slot)) found->clearAttachment();
        if (_view) _view->skeletonChanged();
    }

    // Copies: a listener may remove itself, or others, while it runs.
    std::vector<UpdateListener> listeners;
    listeners.reserve(_updateListeners.size());
    for (const auto& [id, listener] : _updateListeners) listeners.push_back(listener);
    for (const auto& listener : listeners) {
        if (_cleaned) return;
        listener();
    }
    if (!_cleaned) dispatchEventWith(UPDATE);
}

// Calls a copy of the listeners, so one removed during the round still hears this event, while one
// added has to wait for the next. The round ends if a listener cleans the hero.
void CharacterAnimation::raise(std::string_view eventName) {
    std::vector<EventListener> listeners;
    listeners.reserve(_eventListeners.size());
    for (const auto& [id, listener] : _eventListeners) listeners.push_back(listener);
    for (const auto& listener : listeners) {
        if (_cleaned) return;
        listener(0, eventName);
    }
}

void CharacterAnimation::tint(const engine::SkeletonColor& colour) {
    _tint = colour;
    _tintPending = true;
}

void CharacterAnimation::setMyTurn(bool myTurn) {
    _myTurn = myTurn;
    applyTurnColour();
}

// Without a tint the dim amount is subtracted and later added back, so _dimmed must guard both
// ways or repeated calls would darken the hero further. With 0.3, a channel goes from 1 to 0.7 and
// back to 1. With a tint the colour is computed afresh instead.
void CharacterAnimation::applyTurnColour() {
    if (!_skeleton) {
        _dimmed = !_myTurn;
        return;
    }
    if (_tint) {
        const bool dim = !_myTurn;
        if (dim == _dimmed) return;
        _dimmed = dim;
        applyTint();
        return;
    }
    engine::SkeletonColor& colour = _skeleton->color;
    if (!_myTurn && !_dimmed) {
        colour.r -= _dimAmount;
        colour.g -= _dimAmount;
        colour.b -= _dimAmount;
        _dimmed = true;
    } else if (_myTurn && _dimmed) {
        colour.r += _dimAmount;
        colour.g += _dimAmount;
        colour.b += _dimAmount;
        _dimmed = false;
    }
}

// Always starts from the stored tint, never from the current colour, so calls do not add up. With
// a dim amount of 0.3, a red of 0.5 becomes 0.65 on the hero's turn and 0.35 while waiting; alpha
// is left alone.
void CharacterAnimation::applyTint() {
    if (!_skeleton || !_tint) return;
    const double factor = _myTurn ? 1 + _dimAmount : 1 - _dimAmount;
    _skeleton->color = {_tint->r * factor, _tint->g * factor, _tint->b * factor, _tint->a};
}

double CharacterAnimation::width() const { return DisplayObjectContainer::width(); }

double CharacterAnimation::height() const { return DisplayObjectContainer::height(); }

// Gives the position within the skeleton, without the hero's own x and y, as the last world update
// left it. Empty when there is no skeleton, no name or no such bone.
std::optional<engine::Point> CharacterAnimation::boneWorldPosition(std::string_view boneName) const {
    if (!_skeleton || boneName.empty()) return std::nullopt;
    const engine::Bone* bone = _skeleton->findBone(boneName);
    if (!bone) return std::nullopt;
    return engine::Point{bone->worldX(), bone->worldY()};
}

std::string CharacterAnimation::attachmentBone() const { return textOr(_settings.get(SETTINGS).get("attachmentBone")); }

std::string CharacterAnimation::targetBone() const { return textOr(_settings.get(SETTINGS).get("targetBone")); }

std::string CharacterAnimation::headBone() const { return textOr(_settings.get(SETTINGS).get("headBone")); }

double CharacterAnimation::attackEventAtTime() const { return block(ATTACK, "eventAtTime", 0); }

// Both kinds of listener draw ids from one counter, so an id passed to the wrong remove method
// matches nothing there.
ICharacterAnimation::ListenerId CharacterAnimation::addUpdateListener(UpdateListener listener) {
    const ListenerId id = _nextListener++;
    _updateListeners.emplace(id, std::move(listener));
    return id;
}

void CharacterAnimation::removeUpdateListener(ListenerId id) { _updateListeners.erase(id); }

ICharacterAnimation::ListenerId CharacterAnimation::addEventListener(EventListener listener) {
    const ListenerId id = _nextListener++;
    _eventListeners.emplace(id, std::move(listener));
    return id;
}

void CharacterAnimation::removeEventListener(ListenerId id) { _eventListeners.erase(id); }

void CharacterAnimation::clean() {
    if (_cleaned) return;
    // Set before anything is released, so that loops in progress in advanceTime and raise stop
    // when a listener calls clean().
    _cleaned = true;
    if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(static_cast<engine::IAnimatable*>(this));
    if (_view) _view->removeFromParent(true);
    _view.reset();
    _skeleton.reset();
    _data.reset();
    _atlas.reset();
    removeEventListeners();
    _updateListeners.clear();
    _eventListeners.clear();
    _animations.clear();
    // These point into the skeleton data released above and must not outlive it.
    _current = nullptr;
    _final = nullptr;
    _settings = engine::Value();
    _player.reset();
}

}  // namespace vortalis
