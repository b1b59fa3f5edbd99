#pragma once

#include <memory>

namespace engine {

// Where the program reads time from. Game logic never reads the wall clock directly: it asks
// the source, which tests replace by a ManualClockSource they step by hand.
class IClockSource {
public:
    virtual ~IClockSource() = default;
    virtual double msSinceStart() const = 0;  // monotonic, from program start
    virtual double epochMs() const = 0;       // wall clock, ms since 1970-01-01 UTC
    // Local time-zone offset at that moment, in minutes east of UTC (Berlin in summer: +120).
    virtual int timezoneOffsetMinutes(double epochMs) const = 0;
};

// The operating system's clocks.
class SystemClockSource final : public IClockSource {
public:
    SystemClockSource();
    double msSinceStart() const override;
    double epochMs() const override;
    int timezoneOffsetMinutes(double epochMs) const override;

private:
    double _startSteadyMs;
};

// A clock that moves only when told to.
class ManualClockSource final : public IClockSource {
public:
    explicit ManualClockSource(double epochMs = 1'700'000'000'000.0, int timezoneOffsetMinutes = 0)
        : _epochAtStart(epochMs), _offset(timezoneOffsetMinutes) {}
    void advance(double ms) { _sinceStart += ms; }
    void setMsSinceStart(double ms) { _sinceStart = ms; }
    void setTimezoneOffsetMinutes(int minutes) { _offset = minutes; }
    double msSinceStart() const override { return _sinceStart; }
    double epochMs() const override { return _epochAtStart + _sinceStart; }
    int timezoneOffsetMinutes(double) const override { return _offset; }

private:
    double _epochAtStart;
    double _sinceStart = 0;
    int _offset;
};

namespace Clock {
IClockSource& source();
// Replaces the process-wide source; nullptr restores the system clocks.
void setSource(std::shared_ptr<IClockSource> source);
// Puts `other` in the source's place and hands back the one that was there; an empty `other`
// puts the system clocks in place.
void exchangeSource(std::shared_ptr<IClockSource>& other);
}  // namespace Clock

}  // namespace engine
