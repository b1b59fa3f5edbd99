/*
 * Checks that a property bag announces a change only when its content really differs afterwards.
 */
#include "engine/ui/data/PropertyBag.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(PropertyBag, EveryRealChangeIsAnnouncedOnce) {
    auto bag = PropertyBag::fromObject(Value::object({{"font", "Mono"}, {"size", 12}}));
    int changes = 0;
    bag->addEventListener(Event::CHANGE, [&] { ++changes; });
    bag->set("size", 12);  // the same value
    bag->set("size", 14);
    bag->set("color", 0xFF0000);
    EXPECT_TRUE(bag->erase("font"));
    EXPECT_FALSE(bag->erase("font"));
    // Counts the size going to 14, the new color and the first erase; the equal 12 and the
    // repeated erase stay silent.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(bag->get("size").number(), 14);
    EXPECT_TRUE(bag->get("font").isUndefined());
    EXPECT_TRUE(PropertyBag::fromObject(Value("not an object"))->empty());
}
