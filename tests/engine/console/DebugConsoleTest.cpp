/*
 * Checks a console that keeps lines under named channels and can also give them back as one log in
 * arrival order. The tests add plain and HTML lines, then read them back by channel, as a whole
 * list or as joined text. The line limit counts lines across channels, not per channel. Most tests
 * build their own console, while one works on the process-wide instance and has to reset it. The
 * last test covers the escaping of text for HTML.
 */
#include "engine/console/DebugConsole.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/console/HtmlEscape.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Reduces the lines to their text, so that one matcher can check both content and order.
std::vector<std::string> texts(const std::vector<DebugConsole::Line>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(line.text);
    return out;
}

TEST(DebugConsole, KeepsLinesPerChannelInArrivalOrder) {
    DebugConsole console;
    console.addLine("default", "1 start");
    console.addHtmlLine("warnings", "<span class='warning'>1 odd</span>", 0);
    console.addLine("remote", "2 sent");
    console.addHtmlLine("AI", "<span class='AI'>3 think</span>", 2);
    console.addLine("default", "4 done");

    EXPECT_THAT(texts(console.linesOf("default")), ElementsAre("1 start", "4 done"));
    // Channels are listed by first use: the second "default" line adds no new entry.
    EXPECT_THAT(console.channels(), ElementsAre("default", "warnings", "remote", "AI"));
    const auto ai = console.linesOf("AI");
    ASSERT_EQ(ai.size(), 1u);
    EXPECT_TRUE(ai[0].html);
    EXPECT_EQ(ai[0].priority, 2);
    EXPECT_FALSE(console.linesOf("remote")[0].html);
    EXPECT_TRUE(console.linesOf("unknown").empty());
}

TEST(DebugConsole, WholeLogIsEveryLineOnceOldestFirst) {
    DebugConsole console;
    EXPECT_EQ(console.wholeLog(), "");
    console.addLine("a", "one");
    console.addHtmlLine("b", "<span class='error'>two</span>", 0);
    // An empty line still counts: it adds a bare newline, which is why the log ends in two.
    console.addLine("a", "");
    EXPECT_EQ(console.wholeLog(), "one\n<span class='error'>two</span>\n\n");
}

TEST(DebugConsole, LineLimitDropsTheOldestAcrossChannels) {
    DebugConsole console;
    console.setMaxLines(3);
    // The first letter picks the channel. With a limit of 3, adding b2 drops a1 and adding a3
    // drops b1.
    for (const char* text : {"a1", "b1", "a2", "b2", "a3"}) console.addLine(text[0] == 'a' ? "a" : "b", text);
    EXPECT_EQ(console.wholeLog(), "a2\nb2\na3\n");

    console.setMaxLines(1);  // lowering the limit trims at once
    EXPECT_EQ(console.wholeLog(), "a3\n");

    console.setMaxLines(0);
    console.addLine("a", "dropped");
    EXPECT_TRUE(console.lines().empty());
}

TEST(DebugConsole, ProcessWideInstanceAcceptsLinesAtAnyTimeUntilReset) {
    // The instance outlives a single test, so lines left by earlier code must go first.
    DebugConsole::resetInstance();
    DebugConsole::instance().addLine("default", "early");
    EXPECT_EQ(DebugConsole::instance().wholeLog(), "early\n");
    DebugConsole::resetInstance();
    EXPECT_EQ(DebugConsole::instance().wholeLog(), "");
    EXPECT_EQ(DebugConsole::instance().maxLines(), DebugConsole::DEFAULT_MAX_LINES);
}

TEST(HtmlEscape, EveryMarkupCharacterBecomesAnEntity) {
    struct EscapeCase { const char* name; const char* text; const char* escaped; };
    const EscapeCase cases[] = {
        {"plain text unchanged", "hello world 1.5", "hello world 1.5"},
        {"tags", "<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
        {"ampersand first, no double escape of the result", "&lt;", "&amp;lt;"},
        {"both quotes", "'\"", "&#39;&quot;"},
        {"attribute break-out", "x' onclick='y", "x&#39; onclick=&#39;y"},
        {"empty", "", ""},
    };
    // Expected text is exact, so an entity escaped twice would fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapeHtml(c.text), c.escaped);
    }
}

}  // namespace
}  // namespace engine
