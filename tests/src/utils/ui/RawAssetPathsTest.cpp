/*
 * Checks that findRawAssetPath returns the first path in list order whose file name equals the
 * asked id exactly, once folder, extension, query and a lower-case 32-digit hash tail are left
 * out. StemCases asks about one path at a time and only whether it matches, while the other tests
 * pass whole lists and check which path comes back.
 */
#include "utils/ui/RawAssetPaths.h"

#include <gtest/gtest.h>

namespace vortalis {
namespace {

const std::string kHash = "0123456789abcdef0123456789abcdef";

TEST(RawAssetPathsTest, MatchesTheStemNeverASubstring) {
    const std::vector<std::string> paths = {
        "raw/superhero_" + kHash + ".png",
        "raw/hero_skin_" + kHash + ".png",
        "raw/heroes.png",
        "raw/store/hero_" + kHash + ".png",
        "raw/hero.png",
    };
    // raw/hero.png would match as well, but the store path stands before it in the list.
    const std::optional<std::string> found = findRawAssetPath(paths, "hero");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, "raw/store/hero_" + kHash + ".png");
}

TEST(RawAssetPathsTest, StemCases) {
    struct Case {
        std::string path;
        std::string id;
        bool matches;
    };
    // The hash is cut from the path only, so an id that carries it finds nothing.
    const std::vector<Case> cases = {
        {"hero_" + kHash + ".png", "hero", true},
        {"a/b\\c/hero.jpg", "hero", true},
        {"hero.png?v=3", "hero", true},
        {"superhero_" + kHash + ".png", "hero", false},
        {"hero_" + kHash + ".png", "her", false},
        {"hero_" + kHash + ".png", "hero_" + kHash, false},
        // An upper-case tail is not a version hash, so it stays part of the stem.
        {"hero_0123456789ABCDEF0123456789ABCDEF.png", "hero", false},
        {"hero.png", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findRawAssetPath({c.path}, c.id).has_value(), c.matches) << c.path << " / " << c.id;
    }
}

TEST(RawAssetPathsTest, FirstMatchWinsAndAnEmptyListFindsNothing) {
    EXPECT_FALSE(findRawAssetPath({}, "hero").has_value());
    const std::optional<std::string> found = findRawAssetPath({"one/hero.png", "two/hero_" + kHash + ".png"}, "hero");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, "one/hero.png");
}

}  // namespace
}  // namespace vortalis
