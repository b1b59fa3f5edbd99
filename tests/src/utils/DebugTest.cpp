/*
 * Checks the Debug logger: level mask, line formats, output switches, the stack of context info,
 * raising on error, escaping and masking. Each call can write to two places, a text output and an
 * in-app console, and LogCapture lets the tests read both. Debug's settings are global, so tests
 * set the ones they depend on, and loops set or clean them again in each round. A manual clock
 * keeps the time stamp in console lines constant.
 */
#include "utils/Debug.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "support/LogCapture.h"

namespace vortalis {
namespace {

using engine::DebugConsole;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Line = DebugConsole::Line;

// Expected console line without markup, which carries priority 0.
Line plain(std::string channel, std::string text) { return Line{std::move(channel), std::move(text), false, 0}; }
Line html(std::string channel, std::string text, int priority) {
    return Line{std::move(channel), std::move(text), true, priority};
}

class DebugTest : public ::testing::Test {
protected:
    DebugTest() : _clock(std::make_shared<engine::ManualClockSource>()) {
        engine::Clock::setSource(_clock);
        // 7049 ms is 70 whole tenths of a second, 7.0, printed without the fraction.
        _clock->setMsSinceStart(7049);  // stamp "7"
    }
    ~DebugTest() override { engine::Clock::setSource(nullptr); }

    const std::deque<Line>& consoleLines() const { return test::LogCapture::console().lines(); }

    std::shared_ptr<engine::ManualClockSource> _clock;
    test::LogCapture _capture;
};

// The time is cut to whole tenths: 65432 ms gives 654 tenths, "65.4". The 99 ms row is the one
// that tells cutting from rounding, as rounding would print 0.1.
TEST_F(DebugTest, RunTimeStampIsTruncatedTenthsOfASecond) {
    struct StampCase { const char* name; double ms; const char* line; };
    const StampCase cases[] = {
        {"whole seconds drop the fraction", 7049, "7 hi"},
        {"tenths are cut, not rounded", 65432, "65.4 hi"},
        {"below a tenth is zero", 99, "0 hi"},
        {"exactly one tenth", 100, "0.1 hi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _capture.clear();
        _clock->setMsSinceStart(c.ms);
        Debug::log("hi");
        EXPECT_THAT(consoleLines(), ElementsAre(plain("default", c.line)));
    }
}

// A line is written when its level shares at least one bit with the mask. Level 6 is 2 + 4, and
// the initial mask holds 4 but not 2, so it passes. The mask applies to both places alike.
TEST_F(DebugTest, LevelMaskDecidesWhatIsWritten) {
    enum class Call { Log, LogHtml, Warning, Error };
    struct MaskCase { const char* name; int mask; Call call; int level; bool written; };
    const MaskCase cases[] = {
        {"normal passes the initial mask", Debug::INITIAL_LOG_LEVEL, Call::Log, 4, true},
        {"verbose is dropped by the initial mask", Debug::INITIAL_LOG_LEVEL, Call::Log, 1, false},
        {"info is dropped by the initial mask", Debug::INITIAL_LOG_LEVEL, Call::Log, 2, false},
        {"one matching bit of two is enough", Debug::INITIAL_LOG_LEVEL, Call::Log, 6, true},
        {"html lines obey the mask", Debug::INITIAL_LOG_LEVEL, Call::LogHtml, 1, false},
        {"important warning passes", Debug::INITIAL_LOG_LEVEL, Call::Warning, 8, true},
        {"critical error passes", Debug::INITIAL_LOG_LEVEL, Call::Error, 16, true},
        {"disable all drops an error", Debug::LOG_DISABLE_ALL, Call::Error, 16, false},
        {"disable all drops a warning", Debug::LOG_DISABLE_ALL, Call::Warning, 8, false},
        {"enable all lets verbose through", Debug::LOG_ENABLE_ALL, Call::Log, 1, true},
        {"global mask has no bit 32", Debug::LOG_ENABLE_GLOBAL, Call::Log, 32, false},
        {"enable all takes bit 32", Debug::LOG_ENABLE_ALL, Call::Log, 32, true},
    };
    Debug::throwExceptionOnError(true);  // a masked-out error must not raise either
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _capture.clear();
        Debug::logLevel(c.mask);
        // Wrapped in a lambda so that shows() can be asked before the line is written.
        auto run = [&] {
            switch (c.call) {
                case Call::Log: Debug::log("x", "default", c.level); break;
                case Call::LogHtml: Debug::logHtml("x", "AI", "AI", c.level); break;
                case Call::Warning: Debug::warning("x", c.level); break;
                // Raising is switched on for the whole loop; this flag keeps the error that passes
                // the mask from ending the test with an exception.
                case Call::Error: Debug::error("x", c.level, Debug::LOG_DONT_THROW_ERROR); break;
            }
        };
        // Whoever builds a costly line only when it shows must be told what the line's call does.
        if (c.call == Call::Log || c.call == Call::LogHtml) { EXPECT_EQ(Debug::shows(c.level), c.written); }
        run();
        EXPECT_EQ(!_capture.output().empty(), c.written);
        EXPECT_EQ(!consoleLines().empty(), c.written);
    }
}

// With just the normal bit set, the default level of error() doesn't match, and the mask is
// decisive for raising as well as for writing.
TEST_F(DebugTest, MaskedOutErrorNeitherWritesNorRaises) {
    Debug::throwExceptionOnError(true);
    Debug::logLevel(Debug::LOG_LEVEL_NORMAL);
    EXPECT_NO_THROW(Debug::error("quiet"));
    EXPECT_THAT(_capture.output(), IsEmpty());
    EXPECT_THAT(consoleLines(), IsEmpty());
}

// Nine calls give eight lines, since an assertion that holds writes nothing. The text output has
// no time stamp, the console has one except for assertions. Tags are upper-cased in brackets, and
// tagedWarning keeps the warning format. The parentheses in (Debug::assert) stop the standard
// assert macro from expanding there.
TEST_F(DebugTest, LineFormatsOfEachCall) {
    Debug::log("plain", "remote");
    Debug::logHtml("coloured", "multiplayer", "multiplayer");
    Debug::logHtml("unclassed", "", "AI");
    Debug::warning("careful");
    Debug::error("broken");
    (Debug::assert)(false, "must hold");
    (Debug::assert)(true, "never shown");
    Debug::tagedLog("net", "up");
    Debug::tagedWarning("Rm", "slow");

    EXPECT_THAT(_capture.output(),
                ElementsAre("plain", "coloured", "unclassed", "WARNING: careful", "ERROR: broken",
                            "errors Assertion fail: must hold", "[NET] up", "WARNING: [RM] slow"));
    EXPECT_THAT(consoleLines(),
                ElementsAre(plain("remote", "7 plain"),
                            html("multiplayer", "<span class='multiplayer'>7 coloured</span>", 2),
                            plain("AI", "7 unclassed"),
                            html("warnings", "<span class='warning'>7 careful</span>", 0),
                            html("errors", "<span class='error'>7 broken</span>", 0),
                            html("errors", "<span class='error'>Assertion fail: must hold</span>", 0),
                            plain("", "7 [NET] up"),
                            html("warnings", "<span class='warning'>7 [RM] slow</span>", 0)));
}

// A failed assertion bypasses the level mask, unlike error(), which the same mask would silence.
TEST_F(DebugTest, FailedAssertIsWrittenWhateverTheMask) {
    Debug::logLevel(Debug::LOG_DISABLE_ALL);
    (Debug::assert)(false, "still here");
    EXPECT_THAT(_capture.output(), ElementsAre("errors Assertion fail: still here"));
    EXPECT_EQ(consoleLines().size(), 1u);
}

TEST_F(DebugTest, OutputSwitchesSilenceTheirOwnPlaceOnly) {
    // Despite its name, this switch governs the text output; the in-app console has its own,
    // logToInAppConsole.
    Debug::logToConsole(false);
    Debug::log("in-app only");
    Debug::error("in-app error");
    EXPECT_THAT(_capture.output(), IsEmpty());
    EXPECT_EQ(consoleLines().size(), 2u);

    _capture.clear();
    // Switched on again first, as the setting would otherwise persist and silence the half that
    // checks the text output.
    Debug::logToConsole(true);
    Debug::logToInAppConsole(false);
    Debug::pushInfo("step", 3);
    Debug::warning("output only");
    // The context dump obeys the same switches as the line it follows.
    EXPECT_THAT(_capture.output(), ElementsAre("WARNING: output only", "\tAdditional debug data:", "\t\t'step': '3'"));
    EXPECT_THAT(consoleLines(), IsEmpty());
}

TEST_F(DebugTest, DebugInfoStackFollowsWarningsAndErrors) {
    // With nothing on the info stack, not even the dump's heading is written.
    Debug::warning("no context");
    EXPECT_THAT(_capture.output(), ElementsAre("WARNING: no context"));
    EXPECT_EQ(consoleLines().size(), 1u);

    Debug::pushInfo("operation", "build");
    Debug::pushInfo("resourceTypeId", "hero-ki-player");
    // Clears the captured lines only; the two pushed entries remain on Debug's stack and show up
    // below.
    _capture.clear();
    Debug::warning("odd");
    EXPECT_THAT(_capture.output(),
                ElementsAre("WARNING: odd", "\tAdditional debug data:", "\t\t'operation': 'build'",
                            "\t\t'resourceTypeId': 'hero-ki-player'"));
    // In the console each dump line is an entry of its own, in the class and channel of the
    // message it follows, without a stamp and with its quotes escaped. The text output keeps plain
    // quotes and indents the heading by one tab instead of two.
    EXPECT_THAT(consoleLines(),
                ElementsAre(html("warnings", "<span class='warning'>7 odd</span>", 0),
                            html("warnings", "<span class='warning'>\t\tAdditional debug data:</span>", 0),
                            html("warnings", "<span class='warning'>\t\t&#39;operation&#39;: &#39;build&#39;</span>", 0),
                            html("warnings",
                                 "<span class='warning'>\t\t&#39;resourceTypeId&#39;: &#39;hero-ki-player&#39;</span>", 0)));

    _capture.clear();
    (Debug::assert)(false, "bad");
    // The assertion, the heading and two entries; the size is asserted first because the next line
    // indexes the list.
    ASSERT_EQ(consoleLines().size(), 4u);
    EXPECT_EQ(consoleLines()[1], html("errors", "<span class='error'>\t\tAdditional debug data:</span>", 0));
    EXPECT_EQ(_capture.output().size(), 4u);
}

// popInfo takes entries from the newest end. A count of zero or less changes nothing, and one
// above the stack size empties it without an error, after which the dump has no heading either.
TEST_F(DebugTest, PopInfoAndDumpToString) {
    struct PopCase { const char* name; int count; const char* dump; };
    const PopCase cases[] = {
        {"one removes the newest", 1, "Additional data:\n'a': '1'"},
        {"zero removes nothing", 0, "Additional data:\n'a': '1'\n'b': 'true'"},
        {"negative removes nothing", -2, "Additional data:\n'a': '1'\n'b': 'true'"},
        {"more than the stack empties it", 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stack outlives each round, so entries left by the previous row would otherwise
        // appear in this dump.
        Debug::cleanInfo();
        Debug::pushInfo("a", 1);
        Debug::pushInfo("b", true);
        Debug::popInfo(c.count);
        EXPECT_EQ(Debug::dumpInfoToString(), c.dump);
    }
}

// An entry pushed early shows the state at the time of the dump, so later changes to a shared
// array are visible in it.
TEST_F(DebugTest, InfoValuesArePrintedAsTheyAreWhenPrinted) {
    engine::Value list = engine::Value::array({1, 2});
    Debug::pushInfo("list", list);
    list.push(3);  // stored by reference, turned into text only when printed
    EXPECT_EQ(Debug::dumpInfoToString(), "Additional data:\n'list': '1,2,3'");
}

// The exception comes last, after the message and the context have been written, so the log is
// complete even if nobody catches it. Its text is the bare message without the "ERROR: " prefix.
TEST_F(DebugTest, RaiseOnErrorThrowsAfterWritingAndDumping) {
    Debug::throwExceptionOnError(true);
    Debug::pushInfo("where", "loader");
    try {
        Debug::error("fatal");
        ADD_FAILURE() << "error() did not raise";
    } catch (const Debug::Error& e) {
        EXPECT_STREQ(e.what(), "fatal");
    }
    EXPECT_THAT(_capture.output(), ElementsAre("ERROR: fatal", "\tAdditional debug data:", "\t\t'where': 'loader'"));

    EXPECT_THROW((Debug::assert)(false, "broken rule"), Debug::Error);

    _capture.clear();
    // The flag is the third parameter of error(), so the level has to be spelled out before it.
    EXPECT_NO_THROW(Debug::error("tolerated", Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR));
    EXPECT_NO_THROW((Debug::assert)(false, "tolerated", Debug::LOG_DONT_THROW_ERROR));
    // Two calls with three lines each: message, heading and one entry. The flag suppresses only
    // the exception.
    EXPECT_EQ(_capture.output().size(), 6u);  // both written and dumped

    Debug::throwExceptionOnError(false);
    EXPECT_NO_THROW(Debug::error("off"));
}

// The exception carries the description alone; "Assertion fail: " belongs to the written line.
TEST_F(DebugTest, AssertRaisesWithItsDescription) {
    Debug::throwExceptionOnError(true);
    try {
        (Debug::assert)(false, "index in range");
        ADD_FAILURE() << "assert did not raise";
    } catch (const Debug::Error& e) {
        EXPECT_STREQ(e.what(), "index in range");
    }
}

TEST_F(DebugTest, HtmlLinesEscapeTheTextTheyEmbed) {
    const char* hostile = "<img src=x onerror='a()'> & \"q\"";
    // The ampersand of an entity must not be escaped again: "<" becomes "&lt;", not "&amp;lt;". A
    // replacement done step by step therefore has to treat "&" first.
    const char* escaped = "&lt;img src=x onerror=&#39;a()&#39;&gt; &amp; &quot;q&quot;";
    Debug::warning(hostile);
    Debug::error(hostile);
    (Debug::assert)(false, hostile);
    Debug::logHtml(hostile, "AI", "AI");
    // The class name goes into a quoted attribute, so it is escaped as well; a raw quote would end
    // the attribute early.
    Debug::logHtml("text", "x'><script>", "AI");
    Debug::log(hostile);

    const auto& lines = consoleLines();
    // Stops the test on a wrong count, before the fixed indices below could run past the end.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, std::string("<span class='warning'>7 ") + escaped + "</span>");
    EXPECT_EQ(lines[1].text, std::string("<span class='error'>7 ") + escaped + "</span>");
    EXPECT_EQ(lines[2].text, std::string("<span class='error'>Assertion fail: ") + escaped + "</span>");
    EXPECT_EQ(lines[3].text, std::string("<span class='AI'>7 ") + escaped + "</span>");
    EXPECT_EQ(lines[4].text, "<span class='x&#39;&gt;&lt;script&gt;'>7 text</span>");
    // A plain line is shown as text, never parsed, so it stays as written; so does the output.
    EXPECT_EQ(lines[5], plain("default", std::string("7 ") + hostile));
    EXPECT_EQ(_capture.output()[0], std::string("WARNING: ") + hostile);
}

// Masking goes by the entry's name: the values of password and accessToken become '***' while
// their names stay readable, and resourceTypeId is printed in full. It applies to the lines after
// warnings and errors as well as to dumpInfoToString.
TEST_F(DebugTest, SecretInfoValuesNeverReachTheLog) {
    Debug::pushInfo("password", "hunter2");
    Debug::pushInfo("accessToken", "tok-123");
    Debug::pushInfo("resourceTypeId", "shards");
    Debug::warning("login failed");
    Debug::error("login failed");
    EXPECT_FALSE(_capture.anywhereContains("hunter2"));
    EXPECT_FALSE(_capture.anywhereContains("tok-123"));
    EXPECT_TRUE(_capture.anywhereContains("\t\t'password': '***'"));
    EXPECT_EQ(Debug::dumpInfoToString(),
              "Additional data:\n'password': '***'\n'accessToken': '***'\n'resourceTypeId': 'shards'");
}

// Runs without the fixture, because its LogCapture would take the lines before they reach the
// default output.
TEST(DebugOutput, GoesToStandardErrorByDefault) {
    // Brings back the default settings whatever earlier tests in this process changed, and does so
    // before the capture starts.
    Debug::reset();
    ::testing::internal::CaptureStderr();
    Debug::warning("to stderr");
    Debug::log("second");
    // Fetching the text also ends the capture. Both calls arrive in order, one line each, without
    // a time stamp.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "WARNING: to stderr\nsecond\n");
}

}  // namespace
}  // namespace vortalis
