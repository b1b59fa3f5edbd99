/*
 * Implements the shared behaviour of display tree nodes: change tracking, coordinate conversion,
 * sizing, event bubbling and tween access. Setters skip equal values; a real change raises the
 * revision up to the root, and a geometric one also marks the cached matrix for rebuilding at its
 * next use. Bounds, hit points and sizes all rest on the matrices chained along the parent
 * pointers. Bubbling events climb the same pointers, but over a copied chain, so listeners can
 * alter the tree meanwhile.
 */
#include "engine/display/DisplayObject.h"

#include "engine/animation/AnimationRegistry.h"
#include "engine/animation/AnimationTarget.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"

namespace engine {

namespace {

// Bubbling dispatches nest (a listener dispatches again), so each depth keeps its own chain
// buffer; the buffers keep their capacity, so steady-state dispatch allocates nothing.
class ChainBuffers {
public:
    // The plain pointer is what gets called; `keepAlive` only holds the object, and is empty for
    // one that no shared_ptr owns.
    struct Link {
        DisplayObject* object;
        std::shared_ptr<DisplayObject> keepAlive;
    };
    // Borrows the buffer of the current depth for one scope. Leases must end in the reverse order
    // they began, which scoping ensures, because only the depth counter tells which buffer is
    // free.
    class Lease {
    public:
        explicit Lease(ChainBuffers& owner) : _owner(owner) {
            if (_owner._depth == _owner._buffers.size()) _owner._buffers.emplace_back();
            _chain = &_owner._buffers[_owner._depth++];
        }
        ~Lease() {
            // Clearing may drop the last reference to an object. The depth goes down only
            // afterwards, so a dispatch started by that destruction takes another buffer instead
            // of this half-cleared one.
            _chain->clear();
            --_owner._depth;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<Link>& chain() { return *_chain; }

    private:
        ChainBuffers& _owner;
        std::vector<Link>* _chain;
    };

private:
    std::deque<std::vector<Link>> _buffers;  // a deque: growing it never moves a leased buffer
    std::size_t _depth = 0;
};

ChainBuffers& chainBuffers() {
    static ChainBuffers buffers;
    return buffers;
}

}  // namespace

void DisplayFilter::setResolution(double value) {
    // NaN is tested first because std::max(NaN, 0.01) would return the NaN.
    assignSetting(_resolution, std::isnan(value) ? 1.0 : std::max(value, 0.01));
}

DisplayObject::~DisplayObject() = default;

void DisplayObject::markChanged() {
    // The cost of a change grows with the object's depth in the tree, which is why setters filter
    // out equal values before coming here.
    for (DisplayObject* o = this; o; o = o->_parent) ++o->_revision;
}

namespace {
bool assignChanged(double& field, double value) {
    // The comparison is exact, without tolerance. NaN never equals itself, so storing it counts as
    // a change each time.
    if (field == value) return false;
    field = value;
    return true;
}
}  // namespace

void DisplayObject::transformChanged() {
    // Only this object's matrix is affected: each matrix leads to the parent's space alone, so
    // those of children and ancestors stay valid.
    _matrixDirty = true;
    markChanged();
}

void DisplayObject::setX(double value) { if (assignChanged(_x, value)) transformChanged(); }
void DisplayObject::setY(double value) { if (assignChanged(_y, value)) transformChanged(); }
void DisplayObject::setPivotX(double value) { if (assignChanged(_pivotX, value)) transformChanged(); }
void DisplayObject::setPivotY(double value) { if (assignChanged(_pivotY, value)) transformChanged(); }
void DisplayObject::setScaleX(double value) { if (assignChanged(_scaleX, value)) transformChanged(); }
void DisplayObject::setScaleY(double value) { if (assignChanged(_scaleY, value)) transformChanged(); }
void DisplayObject::setRotation(double radians) { if (assignChanged(_rotation, radians)) transformChanged(); }
void DisplayObject::setSkewX(double radians) { if (assignChanged(_skewX, radians)) transformChanged(); }
void DisplayObject::setSkewY(double radians) { if (assignChanged(_skewY, radians)) transformChanged(); }

void DisplayObject::setPosition(double x, double y) {
    // One change for both: a gem's parts follow it on every step it moves.
    const bool movedX = assignChanged(_x, x);
    // Both fields are assigned before the test; calling assignChanged inside the || would leave y
    // unset whenever x had changed.
    const bool movedY = assignChanged(_y, y);
    if (movedX || movedY) transformChanged();
}

void DisplayObject::setPivot(double x, double y) {
    setPivotX(x);
    setPivotY(y);
}

void DisplayObject::setScale(double both) {
    setScaleX(both);
    setScaleY(both);
}

void DisplayObject::setAlpha(double value) {
    // Clamping comes before the comparison, so setting 1.5 on an opaque object is no change.
    value = std::clamp(value, 0.0, 1.0);
    if (_alpha == value) return;
    _alpha = value;
    markChanged();
}

void DisplayObject::setVisible(bool value) {
    if (_visible == value) return;
    _visible = value;
    markChanged();
}

void DisplayObject::setTint(std::uint32_t rgb) {
    // Drops anything above the 24 colour bits, so 0xFF336699 and 0x336699 are the same tint.
    rgb &= 0xFFFFFF;
    if (_tint == rgb) return;
    _tint = rgb;
    markChanged();
}

void DisplayObject::setBlendMode(const BlendMode& mode) {
    if (_blendMode == mode) return;
    _blendMode = mode;
    markChanged();
}

void DisplayObject::setFilter(std::shared_ptr<DisplayFilter> filter) {
    // Compares the pointers, not the settings. A setting changed inside the attached filter shows
    // in the filter's own revision, not in this object's.
    if (_filter == filter) return;
    _filter = std::move(filter);
    markChanged();
}

const Matrix& DisplayObject::transformationMatrix() const {
    // However many setters ran since the last use, the matrix is rebuilt once. The flag starts out
    // false, so a default Matrix has to match the default position, scale and rotation.
    if (_matrixDirty) {
        _matrixDirty = false;
        _matrix = Matrix::fromParts({_x, _y, _scaleX, _scaleY, _rotation, _skewX, _skewY}, _pivotX, _pivotY);
    }
    return _matrix;
}

void DisplayObject::setTransformationMatrix(const Matrix& matrix) {
    const TransformParts parts = matrix.decompose();
    _x = parts.x;
    _y = parts.y;
    _scaleX = parts.scaleX;
    _scaleY = parts.scaleY;
    _rotation = parts.rotation;
    _skewX = parts.skewX;
    _skewY = parts.skewY;
    _pivotX = 0;
    _pivotY = 0;
    // Keeps the given matrix rather than one rebuilt from the parts, which could differ by
    // rounding. The next geometric setter that changes a value does rebuild it from the parts.
    _matrix = matrix;
    _matrixDirty = false;
    markChanged();
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    const DisplayObject* parent = _parent;
    // Also covers a root asked for nullptr, where both pointers are null: the answer is the root's
    // own matrix.
    if (targetSpace == parent) return transformationMatrix();

    // Up the ancestors: stops early when the target is one of them.
    Matrix toTarget = transformationMatrix();
    // Each step appends the next ancestor's matrix, innermost first. With nullptr the root's
    // matrix is included; with the root itself as target the loop returns before adding it. For an
    // object at x 10 in a root at x 100, its origin lands at 110 and 10 respectively.
    for (const DisplayObject* o = parent; o; o = o->_parent) {
        if (o == targetSpace) return toTarget;
        toTarget = toTarget.concat(o->transformationMatrix());
    }
    if (!targetSpace) return toTarget;

    // Elsewhere in the tree: through the root, and back down into the target.
    Matrix targetToRoot = targetSpace->getTransformationMatrix(nullptr);
    // Inverting target-to-root gives root-to-target, which then completes the path. Both objects
    // must share a root for the two halves to meet in one space.
    targetToRoot.invert();
    return toTarget.concat(targetToRoot);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    // The base kind has no extent, so its bounds are an empty rectangle at its transformed origin.
    // Kinds with content need their own getBounds for width and height to be other than 0.
    const Point origin = getTransformationMatrix(targetSpace).transformPoint(0, 0);
    return {origin.x, origin.y, 0, 0};
}

double DisplayObject::width() const { return getBounds(_parent).width; }
double DisplayObject::height() const { return getBounds(_parent).height; }

namespace {
// Scales along one axis so the measured size becomes `value`: measured at scale 1 (keeping a
// mirror's sign), then divided. Nothing to measure leaves the scale as it was.
template <class Measure, class SetScale>
void scaleToSize(double value, double previousScale, Measure measure, SetScale setScale) {
    // For a scale of -0.5, a size of 40 measured at -1 and a wanted size of 100, the result is -1
    // * 100 / 40 = -2.5. A previous scale of 0 counts as positive, so an object scaled to nothing
    // can be given a size again.
    const double sign = previousScale < 0 ? -1 : 1;
    setScale(sign);
    const double unscaled = measure();
    setScale(unscaled == 0 ? previousScale : sign * value / unscaled);
}
}  // namespace

void DisplayObject::setWidth(double value) {
    // width() is virtual, so a kind that measures itself differently is scaled by its own measure.
    scaleToSize(value, _scaleX, [this] { return width(); }, [this](double s) { setScaleX(s); });
}

void DisplayObject::setHeight(double value) {
    scaleToSize(value, _scaleY, [this] { return height(); }, [this](double s) { setScaleY(s); });
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return getTransformationMatrix(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    Matrix toLocal = getTransformationMatrix(nullptr);
    if (!toLocal.invert()) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // NaN stands apart from every real point, where (0, 0) could be taken for a hit, and
        // ordered comparisons with it are false.
        return {nan, nan};
    }
    return toLocal.transformPoint(global);
}

// The base kind has no area to hit; kinds that can be touched override this.
DisplayObject* DisplayObject::hitTest(const Point&) { return nullptr; }

DisplayObject* DisplayObject::base() {
    DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

// Yields nullptr for a detached subtree, since its topmost object is not a stage.
Stage* DisplayObject::stage() { return base()->asStage(); }

void DisplayObject::removeFromParent(bool dispose) {
    if (_parent) {
        // The parent's reference may be the last one, so nothing after this call touches the
        // object. Disposal is left to the parent here and done directly only without one.
        _parent->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose() {
    // Disposing neither detaches the object from its parent nor frees it; that still depends on
    // who holds it.
    _disposed = true;
    removeEventListeners();
    // Tweens and delayed calls hold the object weakly, so they could not touch it once freed;
    // they go now all the same, so that none moves or calls back a disposed object. An object
    // none was ever bound to has none to search for.
    if (everBoundToAnimation()) removeAnimationsBoundTo(animationTargetKey(this));
    _filter.reset();
}

void DisplayObject::dispatchEvent(Event& event) {
    if (!event.bubbles() || !_parent) {
        // Held for the dispatch: a listener may remove this object from its last owner.
        std::shared_ptr<DisplayObject> keepAlive = weak_from_this().lock();
        EventDispatcher::dispatchEvent(event);
        return;
    }
    // Starts empty, so no object is skipped; the list fills during the dispatch and is then
    // dropped.
    std::vector<const DisplayObject*> none;
    dispatchEventSkipping(event, none);
}

void DisplayObject::dispatchEventSkipping(Event& event, std::vector<const DisplayObject*>& reached) {
    bool anyListener = false;
    // Most of the cost lies in building the chain, so it is built only if someone on the path
    // listens. Otherwise `reached` stays as it was.
    for (DisplayObject* o = this; o && !anyListener; o = o->_parent) anyListener = o->hasEventListener(event.type());
    if (!anyListener) return;

    ChainBuffers::Lease lease(chainBuffers());
    auto& chain = lease.chain();
    for (DisplayObject* o = this; o; o = o->_parent) chain.push_back({o, o->weak_from_this().lock()});

    TargetScope scope(event, this);
    for (const auto& link : chain) {
        // A skipped object does not end the climb. If two touched buttons share a panel, the first
        // dispatch reaches button, panel and root; the second, with the same list, reaches only
        // the other button.
        if (std::find(reached.begin(), reached.end(), link.object) != reached.end()) continue;
        reached.push_back(link.object);
        link.object->invokeListeners(event);
        // Stopping takes effect after the current object's listeners have run; ancestors above it
        // are not added to `reached`.
        if (event.isPropagationStopped()) break;
    }
}

void DisplayObject::render(RenderTraversal&, const RenderState&) const {}

int DisplayObject::tweenPropertyId(std::string_view name) const {
    // A name's index is its id, so this order must match TweenPropertyId: the third entry, index
    // 2, is PROPERTY_SCALE_X. A new entry belongs at the same place in both.
    static constexpr std::string_view names[] = {
        TweenProperties::X,       TweenProperties::Y,       TweenProperties::SCALE_X, TweenProperties::SCALE_Y,
        TweenProperties::ROTATION, TweenProperties::ALPHA,  TweenProperties::PIVOT_X, TweenProperties::PIVOT_Y,
        TweenProperties::SKEW_X,  TweenProperties::SKEW_Y,  TweenProperties::WIDTH,   TweenProperties::HEIGHT,
    };
    for (int id = 0; id < static_cast<int>(std::size(names)); ++id) {
        if (names[id] == name) return id;
    }
    return UNKNOWN_PROPERTY;
}

double DisplayObject::tweenProperty(int id) const {
    switch (id) {
        case PROPERTY_X: return _x;
        case PROPERTY_Y: return _y;
        case PROPERTY_SCALE_X: return _scaleX;
        case PROPERTY_SCALE_Y: return _scaleY;
        case PROPERTY_ROTATION: return _rotation;
        case PROPERTY_ALPHA: return _alpha;
        case PROPERTY_PIVOT_X: return _pivotX;
        case PROPERTY_PIVOT_Y: return _pivotY;
        case PROPERTY_SKEW_X: return _skewX;
        case PROPERTY_SKEW_Y: return _skewY;
        case PROPERTY_WIDTH: return width();
        case PROPERTY_HEIGHT: return height();
        // An id this class does not know reads as 0 and is ignored on writing, so kinds with ids
        // from FIRST_CUSTOM_PROPERTY must handle them in their overrides.
        default: return 0;
    }
}

void DisplayObject::setTweenProperty(int id, double value) {
    // Writes go through the setters, so tweened values get the same clamping, matrix invalidation
    // and revision counting as direct ones.
    switch (id) {
        case PROPERTY_X: setX(value); break;
        case PROPERTY_Y: setY(value); break;
        case PROPERTY_SCALE_X: setScaleX(value); break;
        case PROPERTY_SCALE_Y: setScaleY(value); break;
        case PROPERTY_ROTATION: setRotation(value); break;
        case PROPERTY_ALPHA: setAlpha(value); break;
        case PROPERTY_PIVOT_X: setPivotX(value); break;
        case PROPERTY_PIVOT_Y: setPivotY(value); break;
        case PROPERTY_SKEW_X: setSkewX(value); break;
        case PROPERTY_SKEW_Y: setSkewY(value); break;
        // Each width or height step measures the object anew at scale 1 or -1, so it costs more
        // than tweening the scale.
        case PROPERTY_WIDTH: setWidth(value); break;
        case PROPERTY_HEIGHT: setHeight(value); break;
        default: break;
    }
}

}  // namespace engine
