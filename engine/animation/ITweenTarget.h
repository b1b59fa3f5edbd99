#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// An object whose numeric properties tweens can drive by name. The name is resolved once, when
// a tween is built, so the per-frame path works on a number instead of comparing texts.
class ITweenTarget {
public:
    static constexpr int UNKNOWN_PROPERTY = -1;

    virtual ~ITweenTarget() = default;
    // UNKNOWN_PROPERTY for a name the object does not have.
    virtual int tweenPropertyId(std::string_view name) const = 0;
    virtual double tweenProperty(int id) const = 0;
    virtual void setTweenProperty(int id, double value) = 0;
    // Several writes of one step at once, in the order given, for an object that does work once
    // per step rather than once per property (placing what follows it once for both
    // coordinates). True when written; false, having written nothing, for an object that takes
    // its properties one at a time, which it then gets instead.
    virtual bool setTweenProperties(const int* ids, const double* values, std::size_t count) {
        (void)ids, (void)values, (void)count;
        return false;
    }
};

// The property names every display object answers to; the tween shortcuts use them.
namespace TweenProperties {
inline constexpr std::string_view X = "x";
inline constexpr std::string_view Y = "y";
inline constexpr std::string_view SCALE_X = "scaleX";
inline constexpr std::string_view SCALE_Y = "scaleY";
inline constexpr std::string_view ROTATION = "rotation";
inline constexpr std::string_view ALPHA = "alpha";
inline constexpr std::string_view PIVOT_X = "pivotX";
inline constexpr std::string_view PIVOT_Y = "pivotY";
inline constexpr std::string_view SKEW_X = "skewX";
inline constexpr std::string_view SKEW_Y = "skewY";
inline constexpr std::string_view WIDTH = "width";
inline constexpr std::string_view HEIGHT = "height";
}  // namespace TweenProperties

}  // namespace engine
