#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/display/Texture.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"

namespace vortalis::test {

// A small skeleton: root, "body" standing up on it (rotation 90) and "arm" at the body's end
// pointing right again; slot "body" shows the torso, slot "arm" a hand. "walk" loops a sway of
// the body and moves the root, with "step" events at 0.25 and 0.75; "wave" raises the arm,
// leans the body back, opens the hand at 0.5 (with a "wave" event and the arm drawn behind the
// body from then on) and fades the arm's colour to blue.
//
// The atlas page is 64 x 32: the torso upright at (0, 0), the hand stored a quarter turn
// counter-clockwise at (32, 0), the open hand trimmed out of a 20 x 10 picture at (40, 0).
inline const char* const SKELETON_FIXTURE_ATLAS = R"(
fixture.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
torso
  rotate: false
  xy: 0, 0
  size: 32, 32
  orig: 32, 32
  offset: 0, 0
  index: -1
hand
  rotate: true
  xy: 32, 0
  size: 16, 8
  orig: 16, 8
  offset: 0, 0
  index: -1
hand-open
  rotate: false
  xy: 40, 0
  size: 16, 8
  orig: 20, 10
  offset: 3, 1
  index: -1
)";

inline const char* const SKELETON_FIXTURE_JSON = R"({
  "skeleton": {"hash": "fixture", "spine": "3.8.99", "width": 40, "height": 70},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "length": 40, "y": 20, "rotation": 90},
    {"name": "arm", "parent": "body", "length": 20, "x": 40, "rotation": -90}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "torso"},
    {"name": "arm", "bone": "arm", "color": "ff8080ff", "attachment": "hand"}
  ],
  "skins": [{"name": "default", "attachments": {
    "body": {"torso": {"x": 16, "rotation": -90, "width": 32, "height": 32}},
    "arm": {"hand": {"x": 10, "width": 16, "height": 8},
            "hand-open": {"x": 10, "width": 20, "height": 10}}
  }}],
  "events": {"step": {"int": 1}, "wave": {"float": 0.5, "string": "hi"}},
  "animations": {
    "walk": {
      "bones": {
        "root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 10, "y": 0}]},
        "body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 20}, {"time": 1, "angle": 0}]}
      },
      "events": [{"time": 0.25, "name": "step"}, {"time": 0.75, "name": "step", "int": 2}]
    },
    "wave": {
      "bones": {
        "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
        "body": {"rotate": [{"time": 0, "angle": -20}, {"time": 1, "angle": -20}]}
      },
      "slots": {
        "arm": {
          "attachment": [{"time": 0.5, "name": "hand-open"}],
          "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "0000ffff"}]
        }
      },
      "drawOrder": [{"time": 0.5, "offsets": [{"slot": "arm", "offset": -1}]}],
      "events": [{"time": 0.5, "name": "wave"}]
    }
  }
})";

inline std::shared_ptr<const engine::SkeletonAtlas> skeletonFixtureAtlas(
    std::shared_ptr<engine::Texture> texture = engine::Texture::fromColor(64, 32, 0xFFFFFFFF)) {
    auto parsed = engine::SkeletonAtlas::parse(SKELETON_FIXTURE_ATLAS, "fixture.atlas", std::move(texture));
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return parsed.atlas;
}

inline std::shared_ptr<const engine::SkeletonData> skeletonFixtureData(
    double scale = 1, std::shared_ptr<const engine::SkeletonAtlas> atlas = skeletonFixtureAtlas()) {
    auto read = engine::SkeletonJson::read(SKELETON_FIXTURE_JSON, "fixture.json", scale, std::move(atlas));
    EXPECT_TRUE(read.ok()) << read.error;
    EXPECT_TRUE(read.warnings.empty());
    return read.data;
}

}  // namespace vortalis::test
