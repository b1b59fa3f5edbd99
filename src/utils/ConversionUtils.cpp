#include "utils/ConversionUtils.h"

#include <chrono>
#include <cmath>
#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/NumberText.h"

namespace vortalis {

namespace {

constexpr double MS_PER_MINUTE = 60'000;
constexpr double MS_PER_HOUR = 3'600'000;
constexpr double MS_PER_DAY = 86'400'000;

int hourOfDay(double epochMs) {
    const double intoDay = epochMs - std::floor(epochMs / MS_PER_DAY) * MS_PER_DAY;
    return static_cast<int>(std::floor(intoDay / MS_PER_HOUR));
}

// The zone's offset at local midnight of a date. The offset of that moment depends on the
// moment itself, so it is read at UTC midnight first and once more at the local midnight it
// gives; summer-time changes never fall close to the dates asked for.
int offsetAtLocalMidnight(std::chrono::year_month_day date) {
    const double utcMidnight =
        static_cast<double>(std::chrono::sys_days{date}.time_since_epoch().count()) * MS_PER_DAY;
    const auto& clock = engine::Clock::source();
    const int guess = clock.timezoneOffsetMinutes(utcMidnight);
    return clock.timezoneOffsetMinutes(utcMidnight - guess * MS_PER_MINUTE);
}

// Floor division, so that negative durations split the way the hours part is defined.
std::int32_t floorDiv(std::int32_t value, std::int32_t divisor) {
    std::int32_t quotient = value / divisor;
    if (value % divisor != 0 && (value < 0) != (divisor < 0)) --quotient;
    return quotient;
}

std::string twoDigits(std::int32_t part) { return (part < 10 ? "0" : "") + std::to_string(part); }

}  // namespace

double ConversionUtils::dateToTimeZone(double epochMs) {
    const int offsetMinutes = engine::Clock::source().timezoneOffsetMinutes(epochMs);
    const int localHour = hourOfDay(epochMs + offsetMinutes * MS_PER_MINUTE);
    const int utcHour = hourOfDay(epochMs);
    return localHour - utcHour + (isObservingDTS() ? 1 : 0);
}

bool ConversionUtils::isObservingDTS() {
    using namespace std::chrono;
    const int winter = offsetAtLocalMidnight(year{2011} / February / 1);
    const int summer = offsetAtLocalMidnight(year{2011} / August / 1);
    const auto& clock = engine::Clock::source();
    const int now = clock.timezoneOffsetMinutes(clock.epochMs());
    return now == summer && now != winter;
}

std::string ConversionUtils::msToTime(double value, std::string_view separator, bool showHours) {
    const std::int32_t total = engine::NumberText::toInt32(value / 1000);
    const std::int32_t hours = floorDiv(total, 3600);
    const std::int32_t minutes = floorDiv(total % 3600, 60);
    const std::int32_t seconds = (total % 3600) % 60;
    const bool symbols = separator == "symbols";
    std::string text;
    if (showHours) text += twoDigits(hours) + (symbols ? "h " : std::string(separator));
    text += twoDigits(minutes) + (symbols ? "m " : std::string(separator));
    text += twoDigits(seconds);
    if (symbols) text += "s ";
    return text;
}

}  // namespace vortalis
