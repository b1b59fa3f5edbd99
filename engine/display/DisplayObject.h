#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationTarget.h"
#include "engine/animation/ITweenTarget.h"
#include "engine/core/Point.h"
#include "engine/display/BlendMode.h"
#include "engine/display/Matrix.h"
#include "engine/display/PixelBuffer.h"
#include "engine/display/Rectangle.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

class DisplayObjectContainer;
class Stage;
class RenderTraversal;
struct RenderState;

// Room a filter needs around an object's bounds, in units of the root space it is drawn in
// (stage units when drawing the stage).
struct FilterPadding {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    friend bool operator==(const FilterPadding&, const FilterPadding&) = default;
};

// What a filter attaches to an object. The tree only carries it; whoever draws the tree applies
// it. The kinds of filter (engine/display/filters/) work on the CPU; a back end's
// IRenderSink::drawFiltered runs them like this:
//   1. area = the object's bounds in the root space (state.matrix applied), grown by `padding()`;
//   2. pixelsPerUnit = the output's pixels per root unit x `resolution()`; draw the object with
//      its state into a buffer of ceil(area size x pixelsPerUnit) pixels cleared to transparent
//      black, the area's top-left corner at pixel (0, 0);
//   3. `apply(buffer, pixelsPerUnit)` filters it in place (PixelBuffer: premultiplied RGBA);
//   4. draw the buffer as a premultiplied texture over the area, with the state's blend mode.
// The picture may be kept and drawn again while the object's revision() and this filter's
// `revision()` stay the same (and the root-space matrix changes by a move only); a filter
// object may be shared by several objects.
class DisplayFilter {
public:
    virtual ~DisplayFilter() = default;

    // Counts up whenever a setting of the filter changes.
    std::uint64_t revision() const { return _revision; }

    // Pixels of the filter buffer per pixel of the output: 1 is full resolution; lower values
    // are cheaper and make blurs softer and wider, since a blur's size in root units is its size
    // at resolution 1 divided by the resolution (see GaussianBlur::SIGMA_PER_BLUR). Values
    // below 0.01 become 0.01, NaN becomes 1.
    double resolution() const { return _resolution; }
    void setResolution(double value);

    // Room the filter draws into beyond the object (a glow or blur spreading out); none by
    // default.
    virtual FilterPadding padding() const { return {}; }
    // Filters the picture in place; `pixelsPerUnit` is the buffer's pixels per root unit (step 2
    // above), for filters whose sizes are given in units. The base filter changes nothing.
    virtual void apply(PixelBuffer& picture, double pixelsPerUnit) const {
        (void)picture;
        (void)pixelsPerUnit;
    }

protected:
    void markChanged() { ++_revision; }
    // Stores a setting, counting up the revision only when the value changes.
    template <class T>
    void assignSetting(T& field, const T& value) {
        if (field == value) return;
        field = value;
        markChanged();
    }

private:
    std::uint64_t _revision = 0;
    double _resolution = 1;
};

// A node of the display tree.
//
// Ownership: every display object lives in a std::shared_ptr (create it with std::make_shared
// or a kind's `create`). A container owns its children; a child knows its parent by a plain
// pointer that removal clears, so a removed object lives on only as long as someone else holds
// it. Tweens, delayed calls and listeners hold objects weakly or by key.
//
// Transformation: the object's space maps into its parent's by scale, skew, rotation (radians,
// clockwise on screen since y grows downwards) and translation, in that order, with the pivot
// point of the object's own space landing on (x, y). A negative scale mirrors. Rotation is a
// plain number: it is stored as set, never wrapped. The matrix is cached and rebuilt only after
// a change.
//
// Every setter that changes how the object looks counts up `revision()` on the object and on
// all its ancestors, so cached pictures of a subtree (filters, flattened containers) can tell
// that they are stale.
class DisplayObject : public EventDispatcher,
                      public ITweenTarget,
                      public AnimationBindable,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    // Tween property ids; kinds with more properties number theirs from FIRST_CUSTOM_PROPERTY.
    enum TweenPropertyId : int {
        PROPERTY_X,
        PROPERTY_Y,
        PROPERTY_SCALE_X,
        PROPERTY_SCALE_Y,
        PROPERTY_ROTATION,
        PROPERTY_ALPHA,
        PROPERTY_PIVOT_X,
        PROPERTY_PIVOT_Y,
        PROPERTY_SKEW_X,
        PROPERTY_SKEW_Y,
        PROPERTY_WIDTH,
        PROPERTY_HEIGHT,
        FIRST_CUSTOM_PROPERTY = 64,
    };

    ~DisplayObject() override;

    double x() const { return _x; }
    double y() const { return _y; }
    double pivotX() const { return _pivotX; }
    double pivotY() const { return _pivotY; }
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    double rotation() const { return _rotation; }
    double skewX() const { return _skewX; }
    double skewY() const { return _skewY; }
    void setX(double value);
    void setY(double value);
    void setPosition(double x, double y);
    void setPivotX(double value);
    void setPivotY(double value);
    void setPivot(double x, double y);
    void setScaleX(double value);
    void setScaleY(double value);
    void setScale(double both);
    void setRotation(double radians);
    void setSkewX(double radians);
    void setSkewY(double radians);

    double alpha() const { return _alpha; }
    void setAlpha(double value);  // kept within 0 to 1
    bool visible() const { return _visible; }
    void setVisible(bool value);
    // An untouchable object, and with a container its whole subtree, is skipped by hit tests.
    bool touchable() const { return _touchable; }
    void setTouchable(bool value) { _touchable = value; }
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    // Multiplies the colour of the object and everything below it (0xRRGGBB; white changes nothing).
    std::uint32_t tint() const { return _tint; }
    void setTint(std::uint32_t rgb);
    const BlendMode& blendMode() const { return _blendMode; }
    void setBlendMode(const BlendMode& mode);
    const std::shared_ptr<DisplayFilter>& filter() const { return _filter; }
    void setFilter(std::shared_ptr<DisplayFilter> filter);

    // The matrix from this object's space to its parent's.
    const Matrix& transformationMatrix() const;
    // Takes position, scale, rotation and skew from the matrix and sets the pivot back to 0;
    // the object's matrix is then exactly the one given.
    void setTransformationMatrix(const Matrix& matrix);
    // From this object's space to the target's; nullptr is the space of the tree's root (the
    // stage when the object is on it).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;

    // The axis-aligned bounds in the target's space (nullptr: the root's space).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    // Width and height of the bounds in the parent's space. Setting one scales the object
    // along that axis, keeping a mirrored object mirrored; text fields and controls override
    // both to mean their box instead.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double value);
    virtual void setHeight(double value);

    Point localToGlobal(const Point& local) const;
    // A point of no object space (the object is scaled to zero) comes back as NaN.
    Point globalToLocal(const Point& global) const;

    // The deepest visible, touchable object under a point of this object's space, or nullptr.
    virtual DisplayObject* hitTest(const Point& localPoint);

    DisplayObjectContainer* parent() const { return _parent; }
    // The topmost ancestor (the object itself without a parent).
    DisplayObject* base();
    // The stage the object is on, or nullptr.
    Stage* stage();
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual Stage* asStage() { return nullptr; }
    // Removes the object from its parent (with the parent's events) and optionally disposes it.
    void removeFromParent(bool dispose = false);

    // Releases the object: removes its listeners (a container disposes its children too).
    // A disposed object may still be held and shown; it just reacts to nothing any more.
    virtual void dispose();
    bool isDisposed() const { return _disposed; }

    std::uint64_t revision() const { return _revision; }

    // Bubbling events go to this object, then to each ancestor up to the root; the chain is
    // fixed when the dispatch begins and kept alive until it ends, so listeners may remove or
    // drop any object of it.
    void dispatchEvent(Event& event) override;
    // A bubbling dispatch that skips objects already in `reached` and adds the ones it reaches
    // (a touch pass tells every object once, whichever touches it holds).
    void dispatchEventSkipping(Event& event, std::vector<const DisplayObject*>& reached);

    // How the tree is drawn: called by the traversal with this object's final state. Kinds
    // that draw something override it.
    virtual void render(RenderTraversal& traversal, const RenderState& state) const;

    int tweenPropertyId(std::string_view name) const override;
    double tweenProperty(int id) const override;
    void setTweenProperty(int id, double value) override;

protected:
    DisplayObject() = default;

    // Counts up the revision of this object and of its ancestors.
    void markChanged();

private:
    void transformChanged();

    friend class DisplayObjectContainer;

    double _x = 0, _y = 0;
    double _pivotX = 0, _pivotY = 0;
    double _scaleX = 1, _scaleY = 1;
    double _rotation = 0;
    double _skewX = 0, _skewY = 0;
    double _alpha = 1;
    mutable Matrix _matrix;
    mutable bool _matrixDirty = false;
    bool _visible = true;
    bool _touchable = true;
    bool _disposed = false;
    BlendMode _blendMode;
    std::uint32_t _tint = 0xFFFFFF;
    std::uint64_t _revision = 0;
    DisplayObjectContainer* _parent = nullptr;
    std::string _name;
    std::shared_ptr<DisplayFilter> _filter;
};

}  // namespace engine
