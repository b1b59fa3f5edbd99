/*
 * Turns the explosion events of the match-3 engine into one-shot movie clips on the given stage.
 * An event is read and checked, played at once or after its delay on the gameplay clock, cut to
 * the board's rectangle where that can be worked out, and taken down when its clip completes. The
 * list of playing clips is shared by the start, the normal end and clean, so whichever end comes
 * first finds what is still shown. Delayed calls and completion listeners hold the controller
 * weakly. After clean nothing new starts.
 */
#include "minigames/common/explosions/ExplosionController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Value.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"
#include "engine/events/Event.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

// The parameter may hold the text directly or wrapped in a loose engine value; both are accepted,
// and anything else gives an empty string.
std::string textOf(const Match3LogicEvent& event, std::string_view key) {
    const auto* value = event.getParameter(key);
    if (!value) return {};
    if (const auto* text = std::get_if<std::string>(value)) return *text;
    if (const auto* loose = std::get_if<engine::Value>(value); loose && loose->isString()) return loose->string();
    return {};
}

// Absent, not a number or not finite: the fallback.
double numberOf(const Match3LogicEvent& event, std::string_view key, double fallback) {
    const double value = event.getNumber(key);
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

// Shared ownership is needed here: play and onExplosion take weak_from_this, and without a shared
// owner their callbacks would find no controller and do nothing.
std::shared_ptr<ExplosionController> ExplosionController::create(IGameEngine* engine,
                                                                 std::shared_ptr<engine::DisplayObjectContainer> stage) {
    return std::make_shared<ExplosionController>(engine, std::move(stage));
}

ExplosionController::ExplosionController(IGameEngine* engine, std::shared_ptr<engine::DisplayObjectContainer> stage)
    : _engine(engine), _stage(std::move(stage)), _clock(JugglerController::instance().gameplay()) {
    // The listener is registered with a plain this, so it has to be removed before the object
    // goes; the destructor does that through clean.
    if (engine) _events = engine->eventDispatcher();
    if (_events)
        _listener = _events->addEventListener(Match3LogicEvent::EXPLOSION_ANIM, this, &ExplosionController::onExplosion);
}

ExplosionController::~ExplosionController() { clean(); }

// Gives null for an unknown type or when no frames are found, and play then shows nothing and
// raises no shake. The line streak gets separate scales along and across, while the two blasts
// share one set of frames and differ only in their uniform scale.
std::shared_ptr<engine::MovieClip> ExplosionController::makeClip(std::string_view type, double rotation) {
    const bool line = type == POWER_BLOCK;
    if (!line && type != BOMB && type != AMPLIFIER) return nullptr;
    const std::string_view frames = line ? LINE_FRAMES : BLAST_FRAMES;
    const auto textures = BlockAssets::instance().getTextures(frames);
    if (textures.empty()) {
        Debug::error(std::string(BlockAssets::MISSING_TEXTURE) + std::string(frames), Debug::LOG_LEVEL_CRITICAL, false);
        return nullptr;
    }
    auto clip = engine::MovieClip::create(textures, FRAMES_PER_SECOND);
    clip->setLoop(false);
    // Centred while the clip is still unscaled and unrotated, so that the scaling and rotation
    // below turn about the middle and the position set in play is the explosion's centre.
    clip->setPivot(clip->width() / 2, clip->height() / 2);
    clip->setTouchable(false);
    if (line) {
        clip->setScaleX(LINE_SCALE_ALONG);
        clip->setScaleY(LINE_SCALE_ACROSS);
    } else {
        const double scale = type == BOMB ? BOMB_SCALE : AMPLIFIER_SCALE;
        clip->setScaleX(scale);
        clip->setScaleY(scale);
    }
    clip->setRotation(rotation);
    return clip;
}

void ExplosionController::onExplosion(Match3LogicEvent& event) {
    if (_cleaned) return;
    const std::string type = textOf(event, "type");
    const double rotation = numberOf(event, "rotation", 0);
    const double delay = numberOf(event, "delay", 0);
    const auto* at = event.getParameter("globalPosition");
    const auto* point = at ? std::get_if<engine::Value>(at) : nullptr;
    // Without a numeric x and y there is no place to draw, so the event is dropped; a missing
    // rotation or delay merely counts as 0.
    if (!point || !point->isObject() || !point->get("x").isNumber() || !point->get("y").isNumber()) return;
    const double x = point->get("x").number();
    const double y = point->get("y").number();
    if (delay <= 0) {
        play(type, rotation, x, y);
        return;
    }
    auto clock = _clock.lock();
    if (!clock) return;
    std::weak_ptr<ExplosionController> weak = weak_from_this();
    // The lambda owns its copy of the type, as play only takes a view of it. The point stays in
    // global coordinates and is converted when the delay is over, so it follows a stage that has
    // moved meanwhile.
    clock->delayCall(
        [weak, type, rotation, x, y] {
            if (auto self = weak.lock(); self && !self->_cleaned) self->play(type, rotation, x, y);
        },
        delay);
}

// The board's rectangle in the stage's own coordinates, spanned by the cell centres. With centres
// from x = 100 to 500 and cells 80 wide, it starts at 60 and is 400 + 80 = 480 wide.
std::optional<engine::Rectangle> ExplosionController::boardArea() const {
    IEngineSettings* settings = _engine ? _engine->engineSettings() : nullptr;
    if (!settings || !_stage || settings->nodesList().empty()) return std::nullopt;
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const auto& node : settings->nodesList()) {
        if (!node) continue;
        const engine::Point at = _stage->globalToLocal(node->globalPosition());
        left = std::min(left, at.x), right = std::max(right, at.x);
        top = std::min(top, at.y), bottom = std::max(bottom, at.y);
    }
    // If every node was null the bounds are still infinite and reversed, and there is no area to
    // cut to.
    if (!(left <= right) || !(top <= bottom)) return std::nullopt;
    // Cell centres: the board reaches half a cell beyond them.
    const double halfWidth = settings->blockWidth() / 2, halfHeight = settings->blockHeight() / 2;
    return engine::Rectangle{left - halfWidth, top - halfHeight, right - left + 2 * halfWidth,
                             bottom - top + 2 * halfHeight};
}

void ExplosionController::play(std::string_view type, double rotation, double x, double y) {
    auto clock = _clock.lock();
    if (!_stage || !clock) return;
    auto clip = makeClip(type, rotation);
    if (!clip) return;
    const engine::Point local = _stage->globalToLocal({x, y});
    clip->setPosition(local.x, local.y);
    // A streak is as long as the board is wide and a blast three to four cells across: from a
    // gem near the edge either would reach over the headers, the heroes and the spell buttons,
    // so every explosion is cut at the board's edges.
    if (const std::optional<engine::Rectangle> area = boardArea()) {
        auto holder = engine::DisplayObjectContainer::create();
        holder->setTouchable(false);
        holder->setClipRect(*area);
        holder->addChild(clip);
        _stage->addChild(holder);
    } else {
        _stage->addChild(clip);
    }
    std::weak_ptr<ExplosionController> weak = weak_from_this();
    // Weak, because the listener is stored on the clip itself: a strong pointer would make the
    // clip keep itself alive.
    std::weak_ptr<engine::MovieClip> weakClip = clip;
    clip->addEventListener(engine::Event::COMPLETE, [weak, weakClip] {
        auto self = weak.lock();
        auto shown = weakClip.lock();
        if (self && shown) self->finish(shown);
    });
    clock->add(clip);
    _playing.push_back(clip);
    // Raised only once a clip has really started.
    _shake = true;
}

void ExplosionController::takeAway(engine::MovieClip& clip) {
    clip.removeEventListeners();
    // The parent must be read before the clip leaves it. It is either the clipping holder made in
    // play, which goes too, or the stage itself, which has to stay.
    engine::DisplayObjectContainer* holder = clip.parent();
    clip.removeFromParent(true);
    if (holder && holder != _stage.get()) holder->removeFromParent(true);
}

void ExplosionController::finish(const std::shared_ptr<engine::MovieClip>& clip) {
    if (auto clock = _clock.lock()) clock->remove(clip.get());
    takeAway(*clip);
    std::erase(_playing, clip);
}

// Reading clears the flag, so three explosions begun between two calls still give a single true.
bool ExplosionController::takeShake() {
    const bool raised = _shake;
    _shake = false;
    return raised;
}

// Runs its work once, however often it is called. Delayed explosions are not cancelled on the
// clock; they see the flag and do nothing.
void ExplosionController::clean() {
    if (_cleaned) return;
    _cleaned = true;
    if (_events && _listener) _events->removeEventListener(_listener);
    _listener = 0;
    _events.reset();
    _engine = nullptr;
    auto clock = _clock.lock();
    for (const auto& clip : _playing) {
        if (clock) clock->remove(clip.get());
        takeAway(*clip);
    }
    _playing.clear();
    // Released only after the loop, since takeAway compares each parent with the stage to avoid
    // removing the stage itself.
    _stage.reset();
    _shake = false;
}

}  // namespace vortalis
