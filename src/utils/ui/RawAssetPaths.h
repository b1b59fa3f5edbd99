#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortalis {

// Picks the file of a raw (atlas-free) picture from a group's raw-asset list. A path matches
// when its asset id (the file's base name without folders, extension and version hash) is the
// asked id itself: a substring match would hand "hero" the picture "superhero_<hash>.png".
// The first matching path wins; none is an empty result, never a guess.
std::optional<std::string> findRawAssetPath(const std::vector<std::string>& rawAssetPaths, std::string_view assetId);

}  // namespace vortalis
