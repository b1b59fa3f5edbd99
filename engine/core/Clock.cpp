/*
 * Reads the system's clocks and holds the process-wide time source. The Clock functions share the
 * pointer in current(), which starts as a SystemClockSource; both setters refill it when given
 * nothing, so source() can dereference it.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
double steadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::shared_ptr<IClockSource>& current() {
    static std::shared_ptr<IClockSource> source = std::make_shared<SystemClockSource>();
    return source;
}
}  // namespace

// Time zero is this object's construction, so a newly made system source counts from 0 again.
SystemClockSource::SystemClockSource() : _startSteadyMs(steadyMs()) {}

double SystemClockSource::msSinceStart() const { return steadyMs() - _startSteadyMs; }

double SystemClockSource::epochMs() const {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

int SystemClockSource::timezoneOffsetMinutes(double epochMs) const {
    const std::time_t seconds = static_cast<std::time_t>(epochMs / 1000.0);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is in seconds east of UTC: 7200 gives 120.
    return static_cast<int>(local.tm_gmtoff / 60);
}

namespace Clock {
IClockSource& source() { return *current(); }

void exchangeSource(std::shared_ptr<IClockSource>& other) {
    // The swap comes first, so the caller gets the old source even when it passed an empty
    // pointer.
    current().swap(other);
    if (!current()) current() = std::make_shared<SystemClockSource>();
}

void setSource(std::shared_ptr<IClockSource> source) {
    current() = source ? std::move(source) : std::make_shared<SystemClockSource>();
}
}  // namespace Clock

}  // namespace engine
