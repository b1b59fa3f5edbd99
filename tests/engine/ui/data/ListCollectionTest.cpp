/*
 * Checks that a list collection reports its changes as events and finds its items again. A log
 * subscribes to the event types before the edits, so its lines give the exact order: the specific
 * event first, then the general change. Calls that alter nothing must leave no line.
 */
#include "engine/ui/data/ListCollection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Records every event of a collection as "type" or "type@index".
struct EventLog {
    // The listeners keep a pointer to this log, so it has to stay in place while the collection
    // can still announce changes.
    std::vector<std::string> lines;
    void listen(ListCollection& c) {
        for (auto type : {ListCollection::ADD_ITEM, ListCollection::REMOVE_ITEM, ListCollection::REPLACE_ITEM,
                          ListCollection::UPDATE_ITEM, ListCollection::UPDATE_ALL, ListCollection::RESET,
                          Event::CHANGE}) {
            c.addEventListener(type, [this](Event& e) {
                std::string line = e.type();
                // Events about the whole list, such as reset, carry no index and are logged by
                // type alone.
                if (e.data().has("index")) line += "@" + std::to_string(e.data().get("index").toInt32());
                lines.push_back(line);
            });
        }
    }
};

}  // namespace

TEST(ListCollection, EveryChangeAnnouncesItselfThenChange) {
    ListCollection rows({Value("a"), Value("b")});
    EventLog log;
    log.listen(rows);

    rows.addItem("c");
    // Shifts the others up: the list is now first, a, b, c, so the call on index 2 replaces "b".
    rows.addItemAt("first", 0);
    rows.setItemAt("B", 2);
    rows.updateItemAt(1);
    EXPECT_EQ(rows.removeItemAt(0).string(), "first");
    rows.updateAll();
    rows.removeAll();

    EXPECT_EQ(log.lines, (std::vector<std::string>{"addItem@2", "change", "addItem@0", "change", "replaceItem@2",
                                                   "change", "updateItem@1", "change", "removeItem@0", "change",
                                                   "updateAll", "change", "reset", "change"}));
    EXPECT_TRUE(rows.empty());
}

TEST(ListCollection, OutOfRangeCallsChangeNothing) {
    ListCollection rows({Value(1)});
    EventLog log;
    log.listen(rows);
    rows.setItemAt(5, 3);
    // With one item, index 1 is just past the end and already out of range.
    rows.updateItemAt(1);
    EXPECT_TRUE(rows.removeItemAt(1).isUndefined());
    EXPECT_TRUE(rows.getItemAt(9).isUndefined());
    rows.removeAll();
    rows.removeAll();  // empty: no second reset
    EXPECT_EQ(log.lines, (std::vector<std::string>{"reset", "change"}));
}

TEST(ListCollection, FindsRecordsByIdentityAndPlainValuesByValue) {
    Value record = Value::object({{"id", 1}});
    // Equal content but a separate object, so searching for it gives -1 although the record itself
    // is found at 1.
    Value twin = Value::object({{"id", 1}});
    ListCollection rows({Value(7), record, Value("x")});
    EXPECT_EQ(rows.getItemIndex(record), 1);
    EXPECT_EQ(rows.getItemIndex(twin), -1);
    EXPECT_EQ(rows.getItemIndex(Value(7)), 0);
    EXPECT_EQ(rows.getItemIndex(Value("x")), 2);
    EXPECT_TRUE(rows.removeItem(record));
    EXPECT_FALSE(rows.removeItem(record));
    EXPECT_EQ(rows.length(), 2u);
}
