/*
 * Checks the summer-time test, the hour shift between UTC and local time, and the duration
 * formatting of ConversionUtils. The time-zone tests install a simulated clock as the global
 * engine clock, with a chosen offset, summer-time rule and current moment, so results don't depend
 * on the machine's zone. Each table row installs its own clock before the call, and the fixture
 * removes the last one afterwards.
 */
#include "utils/ConversionUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Clock.h"

namespace vortalis {
namespace {

using namespace std::chrono;

// Milliseconds from 1970 to a UTC date and time. 2 January 1970, 01:30 gives 86'400'000 + 90 *
// 60'000 = 91'800'000. The day count becomes a double before the multiplication, which would
// overflow a 32-bit integer for present-day dates.
double epochMs(year_month_day date, int hour, int minute) {
    return static_cast<double>(sys_days{date}.time_since_epoch().count()) * 86'400'000.0 +
           (hour * 60 + minute) * 60'000.0;
}

enum class Summer { None, Northern, Southern };

// A time zone with a standard offset and, optionally, one hour of summer time by month:
// April to September in the north, October to March in the south.
class ZoneClock final : public engine::IClockSource {
public:
    // Offsets are minutes ahead of UTC, so zones behind it are negative: -300 is five hours
    // behind.
    ZoneClock(int standardMinutes, Summer summer) : _standard(standardMinutes), _summer(summer) {}
    void setNow(double epochMs) { _now = epochMs; }
    double msSinceStart() const override { return 0; }
    double epochMs() const override { return _now; }
    int timezoneOffsetMinutes(double at) const override {
        // floor rounds down also for moments before 1970, where plain integer division would round
        // towards zero and pick the following day. The month is that of the UTC day, not of the
        // local one.
        const auto day = floor<days>(sys_time<milliseconds>(milliseconds(static_cast<long long>(at))));
        const unsigned month = static_cast<unsigned>(year_month_day{day}.month());
        const bool northernSummer = month >= 4 && month <= 9;
        const bool inSummer = (_summer == Summer::Northern && northernSummer) || (_summer == Summer::Southern && !northernSummer);
        return _standard + (inSummer ? 60 : 0);
    }

private:
    int _standard;
    Summer _summer;
    double _now = 0;
};

class ConversionUtilsTest : public ::testing::Test {
protected:
    std::shared_ptr<ZoneClock> useZone(int standardMinutes, Summer summer, double nowUtcMs) {
        auto clock = std::make_shared<ZoneClock>(standardMinutes, summer);
        clock->setNow(nowUtcMs);
        // The clock source is global, so a new call replaces the previous zone; TearDown clears it
        // so that no later test runs in this one.
        engine::Clock::setSource(clock);
        return clock;
    }
    void TearDown() override { engine::Clock::setSource(nullptr); }
};

struct SummerCase {
    const char* name;
    Summer summer;
    year_month_day now;
    bool expected;
};

// The expected value is true when the offset now equals August's and differs from February's. A
// southern zone in July has 60 in August and 120 in February, so its winter counts as observing; a
// zone without summer time never does.
TEST_F(ConversionUtilsTest, IsObservingDTSComparesWithAugustAndFebruary) {
    const SummerCase cases[] = {
        {"no summer time, July", Summer::None, year{2024} / July / 10, false},
        {"no summer time, January", Summer::None, year{2024} / January / 10, false},
        {"northern zone in its summer", Summer::Northern, year{2024} / July / 10, true},
        {"northern zone in its winter", Summer::Northern, year{2024} / December / 10, false},
        {"southern zone in its winter counts", Summer::Southern, year{2024} / July / 10, true},
        {"southern zone in its summer does not", Summer::Southern, year{2024} / January / 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useZone(60, c.summer, epochMs(c.now, 12, 0));
        EXPECT_EQ(ConversionUtils::isObservingDTS(), c.expected);
    }
}

struct ZoneCase {
    const char* name;
    int standardMinutes;
    Summer summer;
    double utcMoment;
    double expected;
};

// Expected is the local hour minus the UTC hour, without any day correction, plus 1 while summer
// time is observed. In July 14 - 12 + 1 = 3; across midnight 1 - 22 = -21. Minutes are ignored:
// 10:15 against 04:45 gives 6.
TEST_F(ConversionUtilsTest, DateToTimeZoneIsTheHourDifferencePlusSummerTime) {
    const ZoneCase cases[] = {
        {"one hour ahead in summer, 14:00 local", 60, Summer::Northern, epochMs(year{2024} / July / 10, 12, 0), 3},
        {"one hour ahead in winter, 14:00 local", 60, Summer::Northern, epochMs(year{2024} / January / 10, 13, 0), 1},
        {"three hours ahead across midnight, 01:30 local", 180, Summer::None, epochMs(year{2024} / March / 9, 22, 30), -21},
        {"five and a half hours ahead, 10:15 local", 330, Summer::None, epochMs(year{2024} / March / 10, 4, 45), 6},
        {"behind UTC, 20:00 local the day before", -300, Summer::None, epochMs(year{2024} / March / 10, 1, 0), 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock's now is set to the converted moment, so the summer-time check and the
        // conversion refer to the same date.
        useZone(c.standardMinutes, c.summer, c.utcMoment);
        EXPECT_EQ(ConversionUtils::dateToTimeZone(c.utcMoment), c.expected);
    }
}

struct DurationCase {
    const char* name;
    double ms;
    const char* separator;
    bool showHours;
    const char* expected;
};

// 3'723'000 ms is 3600 + 120 + 3 seconds. Fractions of a second are cut, hours grow past two
// digits instead of wrapping into days, and leaving out the hours drops them: 2 h 3 min reads
// "03:00", not "123:00".
TEST_F(ConversionUtilsTest, MsToTimeFormatsTheParts) {
    const DurationCase cases[] = {
        {"colons with hours", 3'723'000, ":", true, "01:02:03"},
        {"symbols with hours", 3'723'000, "symbols", true, "01h 02m 03s "},
        {"colons without hours", 3'723'000, ":", false, "02:03"},
        {"symbols without hours", 3'723'000, "symbols", false, "02m 03s "},
        {"any other separator", 3'723'000, " - ", true, "01 - 02 - 03"},
        {"a millisecond short of a minute", 59'999, ":", true, "00:00:59"},
        {"a hundred hours", 360'000'000, ":", true, "100:00:00"},
        {"hours dropped, minutes stay below 60", 7'380'000, ":", false, "03:00"},
        {"zero", 0, ":", true, "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConversionUtils::msToTime(c.ms, c.separator, c.showHours), c.expected);
    }
    // The defaults are a colon and no hours.
    EXPECT_EQ(ConversionUtils::msToTime(61'000), "01:01");
}

}  // namespace
}  // namespace vortalis
