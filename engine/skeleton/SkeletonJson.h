#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct SkeletonJsonResult {
    std::shared_ptr<const SkeletonData> data;
    // Empty on success; otherwise "<source>: <where>: <what is wrong>".
    std::string error;
    // Parts of the file this reader leaves out (other skins, meshes, constraints …), one line
    // each, for the caller to log; the rest of the skeleton is read all the same.
    std::vector<std::string> warnings;
    bool ok() const { return data != nullptr; }
};

// Reads a skeleton from the JSON format of the widely used 2D skeletal animation tools, as
// their 3.x versions write it:
//   "skeleton": {"spine": version, "width", "height"}
//   "bones": [{"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY", "shearX",
//              "shearY", "transform"}]           (parents before their children)
//   "slots": [{"name", "bone", "color": "RRGGBBAA", "attachment", "blend"}]
//   "skins": [{"name": "default", "attachments": {slot: {name: {"type": "region", "name", "path", "x",
//              "y", "rotation", "scaleX", "scaleY", "width", "height", "color"}}}}]
//             (or the older {"default": {slot: {…}}})
//   "events": {name: {"int", "float", "string"}}
//   "animations": {name: {"bones": {bone: {"rotate": [{"time", "angle", "curve"}],
//              "translate"/"scale"/"shear": [{"time", "x", "y", "curve"}]}},
//              "slots": {slot: {"attachment": [{"time", "name"}], "color": [{"time", "color",
//              "curve"}]}}, "drawOrder": [{"time", "offsets": [{"slot", "offset"}]}],
//              "events": [{"time", "name", "int", "float", "string"}]}}
// Curves are "stepped", four numbers [cx1, cy1, cx2, cy2], or the number cx1 with "c2", "c3"
// and "c4". Absent values take the format's defaults (times, positions, angles and shears 0,
// scales 1, colours white, region size 32); lengths and positions are multiplied by `scale`.
//
// Region attachments take their picture from the atlas by "path" (else by "name", else by the
// attachment's key); without an atlas (a check of
// the data alone) they draw nothing. Meshes, other skins, constraints, deform timelines and
// the dark colour of two-colour tinting are left out with a warning. Files of version 4 and
// later, whose keys differ, are refused.
//
// Never throws: any input gives data or an error naming the source and the place.
class SkeletonJson {
public:
    static SkeletonJsonResult read(std::string_view json, std::string_view source, double scale,
                                   std::shared_ptr<const SkeletonAtlas> atlas);
};

}  // namespace engine
