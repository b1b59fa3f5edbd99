// The board's info texts drawn with the baked gameplay font: three asked for together (a player
// drinking three potions) stand one above the other, each in a band of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "minigames/ui/FloatingText.h"
#include "tests/support/BattleScreenFixture.h"
#include "tests/support/Match3BoardFixture.h"
#include "tests/support/ParticleTesting.h"

namespace vortalis {
namespace {

class BattleInfoTextsTest : public test::BattleScreenFixture {
protected:
    test::GameplayClockFixture clocks;
};

TEST_F(BattleInfoTextsTest, ThreePotionNamesStandOneAboveTheOther) {
    auto layer = engine::DisplayObjectContainer::create();
    stage->addChild(layer);
    test::SteadyRandom steady(0.5);
    InfoTextColumn column(layer);
    for (const char* name : {"Healing draught", "Mana tonic", "Hourglass sand"}) {
        column.show(name, 0xFDCD2F);
        clocks.advance(0.5);
    }
    // The last is still on its way up, the first nearly at rest.
    clocks.advance(1.4);
    ASSERT_EQ(layer->numChildren(), 3);
    const engine::PixelBuffer picture = draw("info-texts");
    std::vector<int> rows;
    for (int i = 0; i < layer->numChildren(); ++i) rows.push_back(static_cast<int>(layer->getChildAt(i)->y()));
    std::sort(rows.begin(), rows.end());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        EXPECT_LE(rows[i] + FloatingText::INFO_TEXT_SIZE / 2, HEIGHT) << "on the stage";
        if (i > 0) {
            EXPECT_GE(rows[i] - rows[i - 1], InfoTextColumn::LINE_HEIGHT / 2) << "apart from the one above";
        }
        // The text's yellow fills its own band.
        EXPECT_GT(test::countNear(picture, 312, rows[i] - 12, 712, rows[i] + 12, {0xFD, 0xCD, 0x2F, 255}, 60), 150);
    }
}

}  // namespace
}  // namespace vortalis
