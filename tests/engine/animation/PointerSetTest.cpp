#include "engine/animation/PointerSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace engine {
namespace {

// Addresses packed closely, as objects of one heap are: they share their low bits and crowd
// the same runs of the table, which is where a removal that shifts entries back can go wrong.
std::vector<int> addressPool(std::size_t count) { return std::vector<int>(count); }

TEST(PointerSet, InsertEraseAndLookUpAgreeWithAnOrderedSetThroughGrowthAndRemovals) {
    struct Case {
        const char* name;
        std::size_t addresses;
        int steps;
        unsigned eraseEvery;  // of eight steps, how many remove
    };
    const Case cases[] = {
        {"a few addresses, mostly removals", 6, 400, 6},
        {"many addresses, growing", 300, 3000, 2},
        {"many addresses, balanced", 120, 4000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pool = addressPool(c.addresses);
        PointerSet set;
        std::set<const void*> expected;
        std::uint32_t state = 12345;
        for (int step = 0; step < c.steps; ++step) {
            state = state * 1103515245u + 12345u;
            const void* address = &pool[(state >> 8) % pool.size()];
            if ((state >> 4) % 8 < c.eraseEvery) {
                ASSERT_EQ(set.erase(address), expected.erase(address) == 1) << "step " << step;
            } else {
                ASSERT_EQ(set.insert(address), expected.insert(address).second) << "step " << step;
            }
            ASSERT_EQ(set.size(), expected.size()) << "step " << step;
            // Every address, held or not, answers as the ordered set does.
            for (const int& entry : pool) ASSERT_EQ(set.contains(&entry), expected.count(&entry) == 1) << "step " << step;
        }
    }
}

TEST(PointerSet, NullIsNeverHeldAndClearKeepsTheSetUsable) {
    int a = 0, b = 0;
    PointerSet set;
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_FALSE(set.erase(&a));
    EXPECT_TRUE(set.insert(&a));
    EXPECT_FALSE(set.insert(&a));
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(&a));
    EXPECT_TRUE(set.insert(&b));
    EXPECT_TRUE(set.contains(&b));
}

}  // namespace
}  // namespace engine
