/*
 * Runs a table of battle records through TurnMoment::read and checks the three answers that each
 * yields: the reading, the seconds and the refusal. The record builder tickAt puts one value under
 * timeIntoTurn, so a row differs from its neighbours only in that value and in whether the turn's
 * length is known. The refusal has no column of its own, because it follows from the expected
 * reading. A last check fixes the latest moment that a 30 s turn with its grace allows.
 */
#include "minigames/players/TurnMoment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace vortalis {
namespace {

engine::Value tickAt(engine::Value moment) {
    return engine::Value::object({{"dataType", "damageOverTime"}, {"timeIntoTurn", std::move(moment)}});
}

// One reading for the peer's device and the server's replay: what each accepts, what each
// refuses and why, in a 30 s turn with a 5 s grace (and where the reader knows no length).
TEST(TurnMoment, AMomentIsATimeWithinTheTurnAndItsGrace) {
    using Reading = TurnMoment::Reading;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        engine::Value record;
        // Without a length there is no upper bound: 86400 reads as InTurn. The lower bound stays,
        // and -0.5 is still NoTime.
        bool lengthKnown;
        Reading reading;
        // Set for BeyondTheTurn as well as InTurn: a number past the limit is refused, yet still
        // reported, as 35.001 shows.
        std::optional<double> seconds;
    };
    // The limit is inclusive: 30 + 5 = 35.0 is in the turn and 35.001 is not. A missing field is
    // Absent and raises no refusal, while a field holding null or text is NoTime and does.
    const Case cases[] = {
        {"an older device's record gives none", engine::Value::object({{"dataType", "damageOverTime"}}), true,
         Reading::Absent, std::nullopt},
        {"what is not a record gives none", engine::Value::array({engine::Value(3.0)}), true, Reading::Absent, std::nullopt},
        {"the turn's start", tickAt(engine::Value(0.0)), true, Reading::InTurn, 0.0},
        {"inside the turn", tickAt(engine::Value(12.25)), true, Reading::InTurn, 12.25},
        {"the last moment of the grace", tickAt(engine::Value(35.0)), true, Reading::InTurn, 35.0},
        {"past the grace", tickAt(engine::Value(35.001)), true, Reading::BeyondTheTurn, 35.001},
        {"a day into the turn", tickAt(engine::Value(86400.0)), true, Reading::BeyondTheTurn, 86400.0},
        {"a day, where no length is known", tickAt(engine::Value(86400.0)), false, Reading::InTurn, 86400.0},
        {"before the turn", tickAt(engine::Value(-0.5)), true, Reading::NoTime, std::nullopt},
        {"before the turn, where no length is known", tickAt(engine::Value(-0.5)), false, Reading::NoTime, std::nullopt},
        {"no number", tickAt(engine::Value(std::nan(""))), true, Reading::NoTime, std::nullopt},
        {"endless", tickAt(engine::Value(inf)), false, Reading::NoTime, std::nullopt},
        {"a text", tickAt(engine::Value("soon")), true, Reading::NoTime, std::nullopt},
        {"a numeral in a text", tickAt(engine::Value("3")), true, Reading::NoTime, std::nullopt},
        {"null", tickAt(engine::Value(nullptr)), true, Reading::NoTime, std::nullopt},
        {"a flag", tickAt(engine::Value(true)), true, Reading::NoTime, std::nullopt},
        {"an object", tickAt(engine::Value::object({{"seconds", 3.0}})), true, Reading::NoTime, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TurnMoment moment = c.lengthKnown ? TurnMoment::read(c.record, 30, 5) : TurnMoment::read(c.record);
        EXPECT_EQ(moment.reading(), c.reading);
        EXPECT_EQ(moment.seconds(), c.seconds);
        // Empty for the two accepted readings, so an older record without the field passes like a
        // timely one.
        const std::optional<std::string> refusal = moment.refusal();
        switch (c.reading) {
            case Reading::Absent:
            case Reading::InTurn:
                EXPECT_FALSE(refusal);
                break;
            case Reading::NoTime:
                EXPECT_EQ(refusal, std::string(TurnMoment::NO_TIME));
                break;
            case Reading::BeyondTheTurn:
                EXPECT_EQ(refusal, std::string(TurnMoment::BEYOND_THE_TURN));
                break;
        }
    }
    EXPECT_EQ(TurnMoment::read(tickAt(engine::Value(1.0)), 30, 5).latest(), 35);
}

}  // namespace
}  // namespace vortalis
