#pragma once

#include <string>
#include <string_view>

namespace vortalis {

// Time texts and the device's time-zone value. Every moment is read from engine::Clock's
// source, so tests can set the time and the zone.
class ConversionUtils {
public:
    ConversionUtils() = delete;

    // The local hour of day of the moment minus its UTC hour of day (minutes ignored), plus 1
    // while the device observes summer time: the "timezone" value the server expects at login.
    static double dateToTimeZone(double epochMs);
    // Whether the zone is in its summer-time period now: the offset now equals that of
    // 1 August 2011 and differs from that of 1 February 2011 (local midnights). Southern zones
    // therefore count as observing it during their winter.
    static bool isObservingDTS();
    // A duration in whole seconds as two-digit parts: "01:02:03" (showHours), "02:03" (not),
    // or with the separator "symbols" "01h 02m 03s ".
    static std::string msToTime(double value, std::string_view separator = ":", bool showHours = false);
};

}  // namespace vortalis
