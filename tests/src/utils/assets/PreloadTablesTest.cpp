/*
 * Checks that ids are gathered scene by scene in the order asked for, and that scenes without ids
 * are skipped.
 */
#include "utils/assets/PreloadTables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

TEST(PreloadTables, IdsComeSceneAfterSceneInTheAskedOrder) {
    vortalis::PreloadTables tables;
    // Nothing found is an empty optional, not an empty list, so callers must test before
    // dereferencing.
    EXPECT_FALSE(tables.getPreloadTableForScenes({"battleScene"}).has_value());
    tables.addAssetToPreloadTable("battleScene", "GemSwap");
    tables.addAssetToPreloadTable("mainMenuScene", "VRT-music-01");
    tables.addAssetToPreloadTable("battleScene", "GemTap");
    EXPECT_THAT(*tables.getPreloadTableForScenes({"mainMenuScene", "nowhere", "battleScene"}),
                ElementsAre("VRT-music-01", "GemSwap", "GemTap"));
    EXPECT_FALSE(tables.getPreloadTableForScenes({"nowhere"}).has_value());
    EXPECT_FALSE(tables.getPreloadTableForScenes({}).has_value());
}
