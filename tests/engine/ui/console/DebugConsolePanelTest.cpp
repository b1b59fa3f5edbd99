/*
 * Drives the debug console panel as a user would, by submitting lines, tapping and typing, and
 * reads the outcome from its rows, its log and its display objects. Lines reach the panel from the
 * shared DebugConsole and show up once the panel refreshes. The panel, the console and the text
 * input hub are process-wide, so the fixture resets them around each test. The last two tests need
 * no panel: they check the style sheet and HTML line parsers on their own.
 */
#include "engine/ui/console/DebugConsolePanel.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/console/DebugConsole.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/ui/overlay/NativeOverlay.h"

namespace {

using engine::DebugConsole;
using engine::DebugConsolePanel;
using Strings = std::vector<std::string>;

// Deliberately uneven input: nine class rules, one of them following the previous brace without a
// space, and class names with capitals.
constexpr const char* GAME_STYLE_SHEET =
    " .command {color:#0055dd;font-style:italic} .error {color:#ff0000;font-style:bold} .warning "
    "{color:#ffdd00;font-style:bold} .playerA {color:#0099ff} .playerB {color:#ccff66}.multiplayer "
    "{color:#ff8000} .RM {color:#cc66ff} .Account {color:#ff8000} .AI {color:#8000ff}";

// Holds a fresh overlay and the panel instance of the current test. The panel is not started here,
// so tests can also check what it does before start.
class DebugConsolePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come before instance() so that the panel fetched is a new one, without lines,
        // commands or focus from an earlier test.
        DebugConsole::resetInstance();
        DebugConsolePanel::resetForTests();
        engine::TextInputHub::resetInstance();
        overlay = std::make_unique<engine::NativeOverlay>(800, 600);
        panel = DebugConsolePanel::instance();
    }
    void TearDown() override {
        DebugConsolePanel::resetForTests();
        engine::TextInputHub::resetInstance();
        DebugConsole::resetInstance();
    }
    void startOpen(std::string password = "") {
        // Must come first: the panel drops size, visibility and commands that are set before
        // start.
        panel->start(overlay->nativeStage(), std::move(password));
        panel->setCommandLine(true);
        // Comes to 203 units, 180 of them for the rows. The test that counts twelve rows relies on
        // this height.
        panel->setSize(400, 12 * 15 + 4 + 15 + 4);  // room for twelve rows above the command line
        panel->setVisible(true);
    }
    Strings rows() {
        // New console lines are taken over on refresh, so reading the rows without it could miss
        // lines just added.
        panel->refresh();
        return panel->shownRows();
    }
    // The colour the panel shows a row's text in.
    std::uint32_t colorOfRow(const std::string& text) {
        // Looks only at the view's direct children and takes the first text field whose text
        // matches exactly, after tags and entities have been resolved.
        panel->refresh();
        for (const auto& child : panel->view()->children()) {
            auto* field = dynamic_cast<engine::TextField*>(child.get());
            if (field && field->text() == text) return field->format().color;
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and 0 is returned.
        ADD_FAILURE() << "no row " << text;
        return 0;
    }

    std::unique_ptr<engine::NativeOverlay> overlay;
    std::shared_ptr<DebugConsolePanel> panel;
};

TEST_F(DebugConsolePanelTest, CallsBeforeStartAreAcceptedAndDoNothing) {
    panel->setVisible(true);
    panel->setSize(10, 10);
    panel->log("early");
    bool ran = false;
    // Registered too early on purpose: the command is dropped, not queued, so it is still unknown
    // after the panel starts below.
    panel->addSlashCommand("early", [&](const std::optional<std::string>&) { ran = true; }, "");
    panel->submit("/early");
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->wholeLog(), "");
    EXPECT_FALSE(ran);
    EXPECT_EQ(panel->view(), nullptr);

    // Starting now shows that nothing from before was kept for later.
    startOpen();
    panel->submit("/early");
    EXPECT_FALSE(ran);
}

TEST_F(DebugConsolePanelTest, StartsHiddenOnceOnItsStage) {
    panel->start(overlay->nativeStage(), "");
    EXPECT_FALSE(panel->visible());
    // A second start adds no second view, so the stage still has one child.
    panel->start(overlay->nativeStage(), "");
    EXPECT_EQ(overlay->nativeStage()->numChildren(), 1);
    panel->setVisible(true);
    EXPECT_TRUE(panel->view()->visible());
}

TEST_F(DebugConsolePanelTest, PlacesAndScalesThePanel) {
    panel->start(overlay->nativeStage(), "");
    panel->setPosition(0, 0);
    panel->setScale(2, 2);
    panel->setSize(400, 90);
    // The scale applies to the set size: 400 * 2 = 800 wide and 90 * 2 = 180 high.
    EXPECT_EQ(panel->view()->getBounds(overlay->nativeStage().get()), (engine::Rectangle{0, 0, 800, 180}));
}

TEST_F(DebugConsolePanelTest, ShowsTheNewestLinesThatFitSplittingLineBreaks) {
    startOpen();
    for (int i = 1; i <= 20; ++i) DebugConsole::instance().addLine("default", "line " + std::to_string(i));
    DebugConsole::instance().addLine("default", "two\n\trows");
    const Strings shown = rows();
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown.front(), "line 11");
    EXPECT_EQ(shown[10], "two");
    EXPECT_EQ(shown.back(), "    rows");
}

TEST_F(DebugConsolePanelTest, TakesNewLinesWhenDrawnAndFiltersByChannel) {
    startOpen();
    DebugConsole::instance().addLine("default", "plain");
    DebugConsole::instance().addLine("AI", "thinking");
    EXPECT_EQ(rows(), (Strings{"plain", "thinking"}));
    // The filter also works on lines the panel has already taken over, hiding them without
    // deleting them.
    panel->setChannelFilter("AI");
    EXPECT_EQ(rows(), (Strings{"thinking"}));
    // Without an argument the command clears the filter, so the hidden first line is back at the
    // front.
    panel->submit("/channel");
    EXPECT_EQ(rows().front(), "plain");
}

TEST_F(DebugConsolePanelTest, HtmlLinesShowUnescapedInTheirClassColour) {
    startOpen();
    panel->setStyleSheet(GAME_STYLE_SHEET);
    // Covers named and numeric entities within one span; the row must show the decoded characters,
    // not the escapes.
    DebugConsole::instance().addHtmlLine("warnings", "<span class='warning'>3.1 a &lt;b&gt; &amp; &#39;c&#39;</span>", 0);
    DebugConsole::instance().addHtmlLine("default", "<span class='unknown'>odd</span>", 0);
    EXPECT_EQ(colorOfRow("3.1 a <b> & 'c'"), 0xFFDD00u);
    // A class without a rule in the sheet falls back to white.
    EXPECT_EQ(colorOfRow("odd"), 0xFFFFFFu);
}

TEST_F(DebugConsolePanelTest, CommandsGetTheTextAfterTheirName) {
    startOpen();
    // Collects optionals to tell a missing argument from a given one: a command called with no
    // text gets nullopt, not an empty string.
    std::vector<std::optional<std::string>> received;
    panel->addSlashCommand("setRes", [&](const std::optional<std::string>& a) { received.push_back(a); },
                           "Sets a resource.\nusage: setRes typeId value");
    panel->submit("/setRes shards 500");
    // Outer spaces are trimmed and inner ones kept, giving "100 99". If only spaces follow the
    // name, as in the last call, that counts as no argument.
    panel->submit("/setRes  100 99  ");
    panel->submit("/setRes");
    panel->submit("/setRes   ");
    EXPECT_EQ(received, (std::vector<std::optional<std::string>>{"shards 500", "100 99", std::nullopt, std::nullopt}));
    // The log is kept as HTML, so the prompt's greater-than sign has to be searched for in its
    // escaped form.
    EXPECT_NE(panel->wholeLog().find("&gt; /setRes shards 500</span>\n"), std::string::npos);
}

TEST_F(DebugConsolePanelTest, ReRegisteringACommandReplacesIt) {
    startOpen();
    int first = 0, second = 0;
    panel->addSlashCommand("hide", [&](const std::optional<std::string>&) { ++first; }, "Hide console.");
    // Same name, new handler: the later one takes over and the earlier one is no longer called.
    panel->addSlashCommand("hide", [&](const std::optional<std::string>&) { ++second; }, "Hide console.");
    panel->submit("/hide");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(DebugConsolePanelTest, WrongInputAndFailingCommandsBecomeErrorLines) {
    startOpen();
    // The exception must not leave submit(); its message ends up in the log after the command's
    // name.
    panel->addSlashCommand("boom", [](const std::optional<std::string>&) { throw std::runtime_error("bad value"); }, "");
    panel->submit("/nothing");
    panel->submit("/boom");
    const std::string log = panel->wholeLog();
    // Quotes are escaped in the log as well, hence the numeric entities in the expected text.
    EXPECT_NE(log.find("Unknown command &#39;/nothing&#39;"), std::string::npos);
    EXPECT_NE(log.find("Command &#39;/boom&#39; failed: bad value"), std::string::npos);
}

TEST_F(DebugConsolePanelTest, HelpListsEveryCommandWithItsUsage) {
    startOpen();
    panel->addSlashCommand("resize", [](const std::optional<std::string>&) {}, "resize and replace console.");
    // The line break in the description gives the usage a row of its own, without the command name
    // in front.
    panel->addSlashCommand("getRes", [](const std::optional<std::string>&) {}, "Returns information.\nusage: getRes typeId or uid");
    panel->submit("/help");
    const Strings shown = rows();
    // Counted from the end, so rows that come before these two commands do not matter. The
    // commands appear in the order they were registered.
    EXPECT_EQ(shown[shown.size() - 3], "/resize: resize and replace console.");
    EXPECT_EQ(shown[shown.size() - 2], "/getRes: Returns information.");
    EXPECT_EQ(shown.back(), "usage: getRes typeId or uid");
}

TEST_F(DebugConsolePanelTest, APasswordLocksTheCommandsAndIsNeverLogged) {
    startOpen("vexor");
    int runs = 0;
    panel->addSlashCommand("mute", [&](const std::optional<std::string>&) { ++runs; }, "");
    // While the panel is locked, a submitted line is taken as a password attempt: this one neither
    // runs nor unlocks, and the near miss after it fails too.
    panel->submit("/mute");
    panel->submit("vexxor");
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(panel->isUnlocked());
    panel->submit("vexor");
    EXPECT_TRUE(panel->isUnlocked());
    panel->submit("/mute");
    EXPECT_EQ(runs, 1);
    const std::string log = panel->wholeLog();
    // The searched text starts both the right and the wrong password, so one search covers both.
    EXPECT_EQ(log.find("vex"), std::string::npos);
    // The first and last match coincide, so the echo does not occur twice although the command was
    // submitted twice.
    EXPECT_EQ(log.find("&gt; /mute<"), log.rfind("&gt; /mute<"));  // the locked attempt was not echoed
}

// The log goes to the server with bug reports: a secret typed into the console never reaches it.
TEST_F(DebugConsolePanelTest, SecretArgumentsAreEchoedRedacted) {
    startOpen();
    std::optional<std::string> received;
    // The echo mode affects only what is logged; the handler still receives the full argument.
    panel->addSlashCommand("loginEmail", [&](const std::optional<std::string>& a) { received = a; },
                           "sets email and password", DebugConsolePanel::ArgumentEcho::Redacted);
    // Registered with the default echo mode, to show that ordinary commands keep their arguments
    // in the log.
    panel->addSlashCommand("setRes", [](const std::optional<std::string>&) {}, "Sets a resource.");
    // The echoed text ends with the less-than sign of the closing tag, which proves that nothing
    // follows the mask.
    struct Case { const char* name; const char* typed; const char* echoed; };
    const Case cases[] = {
        {"a secret command's argument", "/loginEmail dev@example.org tanGlide", "&gt; /loginEmail ***<"},
        {"a mistyped command name", "/loginemail dev@example.org tanGlide", "&gt; /loginemail ***<"},
        {"text that is no command", "tanGlide", "&gt; ***<"},
        {"an ordinary command", "/setRes shards 500", "&gt; /setRes shards 500<"},
    };
    // The log grows with each case, but the expected echoes all differ, so a match cannot come
    // from an earlier case. An unknown command has its argument masked too, since it may be a
    // misspelt secret one; text without a slash is masked whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->submit(c.typed);
        EXPECT_NE(panel->wholeLog().find(c.echoed), std::string::npos) << panel->wholeLog();
    }
    EXPECT_EQ(received, std::optional<std::string>("dev@example.org tanGlide"));  // the command still gets it
    const std::string log = panel->wholeLog();
    EXPECT_EQ(log.find("tanGlide"), std::string::npos) << log;
    EXPECT_EQ(log.find("dev@example.org"), std::string::npos) << log;
}

TEST_F(DebugConsolePanelTest, TypingIntoTheFocusedCommandLineAndEnter) {
    startOpen();
    std::optional<std::string> received;
    panel->addSlashCommand("say", [&](const std::optional<std::string>& a) { received = a; }, "");
    // Both touch phases are only queued here; advanceTime() below delivers them, and the finished
    // tap gives the command line the focus.
    overlay->touchProcessor().enqueue(1, engine::TouchPhase::Began, 10, 10);
    overlay->touchProcessor().enqueue(1, engine::TouchPhase::Ended, 10, 10);
    overlay->touchProcessor().advanceTime(0.016);
    // Fatal, because without focus the typed text below would go nowhere.
    ASSERT_TRUE(engine::TextInputHub::instance().hasFocus(panel.get()));

    auto& hub = engine::TextInputHub::instance();
    hub.textInput("/say hellp");
    // Removes the wrong last letter, so the "o" that follows completes "/say hello".
    hub.keyDown(engine::KeyboardEvent(engine::KeyboardEvent::KEY_DOWN, engine::KeyCode::BACKSPACE));
    hub.textInput("o");
    EXPECT_EQ(panel->commandText(), "/say hello");
    // A letter's key event is reported as handled but types nothing, since characters arrive
    // through textInput(). The command received below is still "hello".
    EXPECT_TRUE(hub.keyDown(engine::KeyboardEvent(engine::KeyboardEvent::KEY_DOWN, engine::KeyCode::A)));
    // The backquote key is left unhandled even while the command line has the focus, so it stays
    // available to others.
    EXPECT_FALSE(hub.keyDown(engine::KeyboardEvent(engine::KeyboardEvent::KEY_DOWN, engine::KeyCode::BACKQUOTE)));
    hub.keyDown(engine::KeyboardEvent(engine::KeyboardEvent::KEY_DOWN, engine::KeyCode::ENTER));
    EXPECT_EQ(received, "hello");
    EXPECT_EQ(panel->commandText(), "");
    // Enter has emptied the line; the up key brings back the last submitted command, slash
    // included.
    hub.keyDown(engine::KeyboardEvent(engine::KeyboardEvent::KEY_DOWN, engine::KeyCode::UP));
    EXPECT_EQ(panel->commandText(), "/say hello");

    // Hiding must give up the focus, or the hidden panel would go on taking keys.
    panel->setVisible(false);
    EXPECT_FALSE(hub.hasFocus(panel.get()));
}

TEST_F(DebugConsolePanelTest, AlwaysOnTopStaysAboveLaterNativeContent) {
    startOpen();
    panel->setAlwaysOnTop(true);
    // Without the setting the new quad would lie above the panel. Here the panel moves from index
    // 0 to 1, back on top of the two children.
    overlay->nativeStage()->addChild(engine::Quad::create(10, 10));
    EXPECT_EQ(overlay->nativeStage()->getChildIndex(panel->view().get()), 1);
    panel->setAlwaysOnTop(false);
    // With the setting off, the second quad goes to index 2 and the panel stays at 1, now covered.
    overlay->nativeStage()->addChild(engine::Quad::create(10, 10));
    EXPECT_EQ(overlay->nativeStage()->getChildIndex(panel->view().get()), 1);
}

TEST(ConsoleStyleSheet, ReadsTheClassRules) {
    const auto sheet = engine::ConsoleStyleSheet::parse(GAME_STYLE_SHEET);
    EXPECT_EQ(sheet.size(), 9u);
    using Style = engine::ConsoleStyleSheet::Style;
    // The two flags are bold and italic, in that order: this rule is italic only, the next one
    // bold only.
    EXPECT_EQ(*sheet.find("command"), (Style{0x0055DD, false, true}));
    EXPECT_EQ(*sheet.find("error"), (Style{0xFF0000, true, false}));
    EXPECT_EQ(*sheet.find("multiplayer"), (Style{0xFF8000, false, false}));
    EXPECT_EQ(sheet.find("missing"), nullptr);

    // An element selector is skipped, a class with an unreadable colour still exists but in white,
    // and a three-digit colour has each digit doubled, so 0f0 reads as 00FF00.
    const auto broken = engine::ConsoleStyleSheet::parse("div {color:#fff} .a {color:nonsense} .b {color:#0f0}");
    EXPECT_EQ(broken.find("div"), nullptr);
    EXPECT_EQ(broken.find("a")->color, 0xFFFFFFu);
    EXPECT_EQ(broken.find("b")->color, 0x00FF00u);
}

TEST(ConsoleHtmlLine, StripsTagsAndDecodesEntities) {
    // Mixes a double-quoted class, named and hexadecimal entities, an unknown entity that stays as
    // typed, and a final less-than sign that opens no tag and so counts as text.
    const auto line = engine::ConsoleHtmlLine::parse("<span class=\"AI\">move&nbsp;3 &lt; 4 &#x263A; &bogus;</span> x <");
    EXPECT_EQ(line.className, "AI");
    EXPECT_EQ(line.text, "move 3 < 4 \u263A &bogus; x <");
}

}  // namespace
