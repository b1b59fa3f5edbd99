#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/DisplayObject.h"

namespace engine {

// A soft halo of one colour around the object's shape (outer), or along the inside of its
// edges (inner). The halo's opacity at a pixel is min(1, blurred coverage x strength) x alpha,
// where the coverage is the object's own alpha blurred (outer) or its inverse blurred (inner);
// blur sizes as for BlurFilter. The outer halo lies under the object, the inner one over it
// and only where the object is. Knockout leaves the halo alone, without the object.
class GlowFilter : public DisplayFilter {
public:
    explicit GlowFilter(std::uint32_t color = 0xFFFF00, double alpha = 1, double blur = 1, double strength = 1,
                        bool inner = false);
    static std::shared_ptr<GlowFilter> create(std::uint32_t color = 0xFFFF00, double alpha = 1, double blur = 1,
                                              double strength = 1, bool inner = false) {
        return std::make_shared<GlowFilter>(color, alpha, blur, strength, inner);
    }

    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb);
    // Kept within 0 to 1.
    double alpha() const { return _alpha; }
    void setAlpha(double value);
    // Negative values count as 0 (a hard-edged halo the object's own shape).
    double blur() const { return _blur; }
    void setBlur(double value);
    // Multiplies the blurred coverage before it is capped at 1: above 1 the halo grows denser
    // and reaches further out. Negative values count as 0.
    double strength() const { return _strength; }
    void setStrength(double value);
    bool inner() const { return _inner; }
    void setInner(bool value);
    bool knockout() const { return _knockout; }
    void setKnockout(bool value);

    // An inner glow stays within the object and needs none.
    FilterPadding padding() const override;
    void apply(PixelBuffer& picture, double pixelsPerUnit) const override;

private:
    std::uint32_t _color;
    double _alpha;
    double _blur;
    double _strength;
    bool _inner;
    bool _knockout = false;
};

}  // namespace engine
