#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/animation/IAnimatable.h"
#include "engine/animation/Tween.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/GemPartsPool.h"
#include "minigames/match3/managers/objects/BoardRevision.h"
#include "minigames/match3/utils/MoveOrder.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class RigidBody;

// The one gem class. Its rules (record, properties, cell and order number, selection, the
// destroy sequence, pause and reset) are here; every timed step runs on the gameplay clock.
//
// Its display: a container on the gem layer holding an invisible touch area of the cell size
// (the first child) and the image, centred by its pivot and not touchable, so touches land on
// the touch area. The over and under clips, which the display manager puts in the layers above
// and below all gems, carry the gem's particle effects and extra graphics and follow the gem
// and its image. The image rides a small spring body that the board effects push; the gem
// steps it once per frame on the gameplay clock.
class Block : public IBlock, public engine::IAnimatable {
public:
    // Seconds of the destroy animations (ten times as long in slow mode).
    static constexpr double DESTROY_FADE_TIME = 0.2;
    static constexpr double DESTROY_FLY_TIME = 0.22;
    static constexpr double SELECT_SCALE = 1.15;
    static constexpr double SELECT_TIME = 0.1;
    // A gem under the pointer: its picture once more, added over itself at this opacity.
    static constexpr double HOVER_GLOW_ALPHA = 0.35;
    // The image is centred on the gem by this pivot.
    static constexpr double IMAGE_PIVOT = 32;
    static constexpr double CHANGE_GRAPHIC_FADE_TIME = 0.5;
    // The image body: half size, mass, the damping of the velocity per frame with and without
    // spring-back, the spring's pull per unit of offset, and the speed below which it rests.
    static constexpr double BODY_HALF_SIZE = 2;
    static constexpr double BODY_MASS = 1.5;
    static constexpr double BACK_FORCE_DAMPING = 0.5;
    static constexpr double DRIFT_DAMPING = 0.91;
    static constexpr double BACK_FORCE = 0.1;
    static constexpr double REST_SPEED = 0.1;
    // The gem's own effect: how many particles, and how much longer and faster than its preset.
    static constexpr int OWN_EFFECT_PARTICLES = 5;
    static constexpr double OWN_EFFECT_LIFESPAN_FACTOR = 3;
    static constexpr double OWN_EFFECT_SPEED_FACTOR = 1.3;
    static constexpr double OWN_EFFECT_LIFT = 15;
    static constexpr int HINT_PARTICLES = 4;
    // The texts over a gem: the bitmap font they ask for, their size, travel and time.
    static constexpr std::string_view TEXT_FONT = "blockText";
    static constexpr double TEXT_SIZE = 24;
    static constexpr double TEXT_TRAVEL = 40;
    static constexpr double TEXT_TIME = 1;
    // The global bus event of a gem that fades out: "position" (stage point), "type".
    static constexpr std::string_view BLOCK_DESTROY_EFFECT = "BLOCK_DESTROY_EFFECT";

    Block();
    // A gem made of parts another gem left (any missing part is made new).
    explicit Block(GemParts&& parts);
    // Gives its parts to the pool it was made for, when that pool is still there (see
    // GemPartsPool: only what nothing else holds).
    ~Block() override;

    // The standard gem class of the game data's records; the factory makes it of kept parts.
    static BlockPtr createStandard() { return std::make_shared<Block>(); }
    // The pool this gem's parts go to when it is gone; held weakly, as the gem may outlive it.
    void setPartsPool(std::weak_ptr<GemPartsPool> pool) { _partsPool = std::move(pool); }

    void setX(double x) override;
    void setY(double y) override;
    void setPosition(double x, double y) override;
    // Tweens of x and y move the clips too.
    void setTweenProperty(int id, double value) override;
    // The same for a step's writes, placing the clips once.
    bool setTweenProperties(const int* ids, const double* values, std::size_t count) override;

    const engine::Point& coordinates() const override { return _coordinates; }
    void setCoordinates(const engine::Point& coordinates) override { _coordinates = coordinates; }
    engine::Point globalCoordinates() const override;
    const std::shared_ptr<engine::DisplayObject>& graphic() const override { return _graphic; }
    bool isType(std::string_view type) const override;
    const std::string& type() const override;
    bool selectable() const override { return _selectable; }
    bool destroyable() const override { return _destroyable; }
    void setDestroyable(bool destroyable) override { _destroyable = destroyable; }
    const engine::Point& swapDirection() const override { return _swapDirection; }
    void setSwapDirection(const engine::Point& direction) override { _swapDirection = direction; }
    void freeze() override;
    void unfreeze() override;
    // Frozen by the coach, or selected: either way the pointer leaves the gem alone.
    bool isFrozen() const override { return _frozen || _selected; }
    bool isCloud() const override { return false; }
    void init(std::shared_ptr<engine::DisplayObject> image, const engine::Point& coordinates, IEngineSettings* settings,
              std::shared_ptr<BlockData> data) override;
    void destroying() override;
    // A pointer over a gem that can be picked lights it up; it goes dark again when the pointer
    // leaves, when the gem is selected, changes, is destroyed or goes back to the pool.
    void mouseOver() override;
    void mouseOut() override;
    bool hovered() const { return _hovered; }
    void changeType(std::shared_ptr<BlockData> data, std::shared_ptr<engine::DisplayObject> image = nullptr) override;
    void poolClean() override;
    void clean() override;
    const std::shared_ptr<engine::DisplayObjectContainer>& overClip() const override { return _overClip; }
    const std::shared_ptr<engine::DisplayObjectContainer>& underClip() const override { return _underClip; }
    void select() override;
    void unSelect() override;
    void setParentNode(Node* node) override;
    void retakeOwnCell() override;
    int generatorId() const override { return _generatorId; }
    void setGeneratorId(int id) override { _generatorId = id; }
    int armorLevel() const override { return _armorLevel; }
    void setArmorLevel(int level) override { _armorLevel = level; }
    const std::optional<engine::Point>& destroyTargetPosition() const override { return _destroyTargetPosition; }
    void setDestroyTargetPosition(std::optional<engine::Point> position) override { _destroyTargetPosition = position; }
    void pause() override;
    void resume() override;
    void addHint(const engine::Point& direction = {}) override;
    void removeHint() override;
    engine::Value getPropertyParam(std::string_view name) const override;
    void setPropertyParam(std::string_view name, engine::Value value) override;
    bool hasProperty(std::string_view name) const override;
    std::uint64_t propertyMask() const override {
        if (_dataStale) refreshData();
        return _propertyMask;
    }
    void addProperty(std::string_view name) override;
    void removeProperty(std::string_view name) override;
    std::vector<std::string> cloneProperties() const override;
    void clearProperties() override;
    const std::shared_ptr<BlockData>& blockData() const override { return data(); }
    const std::shared_ptr<engine::DisplayObject>& hint() const override { return _hint; }
    bool disableRollover() const override { return _disableRollover; }
    void setDisableRollover(bool disable) override { _disableRollover = disable; }
    double order() const override { return _order; }
    double destroyDelay() const override { return _destroyDelay; }
    void setDestroyDelay(double seconds) override { _destroyDelay = seconds; }
    void addFloatingText(std::string_view text, std::uint32_t colour = 0xFFFFFF) override;
    void addDroppingText(std::string_view text, std::uint32_t colour = 0xFFFFFF) override;
    void addEffectForce(const engine::Point& force) override;
    void changeGraphic(std::shared_ptr<engine::DisplayObject> image, bool fade = false) override;
    void addViaPoint(const engine::Point& point) override { _viaPoints.push_back(point); }
    void clearViaPionts() override { _viaPoints.clear(); }
    const std::vector<engine::Point>& getViaPionts() const override { return _viaPoints; }
    void setUseBackForce(bool use) override { _useBackForce = use; }
    std::string toString() const override { return "[" + name() + "]"; }

    // Makes the named effect (see BlockParticleEffects) and starts it for the duration. On top
    // it goes into the over clip, else at the bottom of the under clip. A registered effect is
    // the gem's one registered effect (any earlier one goes first, also when the new one is the
    // additional effect) or, with `additional`, its one additional effect; an unregistered one
    // is the caller's to remove. Nothing is made, and nullptr returned, for an unknown name.
    std::shared_ptr<engine::ParticleSystem> addParticle(std::string_view name, bool onTop = false,
                                                        double duration = std::numeric_limits<double>::infinity(),
                                                        bool registerEffect = true, bool additional = false);
    // Removes the registered effect; with `additional` the additional effect too.
    void clearParticle(bool additional = false);
    const std::shared_ptr<engine::ParticleSystem>& registeredEffect() const { return _registeredEffect; }
    const std::shared_ptr<engine::ParticleSystem>& additionalEffect() const { return _additionalEffect; }
    const std::shared_ptr<engine::ParticleSystem>& ownEffect() const { return _ownEffect; }

    // An extra graphic by id ("tombstone", "corrupted", "stagnation", "trap"): replaces one of
    // the same id and goes into the over clip (on top) or at the bottom of the under clip.
    void addGraphics(const std::string& id, std::shared_ptr<engine::DisplayObject> graphic, bool onTop);
    // Removes and disposes of the graphic of that id, or of all of them without one.
    void removeGraphics(std::optional<std::string_view> id = std::nullopt);
    std::shared_ptr<engine::DisplayObject> extraGraphic(std::string_view id) const;

    const std::shared_ptr<engine::DisplayObject>& touchArea() const { return _touchArea; }
    // Where the pushed image is drawn, relative to the gem: (0, 0) at rest.
    engine::Point imageOffset() const;
    bool useBackForce() const { return _useBackForce; }

    // One step of the image body, once per frame whatever the frame's length.
    void advanceTime(double seconds) override;

    bool isPaused() const { return _paused; }
    void skipOrderNumbers(int count) override { _moveOrder->skip(count); }
    // The numbers this gem's placings take: its board's, or for a gem made for no board the
    // unattached ones.
    const std::shared_ptr<MoveOrder>& moveOrder() const { return _moveOrder; }

    // The record the gem holds is its type's, shared with the other gems of the type until this
    // gem writes to it (its properties or parameters): most gems are made and gone unchanged,
    // and a copy of a record costs a dozen allocations. The record is never written while
    // shared, nor given to the parts pool; a record or list read out of its parameters
    // (getPropertyParam) is a copy, as writing through it would reach every gem of the type.
    void markRecordShared() { _dataShared = _data != nullptr; }
    bool sharesRecord() const { return _dataShared; }

private:
    static int& nameCounter();

    void startDestroyAnimation();
    void onDestroyAnimationEnd();
    void stopOwnTweens();
    // Puts a new image at the old one's place in the drawing order (removing the old one unless
    // told to keep it), centred by the pivot, offset by the body and on the right frame.
    void placeImage(std::shared_ptr<engine::DisplayObject> image, bool removeOld = true);
    void buildTouchArea();
    // What of this gem can make another one: called as it goes.
    GemParts releaseParts();
    void makeOwnEffect();
    void removeOwnEffect();
    void removeEffect(std::shared_ptr<engine::ParticleSystem>& effect);
    void placeClips();
    void startBody();
    void stopBody();
    void showText(std::string_view text, std::uint32_t colour, double travel);

    // The record, rebuilt from the game data only when first needed after poolClean: most
    // reset gems are released unread, and a record costs a dozen allocations.
    const std::shared_ptr<BlockData>& data() const {
        if (_dataStale) refreshData();
        return _data;
    }
    void refreshData() const;
    // The record to write to: a copy of its own first when it was shared.
    BlockData* ownData();
    void setRecord(std::shared_ptr<BlockData> record) const;
    // Tells the cell that holds the gem that what the searches read of it changed.
    void reportToHoldingCell() const;
    // The same, and a change on the board revisions (see BoardRevision).
    void reportChange() const;
    mutable std::shared_ptr<BlockData> _data;
    mutable bool _dataStale = false;
    // _data is the type's record, shared (see shareRecord).
    mutable bool _dataShared = false;
    // The record's match type, kept with the gem: the group search compares it for every
    // neighbour of every gem, and a record's match type never changes once it is built.
    mutable std::string _matchType;
    // The record's property list as a mask: renewed with the record and by every property call.
    mutable std::uint64_t _propertyMask = 0;
    IEngineSettings* _settings = nullptr;
    std::shared_ptr<MoveOrder> _moveOrder = MoveOrder::unattached();
    std::shared_ptr<BoardRevision> _revision = BoardRevision::unattached();
    std::shared_ptr<engine::DisplayObject> _graphic;
    // The glow needs the gem's picture; a gem drawn otherwise is marked without one.
    std::shared_ptr<engine::DisplayObject> _hoverGlow;
    bool _hovered = false;
    std::shared_ptr<engine::DisplayObject> _touchArea;
    // A touch area another gem left, used by the next buildTouchArea of the same size.
    std::shared_ptr<engine::DisplayObject> _spareTouchArea;
    std::weak_ptr<GemPartsPool> _partsPool;
    std::shared_ptr<engine::DisplayObjectContainer> _overClip;
    std::shared_ptr<engine::DisplayObjectContainer> _underClip;
    std::shared_ptr<engine::DisplayObject> _hint;
    std::shared_ptr<engine::ParticleSystem> _registeredEffect;
    std::shared_ptr<engine::ParticleSystem> _additionalEffect;
    std::shared_ptr<engine::ParticleSystem> _ownEffect;
    // std::map: looked up by id; the order reaches neither the board nor the picture.
    std::map<std::string, std::shared_ptr<engine::DisplayObject>, std::less<>> _extraGraphics;
    // Made on the first push: most gems are never pushed.
    std::unique_ptr<RigidBody> _body;
    // The gem takes part in the gameplay clock from its creation until it is reset or released;
    // it is actually on the clock only while its body moves, since a resting body does nothing.
    bool _onClock = true;
    bool _bodyRunning = false;
    bool _selectable = false;
    bool _destroyable = false;
    // The coach's freeze and the pointer's selection are kept apart: a swap unselects every gem,
    // and must not thaw a gem the coach froze (it would stay unselectable, yet look free).
    bool _frozen = false;
    bool _selected = false;
    bool _paused = false;
    // The destroy animation ended while paused; resume completes it.
    bool _endHeld = false;
    bool _disableRollover = false;
    bool _useBackForce = true;
    engine::DelayedCallHandle _pendingDestroyCall;
    // Tweens this gem started itself (selection, destroy). Board animations that other code
    // runs on the gem are not among them, so destroying a moving gem lets its move end.
    std::vector<std::weak_ptr<engine::Tween>> _ownTweens;
    double _order;
    // The cell before, with its handle (see setParentNode); only ever compared, never used.
    std::weak_ptr<Node> _previousNodeLife;
    Node* _previousNode = nullptr;
    engine::Point _coordinates;
    engine::Point _swapDirection{0, 1};
    int _generatorId = 0;
    int _armorLevel = 0;
    std::optional<engine::Point> _destroyTargetPosition;
    double _destroyDelay = 0;
    std::vector<engine::Point> _viaPoints;
};

}  // namespace vortalis
