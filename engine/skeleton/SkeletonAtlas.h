#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "engine/display/Texture.h"

namespace engine {

// One page of a skeleton atlas: the image file it names and its size in pixels (0 when the
// description leaves it out; the texture's size stands in then).
struct SkeletonAtlasPage {
    std::string name;
    int width = 0;
    int height = 0;
};

// One packed picture. Positions are pixels of its page, y down. `width` and `height` are the
// picture's upright size as packed (after its transparent margins were trimmed away); the
// stored area is turned by `degrees` counter-clockwise, so at 90 and 270 it is `height` wide and
// `width` tall. The untrimmed original is `originalWidth` x `originalHeight`; the packed picture
// starts `offsetX` from the original's left and `offsetY` from its bottom edge.
struct SkeletonAtlasRegion {
    std::string name;
    int page = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double originalWidth = 0;
    double originalHeight = 0;
    double offsetX = 0;
    double offsetY = 0;
    int degrees = 0;  // 0, 90, 180 or 270
    int index = -1;
    // Texture coordinates on the root texture (0 to 1) of the upright picture's corners:
    // top-left, top-right, bottom-left, bottom-right.
    std::array<Point, 4> uvs{};
};

class SkeletonAtlas;

struct SkeletonAtlasResult {
    std::shared_ptr<const SkeletonAtlas> atlas;
    std::string error;  // empty on success; names the source and the line otherwise
    bool ok() const { return atlas != nullptr; }
};

// The text atlas format that skeletal-animation tools write beside their skeletons:
//
//   hero.png                      <- a page: its image, then its settings
//   size: 512,256
//   format: RGBA8888
//   filter: Linear,Linear
//   repeat: none
//   arm                           <- a region of that page, then its settings
//     rotate: true
//     xy: 2, 2
//     size: 40, 120
//     orig: 44, 124
//     offset: 2, 1
//     index: -1
//                                 <- a blank line ends the page; the next line names a new one
//
// The newer spelling (`bounds: x, y, width, height`, `offsets: x, y, originalWidth,
// originalHeight`, `rotate: 90`) reads the same. Settings a skeleton does not need (format,
// filter, repeat, pma, split, pad, custom values) are skipped. Every page is drawn from the
// one texture given, as the assets of this program pack a skeleton on a single image; a
// region's texture coordinates are its pixels over the page's size, mapped onto that texture
// (which may itself be a region of a larger one). When two regions share a name, the first
// counts.
class SkeletonAtlas {
    struct ConstructionToken {};

public:
    // Never throws. `texture` may be null (a reader that only checks data); the coordinates
    // are then over the page alone.
    static SkeletonAtlasResult parse(std::string_view text, std::string_view source, std::shared_ptr<Texture> texture);

    SkeletonAtlas(ConstructionToken, std::shared_ptr<Texture> texture, std::vector<SkeletonAtlasPage> pages,
                  std::vector<SkeletonAtlasRegion> regions);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const std::vector<SkeletonAtlasPage>& pages() const { return _pages; }
    const std::vector<SkeletonAtlasRegion>& regions() const { return _regions; }
    // nullptr for an unknown name.
    const SkeletonAtlasRegion* findRegion(std::string_view name) const;

private:
    std::shared_ptr<Texture> _texture;
    std::vector<SkeletonAtlasPage> _pages;
    std::vector<SkeletonAtlasRegion> _regions;
    std::map<std::string, std::size_t, std::less<>> _byName;
};

}  // namespace engine
