#pragma once

#include <memory>

#include "engine/display/PatchedImage.h"

namespace engine {

// A texture cut into three pieces along one direction: the first region (from the left or the
// top, in texture units), the second region that stretches, and the rest. Across the direction
// the whole texture stretches to the box, and the two end pieces scale with it so they keep
// their shape. A box too short for both ends shrinks them alike and leaves no middle. The
// region sizes are kept within the texture.
class ThreeSliceImage : public PatchedImage {
public:
    enum class Direction { Horizontal, Vertical };

    ThreeSliceImage(std::shared_ptr<Texture> texture, double firstRegionSize, double secondRegionSize,
                    Direction direction = Direction::Horizontal, double textureScale = 1);
    static std::shared_ptr<ThreeSliceImage> create(std::shared_ptr<Texture> texture, double firstRegionSize,
                                                   double secondRegionSize, Direction direction = Direction::Horizontal,
                                                   double textureScale = 1) {
        return std::make_shared<ThreeSliceImage>(std::move(texture), firstRegionSize, secondRegionSize, direction,
                                                 textureScale);
    }

    double firstRegionSize() const { return _firstRegionSize; }
    double secondRegionSize() const { return _secondRegionSize; }
    Direction direction() const { return _direction; }
    void setRegions(double firstRegionSize, double secondRegionSize);
    void setDirection(Direction direction);

protected:
    void buildPatches(TexturePatches& patches, const Texture& texture) const override;

private:
    double _firstRegionSize;
    double _secondRegionSize;
    Direction _direction;
};

}  // namespace engine
