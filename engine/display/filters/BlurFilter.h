#pragma once

#include <memory>

#include "engine/display/DisplayObject.h"

namespace engine {

// Blurs the object. Sizes as every blurring filter measures them (GaussianBlur::SIGMA_PER_BLUR):
// a blur of 1 is a Gaussian of deviation 1.5 root units at resolution 1, widened by 1 / resolution.
// 0 on an axis leaves it sharp; negative values count as 0.
class BlurFilter : public DisplayFilter {
public:
    explicit BlurFilter(double blurX = 1, double blurY = 1, double resolution = 1);
    static std::shared_ptr<BlurFilter> create(double blurX = 1, double blurY = 1, double resolution = 1) {
        return std::make_shared<BlurFilter>(blurX, blurY, resolution);
    }

    double blurX() const { return _blurX; }
    double blurY() const { return _blurY; }
    void setBlurX(double value);
    void setBlurY(double value);
    void setBlur(double both);

    FilterPadding padding() const override;
    void apply(PixelBuffer& picture, double pixelsPerUnit) const override;

private:
    double _blurX;
    double _blurY;
};

}  // namespace engine
