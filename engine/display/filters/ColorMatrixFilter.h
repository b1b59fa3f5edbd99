#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/DisplayObject.h"

namespace engine {

// Recolours the object through a 4 x 5 matrix, row by row for red, green, blue and alpha:
//   red' = m[0] red + m[1] green + m[2] blue + m[3] alpha + m[4]
// with the colours straight (not premultiplied) from 0 to 255 and the last column an offset in
// the same range; results are cut to 0 to 255. A new filter changes nothing.
//
// The adjustments each concatenate a matrix after the current one, so they apply in the order
// they are called: tint(0, 0.5) then adjustSaturation(1) tints first and saturates the tinted
// picture. Adjustments take values from -1 to 1 (tint amounts from 0 to 1); 0 changes nothing.
class ColorMatrixFilter : public DisplayFilter {
public:
    using Values = std::array<double, 20>;
    static constexpr Values IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // Luminance weights for greys (ITU-R BT.601).
    static constexpr double LUMA_RED = 0.299;
    static constexpr double LUMA_GREEN = 0.587;
    static constexpr double LUMA_BLUE = 0.114;

    explicit ColorMatrixFilter(const Values& matrix = IDENTITY);
    static std::shared_ptr<ColorMatrixFilter> create(const Values& matrix = IDENTITY) {
        return std::make_shared<ColorMatrixFilter>(matrix);
    }

    const Values& matrix() const { return _matrix; }
    void setMatrix(const Values& matrix);
    void reset() { setMatrix(IDENTITY); }
    bool isIdentity() const { return _matrix == IDENTITY; }

    // Applies `after` to what the current matrix gives.
    void concat(const Values& after);
    // Negative colours: 255 - value on each colour channel.
    void invert();
    // -1 takes all colour away (greys of equal luminance), positive values strengthen it.
    void adjustSaturation(double saturation);
    // -1 flattens everything to middle grey, positive values spread the colours from it.
    void adjustContrast(double contrast);
    // Adds the value x 255 to every colour channel: -1 is black, 1 is white.
    void adjustBrightness(double brightness);
    // Moves the colours towards `rgb` by `amount` (0 to 1), keeping their luminance as the
    // tint's brightness: amount 1 towards black gives black.
    void tint(std::uint32_t rgb, double amount = 1);

    // One straight colour through the matrix (0xAARRGGBB in and out).
    std::uint32_t transformColor(std::uint32_t argb) const;

    void apply(PixelBuffer& picture, double pixelsPerUnit) const override;

private:
    // Straight colours, 0 to 255, in the order red, green, blue, alpha.
    void transformStraight(const double (&in)[4], double (&out)[4]) const;

    Values _matrix;
};

}  // namespace engine
