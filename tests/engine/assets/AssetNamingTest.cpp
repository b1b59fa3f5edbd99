/*
 * Pins down, by tables of locations and expected results, how AssetNaming derives an asset id and
 * an extension from a path or URL.
 */
#include "engine/assets/AssetNaming.h"

#include <gtest/gtest.h>

using engine::AssetNaming;

namespace {
const std::string HASH = "0123456789abcdef0123456789abcdef";
}

TEST(AssetNaming, AssetIdIsTheBaseNameWithoutExtensionAndVersionHash) {
    // Each row is a location and its id. Only a full hash of 32 lower-case hex digits is cut: 31
    // digits or upper case stay. Whatever follows the hash goes too, so "a_" + HASH + "_b.png"
    // gives "a".
    const std::string cases[][2] = {
        {"./assets/common/popups/commonPopup.json?v=6830", "commonPopup"},
        {"Hero_Vaskos-settings.json", "Hero_Vaskos-settings"},
        {"sounds/GemSwap_" + HASH + ".mp3", "GemSwap"},
        {"Hero_Vaskos_" + HASH + ".png", "Hero_Vaskos"},
        {"a_" + HASH + "_b.png", "a"},
        {"a_" + HASH.substr(0, 31) + ".png", "a_" + HASH.substr(0, 31)},
        {"a_0123456789ABCDEF0123456789ABCDEF.png", "a_0123456789ABCDEF0123456789ABCDEF"},
        {"C:\\assets\\fonts\\OpenSans-Light.fnt", "OpenSans-Light"},
        {"archive.tar.gz", "archive.tar"},
        {"noExtension", "noExtension"},
        {"folder.with.dots/file", "file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(AssetNaming::assetId(c[0]), c[1]);
    }
}

TEST(AssetNaming, ExtensionIsLowerCasedAndIgnoresTheQuery) {
    EXPECT_EQ(AssetNaming::extension("a/B.PNG?x=1.json"), "png");
    // The dot belongs to the folder, so the file has no extension.
    EXPECT_EQ(AssetNaming::extension("a.b/file"), "");
    EXPECT_EQ(AssetNaming::extension("level_7x7.xml"), "xml");
}
