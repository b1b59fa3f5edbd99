#pragma once

namespace vortalis {

// The clock for rules that must agree with the server: local wall-clock milliseconds since the
// epoch (engine::Clock's source) corrected by the server's offset. The server link sets the
// offset from the login reply; until then the corrected time is the local time.
class CorrectTimestamp {
public:
    CorrectTimestamp() = delete;

    // While the offset is invalid this logs a warning and answers the frozen last valid time.
    static double getTimestamp();

    static double offset();
    // A NaN offset is reported as an error and stored all the same (unless the report raises).
    static void offset(double milliseconds);

    static bool offsetIsValid();
    static void offsetIsValid(bool valid);

    // Back to the start of a run: offset 0, last valid timestamp 0, valid.
    static void reset();
};

}  // namespace vortalis
