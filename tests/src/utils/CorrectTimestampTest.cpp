/*
 * Checks CorrectTimestamp, which adds a settable offset to the local clock and returns a frozen
 * fallback while the offset is marked invalid. Its state is static, so the fixture resets it
 * before and after each test. A manual clock moves only when a test advances it, which allows
 * exact comparisons.
 */
#include "utils/CorrectTimestamp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "support/LogCapture.h"
#include "utils/Debug.h"

namespace vortalis {
namespace {

using ::testing::ElementsAre;

constexpr double LOCAL_START = 1'700'000'000'000.0;

class CorrectTimestampTest : public ::testing::Test {
protected:
    CorrectTimestampTest() : _clock(std::make_shared<engine::ManualClockSource>(LOCAL_START)) {
        engine::Clock::setSource(_clock);
        CorrectTimestamp::reset();
    }
    ~CorrectTimestampTest() override {
        CorrectTimestamp::reset();
        engine::Clock::setSource(nullptr);
    }

    // Read afresh at each call, so a value saved before advance() stays at the old moment.
    double local() const { return _clock->epochMs(); }

    std::shared_ptr<engine::ManualClockSource> _clock;
    test::LogCapture _log;
};

TEST_F(CorrectTimestampTest, WithoutOffsetItIsTheLocalTime) {
    _clock->advance(1234);
    EXPECT_EQ(CorrectTimestamp::getTimestamp(), local());
    EXPECT_TRUE(CorrectTimestamp::offsetIsValid());
    EXPECT_TRUE(_log.output().empty());
}

TEST_F(CorrectTimestampTest, OffsetShiftsTheTimeAndFreezesTheFallbackAtThatMoment) {
    CorrectTimestamp::offset(5000);
    // 1'700'000'000'000 + 5000, the number that appears in the warning text below.
    const double atSetting = local() + 5000;
    EXPECT_EQ(CorrectTimestamp::getTimestamp(), atSetting);

    _clock->advance(3000);
    EXPECT_EQ(CorrectTimestamp::getTimestamp(), local() + 5000);  // follows the clock

    // The read 3000 ms later returned a newer time but did not move the fallback, which still
    // dates from the call that set the offset.
    CorrectTimestamp::offsetIsValid(false);
    _clock->advance(1000);
    EXPECT_EQ(CorrectTimestamp::getTimestamp(), atSetting);
    EXPECT_EQ(CorrectTimestamp::getTimestamp(), atSetting);
    const std::string warning =
        "WARNING: [CorrectTimestamp] can't return correct timestamp, offset is invalid. Returning last valid "
        "timestamp=1700000005000";
    // Each read while invalid writes its own warning; repeats are not suppressed.
    EXPECT_THAT(_log.output(), ElementsAre(warning, warning));

    CorrectTimestamp::offsetIsValid(true);  // valid again: the fallback catches up
    CorrectTimestamp::offsetIsValid(false);
    // The clock stood still since the offset became valid again, so the refreshed fallback equals
    // the live value, 9000 ms after the start.
    EXPECT_EQ(CorrectTimestamp::getTimestamp(), local() + 5000);
}

TEST_F(CorrectTimestampTest, InvalidBeforeAnyOffsetFallsBackToZero) {
    CorrectTimestamp::offsetIsValid(false);
    EXPECT_EQ(CorrectTimestamp::getTimestamp(), 0);
}

TEST_F(CorrectTimestampTest, NaNOffsetIsReportedAndStored) {
    CorrectTimestamp::offset(NAN);
    EXPECT_THAT(_log.output(), ElementsAre("ERROR: Invalid offset value: NaN."));
    // NaN differs from itself, so an equality check could not confirm it.
    EXPECT_TRUE(std::isnan(CorrectTimestamp::getTimestamp()));

    CorrectTimestamp::offset(-250);
    EXPECT_EQ(CorrectTimestamp::getTimestamp(), local() - 250);
}

// The error is reported before the value is stored, so a raising report leaves the earlier 700 in
// place.
TEST_F(CorrectTimestampTest, NaNOffsetIsNotStoredWhenTheReportRaises) {
    CorrectTimestamp::offset(700);
    Debug::throwExceptionOnError(true);
    EXPECT_THROW(CorrectTimestamp::offset(NAN), Debug::Error);
    EXPECT_EQ(CorrectTimestamp::offset(), 700);
}

}  // namespace
}  // namespace vortalis
