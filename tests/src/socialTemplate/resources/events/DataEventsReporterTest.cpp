/*
 * Sends reports through a DataEventsReporter into a recording bus and compares the journal. One
 * journal line stands for one event and holds a brace group for each change in it, so the text
 * shows whether reports went out singly or gathered. The reporter keeps its batching and enabled
 * switches between calls, so the order of the calls decides what is sent.
 */
#include "socialTemplate/resources/events/DataEventsReporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "support/ResourceStoreFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;
using vortalis::DataEventsReporter;
using vortalis::ResourceDescription;
using vortalis::ResourceItem;
using vortalis::test::RecordingDispatcher;

namespace {

class ReporterTest : public testing::Test {
protected:
    // Builds an item on the test's bus without a store. The uid is passed in because the journal
    // shows it in place of the type id, as with sword_2.
    std::shared_ptr<ResourceItem> item(const char* typeId, const char* uid) {
        auto description = std::make_shared<ResourceDescription>();
        description->initDescription(engine::Value::object({{"typeId", typeId}}));
        auto made = std::make_shared<ResourceItem>(&bus);
        made->init(description, uid);
        return made;
    }

    // Declared before the reporter, which is built with its address and, as the later member,
    // destroyed first.
    RecordingDispatcher bus;
    DataEventsReporter reporter{&bus};
};

TEST_F(ReporterTest, ReportsGoOutOneByOneWithTheSignedChange) {
    // Amounts go in unsigned and the method supplies the sign: removing 3 gives -3. The last
    // argument is the amount after the change and is shown unaltered.
    reporter.resourceRemoved(*item("gems", "gems"), 3, 7);
    reporter.resourceRemoved(*item("sword", "sword_2"), 1, 4);
    reporter.resourceAddedByType("$m.v*", 5, 9);
    EXPECT_THAT(bus.journal, ElementsAre("RESOURCE_AMOUNT_CHANGED {gems -3 =7}",
                                         "RESOURCE_AMOUNT_CHANGED {sword_2 -1 =4}",
                                         // a report by type has no uid, so the line shows the type id
                                         "RESOURCE_AMOUNT_CHANGED {$m.v* +5 =9}"));
}

TEST_F(ReporterTest, ABatchGathersEveryReportIntoOneEventAndAnEmptyBatchSendsNothing) {
    reporter.queueReports(true);
    reporter.queueReports(false);
    EXPECT_THAT(bus.journal, IsEmpty());

    reporter.queueReports(true);
    reporter.resourceAddedByType("shards", 2, 2);
    reporter.resourceAddedByType("shards", 3, 5);
    EXPECT_THAT(bus.journal, IsEmpty());
    reporter.queueReports(false);
    // Two changes of the same type are not merged; both keep their own amount and total, in the
    // order reported.
    EXPECT_THAT(bus.journal, ElementsAre("RESOURCE_AMOUNT_CHANGED {shards +2 =2} {shards +3 =5}"));
}

TEST_F(ReporterTest, BatchesDoNotNest) {
    reporter.queueReports(true);
    reporter.resourceAddedByType("a", 1, 1);
    reporter.queueReports(true);  // already on: the gathered report stays pending
    reporter.resourceAddedByType("b", 1, 1);
    // One switch-off ends the batch although it was switched on twice, so a and b leave together.
    // The report for c then goes out at once, and the second switch-off has nothing to send.
    reporter.queueReports(false);
    reporter.resourceAddedByType("c", 1, 1);
    reporter.queueReports(false);
    EXPECT_THAT(bus.journal, ElementsAre("RESOURCE_AMOUNT_CHANGED {a +1 =1} {b +1 =1}",
                                         "RESOURCE_AMOUNT_CHANGED {c +1 =1}"));
}

TEST_F(ReporterTest, ReportsWhileDisabledAreLostEvenInsideABatch) {
    reporter.queueReports(true);
    reporter.resourceAddedByType("kept", 1, 1);
    // Disabling affects reports made from now on; "kept" is already gathered and is still sent
    // when the batch ends.
    reporter.enabled(false);
    reporter.resourceAddedByType("lost", 1, 1);
    reporter.resourceStored("lost", 1, 1);
    reporter.enabled(true);
    reporter.queueReports(false);
    EXPECT_THAT(bus.journal, ElementsAre("RESOURCE_AMOUNT_CHANGED {kept +1 =1}"));
}

TEST_F(ReporterTest, AStoredResourceIsSentAtOnceEvenWhileBatching) {
    reporter.queueReports(true);
    reporter.resourceStored("gems", 4, 10);
    EXPECT_THAT(bus.journal, ElementsAre("EXISTING_RESOURCE_STORED {gems -4 =10}"));
}

}  // namespace
