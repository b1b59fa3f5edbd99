/*
 * Works out the lengths of the three pieces from the region sizes and the box, and hands each
 * piece to TexturePatches as a target and source rectangle. Changed regions or a changed direction
 * trigger a rebuild, while equal values return early.
 */
#include "engine/display/ThreeSliceImage.h"

#include <algorithm>

namespace engine {

ThreeSliceImage::ThreeSliceImage(std::shared_ptr<Texture> texture, double firstRegionSize, double secondRegionSize,
                                 Direction direction, double textureScale)
    : PatchedImage(std::move(texture), textureScale),
      _firstRegionSize(firstRegionSize),
      _secondRegionSize(secondRegionSize),
      _direction(direction) {
    // The regions and direction are set only after the base constructor has returned, so the
    // pieces cannot be built any earlier.
    rebuild();
}

void ThreeSliceImage::setRegions(double firstRegionSize, double secondRegionSize) {
    if (_firstRegionSize == firstRegionSize && _secondRegionSize == secondRegionSize) return;
    _firstRegionSize = firstRegionSize;
    _secondRegionSize = secondRegionSize;
    rebuild();
}

void ThreeSliceImage::setDirection(Direction direction) {
    if (_direction == direction) return;
    _direction = direction;
    rebuild();
}

void ThreeSliceImage::buildPatches(TexturePatches& patches, const Texture& texture) const {
    const bool horizontal = _direction == Direction::Horizontal;
    // Laid out along "length" and "across"; swapped back for a vertical image.
    const double textureLength = horizontal ? texture.width() : texture.height();
    const double textureAcross = horizontal ? texture.height() : texture.width();
    const double boxLength = horizontal ? width() : height();
    const double boxAcross = horizontal ? height() : width();
    // Guards the divisions below and also rejects NaN; nothing is added then.
    if (!(textureAcross > 0) || !(boxAcross > 0) || !(boxLength > 0)) return;

    // The first region takes its share before the second: with a texture length of 100, regions of
    // 70 and 50 become 70 and 30, and the rest is 0.
    const double first = std::clamp(_firstRegionSize, 0.0, textureLength);
    const double second = std::clamp(_secondRegionSize, 0.0, textureLength - first);
    const double sourceFrom[3] = {0, first, first + second};
    const double sourceSize[3] = {first, second, textureLength - first - second};

    // A 100 x 20 texture with regions 30 and 40 in a 200 x 40 box has an end scale of 2: both ends
    // become 60 long and the middle fills the remaining 80.
    const double endScale = boxAcross / textureAcross;
    double size[3] = {sourceSize[0] * endScale, 0, sourceSize[2] * endScale};
    const double ends = size[0] + size[2];
    if (ends > boxLength) {
        // In a box only 90 long, those ends total 120 and are scaled by 0.75 to 45 each; the
        // middle keeps its size of 0 and is skipped below.
        size[0] *= boxLength / ends;
        size[2] *= boxLength / ends;
    } else {
        size[1] = boxLength - ends;
    }

    double at = 0;
    for (int i = 0; i < 3; ++i) {
        if (size[i] > 0) {
            if (horizontal) {
                patches.add({at, 0, size[i], boxAcross}, {sourceFrom[i], 0, sourceSize[i], textureAcross});
            } else {
                patches.add({0, at, boxAcross, size[i]}, {0, sourceFrom[i], textureAcross, sourceSize[i]});
            }
        }
        at += size[i];
    }
}

}  // namespace engine
