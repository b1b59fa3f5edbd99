#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Point.h"

namespace engine {

namespace Triangulation {

// Cuts a polygon outline (implicitly closed, either winding) into triangles by ear clipping and
// appends them to `indices` as indices into `outline` plus `base`, each triangle wound as the
// outline. Repeated points and points on a straight line between their neighbours are left
// out; an outline of no area gives nothing. A self-crossing outline still gives triangles
// within its points' hull, but not its even-odd picture.
void triangulate(const std::vector<Point>& outline, std::uint32_t base, std::vector<std::uint32_t>& indices);

}  // namespace Triangulation

}  // namespace engine
