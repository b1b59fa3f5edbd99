// The progress towards the daily chest: dots, bar and chest by today's reward index.
#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "view/common/DailyRewardProgressContainer.h"

namespace vortalis {
namespace {

// The widget's group as a layout builds it: the bar's placeholders over a 300-unit track, the
// chest, and six dots 50 units apart from x 40.
struct ProgressGroup {
    ProgressGroup() {
        group = engine::Sprite::create();
        auto placeholder = [&](const char* name) {
            auto slot = engine::Sprite::create();
            // The name goes on the slot, not on the quad inside it, because the widget finds its
            // placeholders by name among the group's children. The 300-unit quad gives the slot
            // the width that the empty bar is later expected to have.
            slot->setName(name);
            slot->addChild(engine::Quad::create(300, 12));
            group->addChild(slot);
        };
        placeholder("progressEmpty");
        placeholder("progressFull");
        auto chest = named("chest");
        // Both states of the chest start out visible, as do both halves of each dot below, so a
        // correct picture can only come from update() switching one of each pair off.
        chest->addChild(named("chestOpened"));
        chest->addChild(named("chestClosed"));
        group->addChild(chest);
        for (int i = 0; i < 6; ++i) {
            auto dot = named(("dot_" + std::to_string(i)).c_str());
            // The dots stand at x 40, 90, 140, 190, 240 and 290. The bar widths expected in the
            // test are measured against these positions.
            dot->setPosition(40 + 50 * i, 0);
            dot->addChild(named("dotFull"));
            dot->addChild(named("dotEmpty"));
            group->addChild(dot);
        }
    }
    static std::shared_ptr<engine::Sprite> named(const char* name) {
        auto node = engine::Sprite::create();
        node->setName(name);
        node->addChild(engine::Quad::create(8, 8));
        return node;
    }
    // "xxx..." for the dots shown full, in order.
    std::string dots() const {
        std::string text;
        for (int i = 0; i < 6; ++i) {
            auto dot = group->getChildByName("dot_" + std::to_string(i))->asContainer();
            const bool full = dot->getChildByName("dotFull")->visible();
            // Exactly one half of a dot may show. A dot with both or neither visible fails here,
            // even though the text would still get a character for it.
            EXPECT_NE(full, dot->getChildByName("dotEmpty")->visible());
            text += full ? 'x' : '.';
        }
        return text;
    }
    std::shared_ptr<engine::Sprite> group;
};

// The bar ends at the x of the last full dot: reward 1 fills dot_0 and gives 40, reward 6 fills
// dot_5 and gives 40 + 50 * 5 = 290. Reward 7 has no dot of its own and takes the track's full
// 300. With nothing to fill, at 0 or -1, the bar keeps a width of 1.
TEST(DailyRewardProgressContainer, FillsTheDotsAndTheBarUpToTheRewardBeforeTodays) {
    struct Case { const char* name; int current; bool chest; bool hide; bool shown; const char* dots; double bar; };
    const Case cases[] = {
        {"the first day", 0, false, false, true, "......", 1},
        {"the first day in the popup hides it", 0, false, true, false, "......", 1},
        {"the second day", 1, false, false, true, "x.....", 40},
        {"the sixth reward before today's", 6, false, false, true, "xxxxxx", 290},
        {"past the dots: the whole track", 7, false, false, true, "xxxxxx", 300},
        {"no calendar", -1, true, false, true, "......", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressGroup layout;
        DailyRewardProgressContainer progress(layout.group);
        ASSERT_TRUE(layout.group->getChildByName("progressFull"));
        // Comparing pointers shows that the child now answering to the name is the widget's own
        // bar, so the placeholder is gone and its name was carried over.
        EXPECT_EQ(layout.group->getChildByName("progressFull"), progress.fullBar()) << "the bar takes its placeholder's place";
        EXPECT_DOUBLE_EQ(progress.emptyBar()->width(), 300);
        progress.update(c.current, c.chest, c.hide);
        EXPECT_EQ(layout.group->visible(), c.shown);
        // A hidden group is checked for its visibility alone; the dots and bar in that row are not
        // compared.
        if (!c.shown) continue;
        EXPECT_EQ(layout.dots(), c.dots);
        EXPECT_DOUBLE_EQ(progress.fullBar()->width(), c.bar);
        auto chest = layout.group->getChildByName("chest")->asContainer();
        EXPECT_EQ(chest->getChildByName("chestOpened")->visible(), c.chest);
        EXPECT_EQ(chest->getChildByName("chestClosed")->visible(), !c.chest);
    }
}

}  // namespace
}  // namespace vortalis
