#include "engine/display/TexturePatches.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Where `value` of the source span [from, from + size] lands on the target span.
double mapSpan(double value, double from, double size, double targetFrom, double targetSize) {
    return size > 0 ? targetFrom + (value - from) / size * targetSize : targetFrom;
}

// The stretch of one axis cut to the stored span, or false when nothing of it is stored. A
// source of no size (a grid line of one texel column) keeps its target whole.
bool cutAxis(double& from, double& size, double& targetFrom, double& targetSize, double storedFrom,
             double storedSize) {
    if (size <= 0) {
        if (from < storedFrom || from > storedFrom + storedSize) return false;
        return targetSize > 0;
    }
    const double low = std::max(from, storedFrom), high = std::min(from + size, storedFrom + storedSize);
    if (high <= low) return false;
    const double newTargetFrom = mapSpan(low, from, size, targetFrom, targetSize);
    const double newTargetTo = mapSpan(high, from, size, targetFrom, targetSize);
    from = low;
    size = high - low;
    targetFrom = newTargetFrom;
    targetSize = newTargetTo - newTargetFrom;
    return targetSize > 0;
}
}  // namespace

TexturePatches::TexturePatches(const Texture& texture, std::uint32_t color, float alpha)
    : _texture(texture), _color(color), _alpha(alpha) {
    _stored = {0, 0, texture.regionWidth(), texture.regionHeight()};
    if (const auto& frame = texture.frame()) {
        _stored.x = -frame->x;
        _stored.y = -frame->y;
    }
}

void TexturePatches::add(const Rectangle& target, const Rectangle& source) {
    Rectangle s = source, t = target;
    if (!cutAxis(s.x, s.width, t.x, t.width, _stored.x, _stored.width)) return;
    if (!cutAxis(s.y, s.height, t.y, t.height, _stored.y, _stored.height)) return;

    const auto base = static_cast<std::uint32_t>(_vertices.size());
    const double us[2] = {(s.x - _stored.x) / _stored.width, (s.right() - _stored.x) / _stored.width};
    const double vs[2] = {(s.y - _stored.y) / _stored.height, (s.bottom() - _stored.y) / _stored.height};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const Point uv = _texture.rootUV(us[column], vs[row]);
            _vertices.push_back({static_cast<float>(column ? t.right() : t.x), static_cast<float>(row ? t.bottom() : t.y),
                                 static_cast<float>(uv.x), static_cast<float>(uv.y), _color, _alpha});
        }
    }
    for (std::uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u}) _indices.push_back(base + i);
}

void TexturePatches::addTiled(const Rectangle& target, const Rectangle& source, double tileWidth, double tileHeight) {
    const bool acrossX = tileWidth > 0, acrossY = tileHeight > 0;
    const double stepX = acrossX ? tileWidth : target.width, stepY = acrossY ? tileHeight : target.height;
    if (!(stepX > 0) || !(stepY > 0)) return;
    // Counted, not stepped by adding, so sums that miss the end by a rounding error leave no
    // sliver of a tile behind.
    const auto countOf = [](double length, double step) {
        return static_cast<int>(std::ceil(length / step - 1e-9));
    };
    const int columns = countOf(target.width, stepX), rows = countOf(target.height, stepY);
    for (int row = 0; row < rows; ++row) {
        const double y = target.y + row * stepY;
        const double height = std::min(stepY, target.bottom() - y);
        const double sourceHeight = acrossY ? source.height * height / stepY : source.height;
        for (int column = 0; column < columns; ++column) {
            const double x = target.x + column * stepX;
            const double width = std::min(stepX, target.right() - x);
            const double sourceWidth = acrossX ? source.width * width / stepX : source.width;
            add({x, y, width, height}, {source.x, source.y, sourceWidth, sourceHeight});
        }
    }
}

}  // namespace engine
