#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/BoardRevision.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <typeinfo>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/display/Mesh.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/text/TextField.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/display/BlockParticleEffects.h"
#include "minigames/match3/managers/objects/IFrameClip.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/SlowMode.h"
#include "utils/Debug.h"
#include "utils/RigidBody.h"

namespace vortalis {

namespace {

const std::string EMPTY_TEXT;

engine::Juggler* gameplayClock() { return JugglerController::instance().gameplay().get(); }

// Whether the area measures width by height. A kept area is a plain quad at rest (see
// GemPartsPool), whose measure is its own rectangle's: that is read without working out its
// bounds, which a refill would otherwise do for every new gem.
bool hasSize(const engine::DisplayObject& area, double width, double height) {
    if (typeid(area) == typeid(engine::Quad) && !area.parent() && area.x() == 0 && area.y() == 0 &&
        area.pivotX() == 0 && area.pivotY() == 0 && area.scaleX() == 1 && area.scaleY() == 1 &&
        area.rotation() == 0 && area.skewX() == 0 && area.skewY() == 0) {
        const engine::Rectangle& rect = static_cast<const engine::Quad&>(area).localRect();
        if (rect.x == 0 && rect.y == 0) return rect.width == width && rect.height == height;
    }
    return area.width() == width && area.height() == height;
}

void showFrame(engine::DisplayObject* image, int frame) {
    if (auto* clip = dynamic_cast<IFrameClip*>(image); clip && clip->numFrames() > frame) clip->setCurrentFrame(frame);
}

}  // namespace

int& Block::nameCounter() {
    static int counter = 1;
    return counter;
}

Block::Block() : Block(GemParts{}) {}

Block::Block(GemParts&& parts)
    : _overClip(parts.overClip ? std::move(parts.overClip) : engine::DisplayObjectContainer::create()),
      _underClip(parts.underClip ? std::move(parts.underClip) : engine::DisplayObjectContainer::create()),
      _ownTweens(std::move(parts.ownTweens)),
      _order(std::numeric_limits<double>::quiet_NaN()),
      _viaPoints(std::move(parts.viaPoints)) {
    adoptChildrenRoom(std::move(parts.children));
    // Written in place: a refill names a gem for every emptied cell, and the name fits inside
    // the string.
    char text[32] = "block_";
    const char* end = std::to_chars(text + 6, text + sizeof text, nameCounter()++).ptr;
    setName(std::string(text, static_cast<std::size_t>(end - text)));
    _spareTouchArea = std::move(parts.touchArea);
}

Block::~Block() {
    // A gem dropped without being reset or released (a stand-in gem whose image another gem
    // took) must not leave its effects running on the clock: a disposed effect is let go there.
    for (const auto* effect : {&_registeredEffect, &_additionalEffect, &_ownEffect})
        if (*effect) (*effect)->dispose();
    if (_hint) _hint->dispose();
    if (auto pool = _partsPool.lock()) pool->keep(releaseParts());
}

GemParts Block::releaseParts() {
    GemParts parts;
    // Its children first leave it, so that the gem is no longer a holder of theirs.
    mouseOut();
    if (_touchArea && _touchArea->parent() == this) removeChild(_touchArea.get());
    if (_graphic && _graphic->parent() == this) removeChild(_graphic.get());
    parts.touchArea = std::move(_touchArea);
    if (!parts.touchArea) parts.touchArea = std::move(_spareTouchArea);
    // Only a plain empty container serves another gem (see GemPartsPool::keep): told by its exact
    // type, without the walk of a cast.
    if (_graphic && typeid(*_graphic) == typeid(engine::DisplayObjectContainer))
        parts.image = std::static_pointer_cast<engine::DisplayObjectContainer>(std::move(_graphic));
    _graphic.reset();
    parts.overClip = std::move(_overClip);
    parts.underClip = std::move(_underClip);
    _data.reset();
    parts.ownTweens = std::move(_ownTweens);
    parts.viaPoints = std::move(_viaPoints);
    // Only once no child is left.
    parts.children = takeChildrenRoom();
    return parts;
}

void Block::setX(double x) {
    engine::DisplayObject::setX(x);
    placeClips();
}

void Block::setY(double y) {
    engine::DisplayObject::setY(y);
    placeClips();
}

void Block::setPosition(double x, double y) {
    engine::DisplayObject::setPosition(x, y);
    placeClips();
}

void Block::setTweenProperty(int id, double value) {
    engine::DisplayObjectContainer::setTweenProperty(id, value);
    if (id == PROPERTY_X || id == PROPERTY_Y) placeClips();
}

bool Block::setTweenProperties(const int* ids, const double* values, std::size_t count) {
    bool moved = false;
    for (std::size_t index = 0; index < count; ++index) {
        engine::DisplayObjectContainer::setTweenProperty(ids[index], values[index]);
        moved = moved || ids[index] == PROPERTY_X || ids[index] == PROPERTY_Y;
    }
    if (moved) placeClips();
    return true;
}

engine::Point Block::imageOffset() const {
    return _graphic ? engine::Point{_graphic->x(), _graphic->y()} : engine::Point{};
}

void Block::placeClips() {
    const engine::Point offset = imageOffset();
    if (_overClip) _overClip->setPosition(x() + offset.x, y() + offset.y);
    if (_underClip) _underClip->setPosition(x() + offset.x, y() + offset.y);
}

engine::Point Block::globalCoordinates() const { return localToGlobal({0, 0}); }

const std::string& Block::type() const {
    if (_dataStale) refreshData();
    return _matchType;
}

void Block::setRecord(std::shared_ptr<BlockData> record) const {
    _data = std::move(record);
    _dataStale = false;
    _dataShared = false;
    _matchType = _data ? _data->matchType : EMPTY_TEXT;
    _mirrorType = 0;
    _propertyMask = _data ? BlockProperties::maskOf(_data->blockProperties) : 0;
    reportChange();
}

void Block::reportChange() const {
    // Counted on the gem's board and on the board of the cell holding it, which may be another
    // (a gem made for no board, put into a cell).
    _revision->changed();
    if (_holdingCell && &_holdingCell->revision() != _revision.get()) _holdingCell->revision().changed();
    reportToHoldingCell();
}

void Block::reportToHoldingCell() const {
    if (_holdingCell) _holdingCell->heldGemChanged();
}

BlockData* Block::ownData() {
    if (!data()) return nullptr;
    if (_dataShared) {
        _data = BlockDataFactory::copyBlockData(*_data);
        _dataShared = false;
    }
    return _data.get();
}

void Block::refreshData() const {
    _dataStale = false;
    // Everything the battle added to the record goes: a fresh record of the type's game data.
    if (_data) {
        if (auto fresh = BlockDataFactory::buildBlockData(_data->typeId)) setRecord(std::move(fresh));
    }
}

bool Block::isType(std::string_view type) const {
    return (propertyMask() & BlockPropertyBits::MATCH_ALL) != 0 || this->type() == type;
}

void Block::freeze() {
    _selectable = false;
    _frozen = true;
}

void Block::unfreeze() {
    _selectable = true;
    _frozen = false;
}

void Block::init(std::shared_ptr<engine::DisplayObject> image, const engine::Point& coordinates,
                 IEngineSettings* settings, std::shared_ptr<BlockData> data) {
    setRecord(std::move(data));
    _settings = settings;
    // A gem numbers its placings on its board's counter; one made for no board, on the unattached one.
    if (settings && settings->moveOrder()) _moveOrder = settings->moveOrder();
    if (settings && settings->boardRevision()) _revision = settings->boardRevision();
    if (!image) return;
    // The touch area and the image, taken in one go.
    reserveChildren(2);
    placeImage(std::move(image));
    _coordinates = coordinates;
    _selectable = true;
    _destroyable = true;
    buildTouchArea();
    makeOwnEffect();
    removeGraphics();
}

void Block::placeImage(std::shared_ptr<engine::DisplayObject> image, bool removeOld) {
    const engine::Point offset = imageOffset();
    int index = _graphic ? getChildIndex(_graphic.get()) : -1;
    if (_graphic && removeOld) _graphic->removeFromParent(true);
    _graphic = std::move(image);
    if (!_graphic) return;
    _graphic->setTouchable(false);
    _graphic->setPivot(IMAGE_PIVOT, IMAGE_PIVOT);
    _graphic->setPosition(offset.x, offset.y);
    if (_settings && _settings->drainColor()) showFrame(_graphic.get(), 1);
    if (index < 0) index = numChildren();
    addChildAt(_graphic, std::min(index, numChildren()));
}

void Block::buildTouchArea() {
    if (_touchArea) _touchArea->removeFromParent(true);
    _touchArea.reset();
    const double width = _settings ? _settings->blockWidth() : std::numeric_limits<double>::quiet_NaN();
    const double height = _settings ? _settings->blockHeight() : std::numeric_limits<double>::quiet_NaN();
    // Before the level sets the cell size there is nothing to size it by.
    if (!(width > 0) || !(height > 0)) return;
    std::shared_ptr<engine::DisplayObject> area = std::move(_spareTouchArea);
    if (!area || !hasSize(*area, width, height)) area = engine::Quad::create(width, height);
    area->setPosition(-width / 2, -height / 2);
    area->setAlpha(0);
    _touchArea = area;
    addChildAt(_touchArea, 0);
}

void Block::setParentNode(Node* node) {
    if (!node) {
        _parentNode = nullptr;
        _parentNodeLife.reset();
        _parentNodeTracked = false;
        if (_holdingCell) _holdingCell->heldGemRenamed(false);
        return;
    }
    // The move search puts gems into a neighbour's cell and back hundreds of times a move; the
    // handle of the cell before is kept, so going back costs no reference count change.
    // A live handle means the very cell at that address (a freed cell's address may be reused).
    const bool sameCell = node == _parentNode && !_parentNodeLife.expired();
    if (!sameCell && node == _previousNode && !_previousNodeLife.expired()) {
        std::swap(_parentNodeLife, _previousNodeLife);
        std::swap(_parentNode, _previousNode);
    } else if (!sameCell) {
        _previousNode = _parentNode;
        _previousNodeLife = std::move(_parentNodeLife);
        _parentNode = node;
        _parentNodeLife = node->weak_from_this();
    }
    // A cell that no shared_ptr owns (a test's local cell) cannot be watched; it is taken as is.
    _parentNodeTracked = !_parentNodeLife.expired();
    _order = _moveOrder->take();
    _coordinates = node->position();
    if (_holdingCell) _holdingCell->heldGemRenamed(_holdingCell == node);
}

void Block::retakeOwnCell() {
    // Its callers know the gem's cell to be alive.
    Node* cell = _parentNode;
    if (!cell) return;
    // The same cell: no handle changes, and the mirror's view of the gem stays as it is.
    _order = _moveOrder->take();
    _coordinates = cell->position();
}

void Block::stopOwnTweens() {
    engine::Juggler* clock = gameplayClock();
    for (const auto& weakTween : _ownTweens) {
        if (auto tween = weakTween.lock(); tween && clock) clock->remove(tween);
    }
    _ownTweens.clear();
}

void Block::mouseOver() {
    if (_hovered || _disableRollover || !_selectable || !_destroyable || isFrozen()) return;
    _hovered = true;
    const auto* image = dynamic_cast<const engine::Image*>(_graphic.get());
    if (!image || !image->texture()) return;
    auto glow = engine::Image::create(image->texture());
    glow->setPivot(image->pivotX(), image->pivotY());
    glow->setPosition(image->x(), image->y());
    glow->setScaleX(image->scaleX());
    glow->setScaleY(image->scaleY());
    glow->setBlendMode(engine::BlendMode::of(engine::BlendMode::Kind::Add));
    glow->setAlpha(HOVER_GLOW_ALPHA);
    glow->setTouchable(false);
    addChild(glow);
    _hoverGlow = std::move(glow);
}

void Block::mouseOut() {
    _hovered = false;
    if (!_hoverGlow) return;
    _hoverGlow->removeFromParent(true);
    _hoverGlow.reset();
}

void Block::select() {
    if (!_destroyable || isFrozen()) return;
    mouseOut();
    _selected = true;
    if (auto* layer = parent()) layer->setChildIndex(this, layer->numChildren() - 1);
    if (engine::Juggler* clock = gameplayClock(); clock && _graphic)
        _ownTweens.push_back(clock->tween(_graphic, SELECT_TIME, {{engine::TweenProperties::SCALE_X, SELECT_SCALE},
                                                                   {engine::TweenProperties::SCALE_Y, SELECT_SCALE}}));
    addParticle(BlockParticleEffects::SELECTING, true);
}

void Block::unSelect() {
    if (!_destroyable || !_selected) return;
    _selected = false;
    if (engine::Juggler* clock = gameplayClock(); clock && _graphic)
        _ownTweens.push_back(
            clock->tween(_graphic, SELECT_TIME, {{engine::TweenProperties::SCALE_X, 1}, {engine::TweenProperties::SCALE_Y, 1}}));
    clearParticle();
}

void Block::destroying() {
    if (!_destroyable) return;
    mouseOut();
    _destroyable = false;
    _selectable = false;
    if (auto call = _pendingDestroyCall.lock()) call->cancel();
    _pendingDestroyCall.reset();
    stopOwnTweens();
    if (_graphic) _graphic->setAlpha(1);

    // Only this gem's own cell is emptied: a cell that already took another gem keeps it.
    if (Node* cell = parentNode(); cell && cell->block().get() == this) {
        cell->setActivationDelay(_destroyDelay);
        cell->setBlock(nullptr);
    }

    engine::Juggler* clock = gameplayClock();
    const bool forceComplete = _settings && _settings->forceCompleteAnimations();
    if (_destroyDelay != 0 && !forceComplete && clock) {
        auto self = std::static_pointer_cast<Block>(shared_from_this());
        _pendingDestroyCall =
            clock->delayCallFor(self, &Block::startDestroyAnimation, _destroyDelay * SlowMode::factor());
    } else {
        startDestroyAnimation();
    }
}

void Block::startDestroyAnimation() {
    _pendingDestroyCall.reset();
    stopOwnTweens();
    engine::Juggler* clock = gameplayClock();
    if (!clock) {
        onDestroyAnimationEnd();
        return;
    }
    auto self = std::static_pointer_cast<Block>(shared_from_this());
    std::shared_ptr<engine::Tween> tween;
    if (_destroyTargetPosition) {
        // Flies above the board: into the layer of the over clips.
        if (auto* overLayer = _overClip ? _overClip->parent() : nullptr) overLayer->addChild(self);
        tween = clock->tween(self, DESTROY_FLY_TIME * SlowMode::factor(),
                             {{engine::TweenProperties::X, _destroyTargetPosition->x},
                              {engine::TweenProperties::Y, _destroyTargetPosition->y},
                              {engine::TweenProperties::ROTATION, rotation() + std::numbers::pi},
                              {engine::TweenProperties::SCALE_X, 0.5},
                              {engine::TweenProperties::SCALE_Y, 0.5}});
    } else {
        tween = clock->tween(self, DESTROY_FADE_TIME * SlowMode::factor(), {{engine::TweenProperties::ALPHA, 0}});
        // Built only for a listener: an event nobody hears has no effect on the bus, paused or
        // not, and these records cost three objects per destroyed gem.
        CustomEventDispatcher& bus = CustomEventDispatcher::instance();
        if (bus.hasEventListener(BLOCK_DESTROY_EFFECT)) {
            const engine::Point stagePosition = globalCoordinates();
            bus.dispatchEventWith(
                BLOCK_DESTROY_EFFECT, false,
                engine::Value::object(
                    {{"position", engine::Value::object({{"x", stagePosition.x}, {"y", stagePosition.y}})},
                     {"type", type()}}));
        }
    }
    // The tween's target is this gem, held weakly: a tween whose target is gone calls nothing,
    // so the plain pointer is only ever used on a live gem (and the call allocates nothing).
    if (_settings && !_settings->boardDrawn()) tween->setEndsOnly(true);
    tween->onComplete([block = this] { block->onDestroyAnimationEnd(); });
    _ownTweens.push_back(tween);
}

void Block::onDestroyAnimationEnd() {
    if (_paused) {
        _endHeld = true;
        return;
    }
    // The "complete" listeners may drop the last other owner of this gem.
    auto self = shared_from_this();
    dispatchEventWith(COMPLETE);
    poolClean();
}

void Block::pause() {
    _paused = true;
    unSelect();
}

void Block::resume() {
    _paused = false;
    if (!_endHeld) return;
    _endHeld = false;
    auto self = shared_from_this();
    dispatchEventWith(COMPLETE);
    clean();
}

void Block::poolClean() {
    mouseOut();
    stopOwnTweens();
    stopBody();
    _onClock = false;
    clearParticle();
    removeGraphics();
    removeHint();
    setScale(1);
    setAlpha(1);
    setRotation(0);
    if (_graphic) _graphic->setScale(1);
    _selectable = true;
    _destroyable = true;
    _selected = false;
    setParentNode(nullptr);
    _destroyDelay = 0;
    _destroyTargetPosition.reset();
    if (auto call = _pendingDestroyCall.lock()) call->cancel();
    _pendingDestroyCall.reset();
    _swapDirection = {0, 1};
    removeOwnEffect();
    // The record is renewed on its next use (see data()); a cell that still holds the gem reads
    // it again at once.
    if (_data) _dataStale = true;
    reportToHoldingCell();
}

void Block::clean() {
    mouseOut();
    stopOwnTweens();
    removeGraphics();
    clearParticle();
    removeOwnEffect();
    removeHint();
    _hint.reset();
    stopBody();
    _onClock = false;
    _body.reset();
    if (auto call = _pendingDestroyCall.lock()) call->cancel();
    _pendingDestroyCall.reset();
    _settings = nullptr;
    setParentNode(nullptr);
    _coordinates = {};
    _destroyTargetPosition.reset();
    _swapDirection = {0, 1};
    setRecord(nullptr);
    if (_graphic) {
        _graphic->removeFromParent(true);
        _graphic.reset();
    }
    if (_overClip) {
        _overClip->removeFromParent(true);
        _overClip.reset();
    }
    if (_underClip) {
        _underClip->removeFromParent(true);
        _underClip.reset();
    }
    if (_touchArea) {
        _touchArea->removeFromParent(true);
        _touchArea.reset();
    }
    removeEffect(_additionalEffect);
    removeChildren(0, -1, true);
}

void Block::changeType(std::shared_ptr<BlockData> data, std::shared_ptr<engine::DisplayObject> image) {
    // A record awaiting renewal still names the type: no need to rebuild it for the log line.
    Debug::log("Block changeType from: " + (_data ? _data->typeId : std::string()) +
               " to: " + (data ? data->typeId : std::string()));
    setRecord(std::move(data));
    mouseOut();
    if (image) placeImage(std::move(image));
    makeOwnEffect();
}

void Block::changeGraphic(std::shared_ptr<engine::DisplayObject> image, bool fade) {
    if (!image) return;
    engine::Juggler* clock = gameplayClock();
    if (fade && _graphic && clock) {
        // The old image is drawn additively over the new one, fades out and then goes.
        std::shared_ptr<engine::DisplayObject> old = _graphic;
        placeImage(std::move(image), false);
        old->setBlendMode(engine::BlendMode::of(engine::BlendMode::Kind::Add));
        std::weak_ptr<engine::DisplayObject> weakOld = old;
        clock->tween(old, CHANGE_GRAPHIC_FADE_TIME, {{engine::TweenProperties::ALPHA, 0}})->onComplete([weakOld] {
            if (auto gone = weakOld.lock()) gone->removeFromParent(true);
        });
    } else {
        placeImage(std::move(image));
    }
    makeOwnEffect();
}

engine::Value Block::getPropertyParam(std::string_view name) const {
    if (!data()) return engine::Value();
    engine::Value param = _data->blockPropertyParams.get(name);
    // A record or list is held by reference: one of a shared record is handed out as a copy.
    if (_dataShared && (param.isObject() || param.isArray())) return param.clone();
    return param;
}

void Block::setPropertyParam(std::string_view name, engine::Value value) {
    if (BlockData* record = ownData()) record->blockPropertyParams.set(std::string(name), std::move(value));
}

bool Block::hasProperty(std::string_view name) const {
    if (!data()) return false;
    const auto& list = data()->blockProperties;
    return std::find(list.begin(), list.end(), name) != list.end();
}

void Block::addProperty(std::string_view name) {
    BlockData* record = ownData();
    if (!record) return;
    record->blockProperties.emplace_back(name);
    _propertyMask |= BlockProperties::bit(name);
    reportChange();
}

void Block::removeProperty(std::string_view name) {
    BlockData* record = ownData();
    if (!record) return;
    auto& list = record->blockProperties;
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end()) list.erase(it);
    record->blockPropertyParams.erase(name);
    // A name may stand in the list twice.
    _propertyMask = BlockProperties::maskOf(list);
    reportChange();
}

std::vector<std::string> Block::cloneProperties() const {
    return data() ? data()->blockProperties : std::vector<std::string>();
}

void Block::clearProperties() {
    BlockData* record = ownData();
    if (!record) return;
    record->blockProperties.clear();
    _propertyMask = 0;
    reportChange();
}

// ---- Particle effects and extra graphics ------------------------------------------------------

void Block::removeEffect(std::shared_ptr<engine::ParticleSystem>& effect) {
    BlockParticleEffects::dispose(effect);
    effect.reset();
}

std::shared_ptr<engine::ParticleSystem> Block::addParticle(std::string_view name, bool onTop, double duration,
                                                           bool registerEffect, bool additional) {
    if (registerEffect) removeEffect(_registeredEffect);
    auto effect = BlockParticleEffects::create(name);
    if (!effect) return nullptr;
    effect->start(duration);
    if (onTop) {
        if (_overClip) _overClip->addChild(effect);
    } else if (_underClip) {
        _underClip->addChildAt(effect, 0);
    }
    if (registerEffect) {
        if (additional) {
            removeEffect(_additionalEffect);
            _additionalEffect = effect;
        } else {
            _registeredEffect = effect;
        }
    }
    return effect;
}

void Block::clearParticle(bool additional) {
    removeEffect(_registeredEffect);
    if (additional) removeEffect(_additionalEffect);
}

void Block::removeOwnEffect() { removeEffect(_ownEffect); }

void Block::makeOwnEffect() {
    removeOwnEffect();
    const auto& record = data();
    if (!record || !record->particles) return;
    _ownEffect = BlockParticleEffects::create(*record->particles);
    if (!_ownEffect) return;
    _ownEffect->start();
    _ownEffect->setCapacity(OWN_EFFECT_PARTICLES);
    auto& settings = _ownEffect->settings();
    settings.lifespan *= OWN_EFFECT_LIFESPAN_FACTOR;
    settings.speed *= OWN_EFFECT_SPEED_FACTOR;
    _ownEffect->setEmitterPosition(0, -OWN_EFFECT_LIFT);
    const std::uint32_t colour = BlockParticleEffects::ownEffectColor(type());
    settings.startColor = settings.endColor = BlockParticleEffects::colorFromArgb(colour);
    // A white effect shimmers through every colour; a coloured one keeps its own.
    const std::uint32_t variance = (colour & 0xFFFFFF) == 0xFFFFFF ? colour : 0;
    settings.startColorVariance = settings.endColorVariance = BlockParticleEffects::colorFromArgb(variance);
    if (_overClip) _overClip->addChild(_ownEffect);
}

void Block::addGraphics(const std::string& id, std::shared_ptr<engine::DisplayObject> graphic, bool onTop) {
    removeGraphics(id);
    if (!graphic) return;
    _extraGraphics[id] = graphic;
    if (onTop) {
        if (_overClip) _overClip->addChild(graphic);
    } else if (_underClip) {
        _underClip->addChildAt(graphic, 0);
    }
}

void Block::removeGraphics(std::optional<std::string_view> id) {
    if (!id) {
        for (auto& [name, graphic] : _extraGraphics) graphic->removeFromParent(true);
        _extraGraphics.clear();
        return;
    }
    auto it = _extraGraphics.find(*id);
    if (it == _extraGraphics.end()) return;
    std::shared_ptr<engine::DisplayObject> graphic = std::move(it->second);
    _extraGraphics.erase(it);
    graphic->removeFromParent(true);
}

std::shared_ptr<engine::DisplayObject> Block::extraGraphic(std::string_view id) const {
    auto it = _extraGraphics.find(id);
    return it == _extraGraphics.end() ? nullptr : it->second;
}

// ---- Hint -------------------------------------------------------------------------------------

void Block::addHint(const engine::Point&) {
    removeHint();
    if (!_hint) _hint = BlockParticleEffects::createHint();
    auto hint = std::static_pointer_cast<engine::ParticleSystem>(_hint);
    if (engine::Juggler* clock = gameplayClock()) clock->add(hint);
    if (_overClip) _overClip->addChild(hint);
    hint->populate(HINT_PARTICLES);
}

void Block::removeHint() {
    if (!_hint) return;
    if (engine::Juggler* clock = gameplayClock())
        clock->remove(std::static_pointer_cast<engine::ParticleSystem>(_hint));
    // Kept for the next hint.
    _hint->removeFromParent();
}

// ---- Texts ------------------------------------------------------------------------------------

void Block::showText(std::string_view text, std::uint32_t colour, double travel) {
    engine::Juggler* clock = gameplayClock();
    if (!_overClip || !clock) return;
    engine::TextFormat format;
    format.font = std::string(TEXT_FONT);
    format.size = TEXT_SIZE;
    format.color = colour;
    format.horizontalAlign = engine::HorizontalAlign::Center;
    format.verticalAlign = engine::VerticalAlign::Center;
    const double width = _settings && _settings->blockWidth() > 0 ? _settings->blockWidth() * 2 : 128;
    auto field = engine::TextField::create(width, TEXT_SIZE * 1.5, std::string(text), format);
    field->setTouchable(false);
    field->setPosition(-width / 2, -TEXT_SIZE * 0.75);
    _overClip->addChild(field);
    std::weak_ptr<engine::DisplayObject> weakField = field;
    clock
        ->tween(field, TEXT_TIME,
                {{engine::TweenProperties::Y, field->y() + travel}, {engine::TweenProperties::ALPHA, 0}},
                engine::Transitions::EASE_OUT)
        ->onComplete([weakField] {
            if (auto done = weakField.lock()) done->removeFromParent(true);
        });
}

// A floating text rises from the gem; a dropping text falls from it in its colour.
void Block::addFloatingText(std::string_view text, std::uint32_t colour) { showText(text, colour, -TEXT_TRAVEL); }
void Block::addDroppingText(std::string_view text, std::uint32_t colour) { showText(text, colour, TEXT_TRAVEL); }

// ---- Image body -------------------------------------------------------------------------------

void Block::addEffectForce(const engine::Point& force) {
    if (!_body) {
        _body = std::make_unique<RigidBody>();
        _body->initBody(std::make_shared<Vector3D>(Vector3D{BODY_HALF_SIZE, BODY_HALF_SIZE, 0}), BODY_MASS);
        _body->initPosition(std::make_shared<Vector3D>(), 0);
    }
    _body->addForce({force.x, force.y, 0});
    startBody();
}

void Block::startBody() {
    if (_bodyRunning || !_onClock) return;
    engine::Juggler* clock = gameplayClock();
    if (!clock) return;
    _bodyRunning = true;
    clock->add(std::static_pointer_cast<Block>(shared_from_this()));
}

void Block::stopBody() {
    if (!_bodyRunning) return;
    _bodyRunning = false;
    if (engine::Juggler* clock = gameplayClock()) clock->remove(static_cast<const engine::IAnimatable*>(this));
}

void Block::advanceTime(double) {
    if (!_body || !_body->inMove()) {
        stopBody();
        return;
    }
    Vector3D& velocity = *_body->velocity();
    Vector3D& position = *_body->position();
    const double damping = _useBackForce ? BACK_FORCE_DAMPING : DRIFT_DAMPING;
    velocity.x *= damping;
    velocity.y *= damping;
    if (_useBackForce) _body->addForce({-BACK_FORCE * position.x, -BACK_FORCE * position.y, 0});
    // One step per frame, whatever the frame's length: the spring's feel is tuned per frame.
    _body->update(1);
    if (_useBackForce && std::hypot(velocity.x, velocity.y) < REST_SPEED) {
        velocity = {};
        position = {};
    }
    if (_graphic) _graphic->setPosition(position.x, position.y);
    placeClips();
}

}  // namespace vortalis
