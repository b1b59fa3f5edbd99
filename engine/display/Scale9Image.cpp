/*
 * Splits texture and box into three columns and three rows and emits up to nine patches, one for
 * each cell with an area. The requested grid is stored beside the one cut to the texture, and only
 * the latter is used for layout. Changes to the grid or tiling end in rebuild(), which calls
 * buildPatches back.
 */
#include "engine/display/Scale9Image.h"

#include <algorithm>

namespace engine {

namespace {
// Cuts [from, from + size] into the span [0, total].
void keepWithin(double& from, double& size, double total) {
    // The start is clamped first so that total - from cannot be negative, as std::clamp needs
    // ordered limits. With total 100, a span from 80 of size 50 becomes 80 and 20.
    from = std::clamp(from, 0.0, total);
    size = std::clamp(size, 0.0, total - from);
}

// The three spans of one axis in the box: the ends keep their size unless the box cannot hold
// both, when they shrink alike and the middle gets nothing.
void layOutAxis(double startSize, double endSize, double box, double (&out)[3]) {
    const double ends = startSize + endSize;
    // Ends of 30 and 10 in a box of 20 give a ratio of 0.5, so the spans are 15, 0 and 5. In a box
    // of 100 they are 30, 60 and 10.
    if (ends > box) {
        const double ratio = ends > 0 ? box / ends : 0;
        out[0] = startSize * ratio;
        out[1] = 0;
        out[2] = endSize * ratio;
    } else {
        out[0] = startSize;
        out[1] = box - ends;
        out[2] = endSize;
    }
}
}  // namespace

Scale9Image::Scale9Image(std::shared_ptr<Texture> texture, const Rectangle& scale9Grid, double textureScale)
    : PatchedImage(std::move(texture), textureScale), _requestedGrid(scale9Grid) {
    // The grid must be ready before rebuild(), because buildPatches reads it.
    keepGridWithinTexture();
    rebuild();
}

void Scale9Image::keepGridWithinTexture() {
    // Starts from the request, not the last result, so a grid cut down for a small texture grows
    // back when a larger one is set.
    _grid = _requestedGrid;
    keepWithin(_grid.x, _grid.width, texture()->width());
    keepWithin(_grid.y, _grid.height, texture()->height());
}

void Scale9Image::setScale9Grid(const Rectangle& grid) {
    const Rectangle previous = _grid;
    _requestedGrid = grid;
    keepGridWithinTexture();
    // Compares the grids after cutting: a request that differs only outside the texture needs no
    // new geometry.
    if (_grid != previous) rebuild();
}

void Scale9Image::setTiled(bool value) {
    if (_tiled == value) return;
    _tiled = value;
    rebuild();
}

void Scale9Image::buildPatches(TexturePatches& patches, const Texture& texture) const {
    const double s = textureScale();
    // With a texture 100 wide, a grid at x 20 of width 50, scale 1 and a box 200 wide, the source
    // columns are 20, 50 and 30 wide and the target ones 20, 150 and 30. Tiled, the middle then
    // holds three copies.
    const double sourceX[3] = {0, _grid.x, _grid.right()};
    const double sourceWidth[3] = {_grid.x, _grid.width, texture.width() - _grid.right()};
    const double sourceY[3] = {0, _grid.y, _grid.bottom()};
    const double sourceHeight[3] = {_grid.y, _grid.height, texture.height() - _grid.bottom()};
    double columnWidth[3], rowHeight[3];
    layOutAxis(sourceWidth[0] * s, sourceWidth[2] * s, width(), columnWidth);
    layOutAxis(sourceHeight[0] * s, sourceHeight[2] * s, height(), rowHeight);

    double y = 0;
    for (int row = 0; row < 3; ++row) {
        double x = 0;
        for (int column = 0; column < 3; ++column) {
            const Rectangle target{x, y, columnWidth[column], rowHeight[row]};
            const Rectangle source{sourceX[column], sourceY[row], sourceWidth[column], sourceHeight[row]};
            if (!target.isEmpty()) {
                // Only the middle column and row repeat; 0 stretches.
                const double tileWidth = _tiled && column == 1 ? source.width * s : 0;
                const double tileHeight = _tiled && row == 1 ? source.height * s : 0;
                patches.addTiled(target, source, tileWidth, tileHeight);
            }
            x += columnWidth[column];
        }
        y += rowHeight[row];
    }
}

}  // namespace engine
