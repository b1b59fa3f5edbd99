#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "BattleView.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/SlicedWork.h"
#include "tests/support/TempFolder.h"

namespace vortalis::runner {
namespace {

// A load the runner gives up on is stopped before the call returns: a later frame loop (the
// next load's polls) would otherwise run its work and report into the finished call.
TEST(LoadQueuedAssets, ALoadOutOfPollsIsStoppedWhileOneWithPollsToSpareArrives) {
    TempFolder folder;
    std::ofstream(folder.path() / "rules.json") << R"({"turns": 7})";
    struct Case {
        const char* name;
        int maxPolls;
        bool arrives;
    };
    const Case cases[] = {{"no poll at all", 0, false}, {"polls to spare", 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AssetManager assets;
        assets.enqueue("rules.json");
        EXPECT_EQ(loadQueuedAssets(assets, folder.path().string(), c.maxPolls), c.arrives);
        EXPECT_FALSE(assets.isLoading());
        EXPECT_TRUE(engine::SlicedWork::instance().empty());
        EXPECT_EQ(assets.getObject("rules").isObject(), c.arrives);
        if (c.arrives) { EXPECT_EQ(assets.getObject("rules").get("turns").toNumber(), 7); }
        EXPECT_FALSE(engine::SlicedWork::instance().isDriven()) << "the frame loop's flag is put back";
    }
}

}  // namespace
}  // namespace vortalis::runner
