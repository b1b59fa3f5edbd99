#include "minigames/match3/managers/objects/Block.h"

#include <algorithm>
#include <limits>
#include <numbers>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/IFrameClip.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/SlowMode.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

const std::string EMPTY_TEXT;

engine::Juggler* gameplayClock() { return JugglerController::instance().gameplay().get(); }

void showFrame(engine::DisplayObject* image, int frame) {
    if (auto* clip = dynamic_cast<IFrameClip*>(image); clip && clip->numFrames() > frame) clip->setCurrentFrame(frame);
}

}  // namespace

double& Block::orderCounter() {
    static double counter = 1;
    return counter;
}

int& Block::nameCounter() {
    static int counter = 1;
    return counter;
}

Block::Block()
    : _overClip(engine::DisplayObjectContainer::create()),
      _underClip(engine::DisplayObjectContainer::create()),
      _order(std::numeric_limits<double>::quiet_NaN()) {
    setName("block_" + std::to_string(nameCounter()++));
}

Block::~Block() = default;


engine::Point Block::globalCoordinates() const { return localToGlobal({0, 0}); }

const std::string& Block::type() const { return _data ? _data->matchType : EMPTY_TEXT; }

bool Block::isType(std::string_view type) const {
    return hasProperty(BlockProperties::MATCH_ALL) || this->type() == type;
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
    _data = std::move(data);
    _settings = settings;
    if (!image) return;
    replaceImage(std::move(image));
    if (_settings && _settings->drainColor()) showFrame(_graphic.get(), 1);
    _coordinates = coordinates;
    _selectable = true;
    _destroyable = true;
}

void Block::replaceImage(std::shared_ptr<engine::DisplayObject> image) {
    if (_graphic) _graphic->removeFromParent(true);
    _graphic = std::move(image);
    if (_graphic) {
        _graphic->setTouchable(false);
        addChild(_graphic);
    }
}

Node* Block::parentNode() const { return _parentNodeTracked && _parentNodeLife.expired() ? nullptr : _parentNode; }

void Block::setParentNode(Node* node) {
    if (!node) {
        _parentNode = nullptr;
        _parentNodeLife.reset();
        _parentNodeTracked = false;
        return;
    }
    _parentNode = node;
    _parentNodeLife = node->weak_from_this();
    // A cell that no shared_ptr owns (a test's local cell) cannot be watched; it is taken as is.
    _parentNodeTracked = !_parentNodeLife.expired();
    _order = orderCounter();
    orderCounter() += 1;
    _coordinates = node->position();
}

void Block::stopOwnTweens() {
    engine::Juggler* clock = gameplayClock();
    for (const auto& weakTween : _ownTweens) {
        if (auto tween = weakTween.lock(); tween && clock) clock->remove(tween);
    }
    _ownTweens.clear();
}

void Block::select() {
    if (!_destroyable || _frozen) return;
    _frozen = true;
    if (auto* layer = parent()) layer->setChildIndex(this, layer->numChildren() - 1);
    if (engine::Juggler* clock = gameplayClock(); clock && _graphic)
        _ownTweens.push_back(clock->tween(_graphic, SELECT_TIME, {{engine::TweenProperties::SCALE_X, SELECT_SCALE},
                                                                   {engine::TweenProperties::SCALE_Y, SELECT_SCALE}}));
}

void Block::unSelect() {
    if (!_destroyable || !_frozen) return;
    _frozen = false;
    if (engine::Juggler* clock = gameplayClock(); clock && _graphic)
        _ownTweens.push_back(
            clock->tween(_graphic, SELECT_TIME, {{engine::TweenProperties::SCALE_X, 1}, {engine::TweenProperties::SCALE_Y, 1}}));
}

void Block::destroying() {
    if (!_destroyable) return;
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
        const engine::Point stagePosition = globalCoordinates();
        CustomEventDispatcher::instance().dispatchEventWith(
            BLOCK_DESTROY_EFFECT, false,
            engine::Value::object({{"position", engine::Value::object({{"x", stagePosition.x}, {"y", stagePosition.y}})},
                                   {"type", type()}}));
    }
    std::weak_ptr<Block> weakSelf = self;
    tween->onComplete([weakSelf] {
        if (auto block = weakSelf.lock()) block->onDestroyAnimationEnd();
    });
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
    stopOwnTweens();
    removeHint();
    setScale(1);
    setAlpha(1);
    setRotation(0);
    if (_graphic) _graphic->setScale(1);
    _selectable = true;
    _destroyable = true;
    setParentNode(nullptr);
    _destroyDelay = 0;
    _destroyTargetPosition.reset();
    if (auto call = _pendingDestroyCall.lock()) call->cancel();
    _pendingDestroyCall.reset();
    _swapDirection = {0, 1};
    // Everything the battle added to the record goes: a fresh record of the type's game data.
    if (_data) {
        if (auto fresh = BlockDataFactory::buildBlockData(_data->typeId)) _data = std::move(fresh);
    }
}

void Block::clean() {
    stopOwnTweens();
    removeHint();
    if (auto call = _pendingDestroyCall.lock()) call->cancel();
    _pendingDestroyCall.reset();
    _settings = nullptr;
    setParentNode(nullptr);
    _coordinates = {};
    _destroyTargetPosition.reset();
    _swapDirection = {0, 1};
    _data.reset();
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
    _touchArea.reset();
    removeChildren(0, -1, true);
}

void Block::changeType(std::shared_ptr<BlockData> data, std::shared_ptr<engine::DisplayObject> image) {
    Debug::log("Block changeType from: " + (_data ? _data->typeId : std::string()) +
               " to: " + (data ? data->typeId : std::string()));
    _data = std::move(data);
    if (image) replaceImage(std::move(image));
}

void Block::changeGraphic(std::shared_ptr<engine::DisplayObject> image, bool fade) {
    if (!image) return;
    engine::Juggler* clock = gameplayClock();
    if (fade && _graphic && clock) {
        // The old image stays on top, fades out over 0.5 s and then goes.
        std::shared_ptr<engine::DisplayObject> old = std::move(_graphic);
        _graphic = std::move(image);
        _graphic->setTouchable(false);
        addChildAt(_graphic, std::max(0, getChildIndex(old.get())));
        std::weak_ptr<engine::DisplayObject> weakOld = old;
        clock->tween(old, 0.5, {{engine::TweenProperties::ALPHA, 0}})->onComplete([weakOld] {
            if (auto gone = weakOld.lock()) gone->removeFromParent(true);
        });
        return;
    }
    replaceImage(std::move(image));
}

engine::Value Block::getPropertyParam(std::string_view name) const {
    return _data ? _data->blockPropertyParams.get(name) : engine::Value();
}

void Block::setPropertyParam(std::string_view name, engine::Value value) {
    if (_data) _data->blockPropertyParams.set(std::string(name), std::move(value));
}

bool Block::hasProperty(std::string_view name) const {
    if (!_data) return false;
    const auto& list = _data->blockProperties;
    return std::find(list.begin(), list.end(), name) != list.end();
}

void Block::addProperty(std::string_view name) {
    if (_data) _data->blockProperties.emplace_back(name);
}

void Block::removeProperty(std::string_view name) {
    if (!_data) return;
    auto& list = _data->blockProperties;
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end()) list.erase(it);
    _data->blockPropertyParams.erase(name);
}

std::vector<std::string> Block::cloneProperties() const {
    return _data ? _data->blockProperties : std::vector<std::string>();
}

void Block::clearProperties() {
    if (_data) _data->blockProperties.clear();
}

// The particle hint, texts, image pushes and the gem's named effects belong to the gem's
// display; they have no effect on the board's rules.
void Block::addHint(const engine::Point&) {}
void Block::removeHint() { _hint.reset(); }
void Block::addFloatingText(std::string_view, std::uint32_t) {}
void Block::addDroppingText(std::string_view, std::uint32_t) {}
void Block::addEffectForce(const engine::Point&) {}

}  // namespace vortalis
