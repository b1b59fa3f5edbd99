#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/ui/console/ConsoleStyleSheet.h"
#include "engine/ui/input/TextEditBuffer.h"
#include "engine/ui/input/TextInputHub.h"

namespace engine {

class Quad;
class Sprite;
class TextField;
class TouchEvent;

// The in-app developers' console: a text panel on the native layer that shows the log kept by
// DebugConsole (engine/console) and takes typed commands.
//
// Before `start` every call is accepted and does nothing (the log itself still collects lines
// in DebugConsole). `start` puts the panel on a native stage, hidden; a second start on the same
// stage keeps the one panel.
//
// Showing: the newest lines that fit, oldest at the top, optionally of one channel only. Plain
// lines show in white, HTML lines without their tags, in the colour the style sheet gives the
// class of their first span. Lines are taken from the log whenever the panel is drawn, so
// lines logged between frames cost nothing until shown.
//
// Command line: touching the panel gives it the keyboard focus (TextInputHub). Enter submits:
// "/name rest" runs the command `name` with the text after the first blank (leading and
// trailing blanks removed; no argument when nothing is left). Built in are "help" (every
// command's help text, or one command's), "clear", "channel" (show only the named channel, or
// all without a name) and "channels"; a registered command of the same name replaces them.
// Up and Down recall earlier submissions. Each submission is echoed into the log; the argument
// of a command registered with ArgumentEcho::Redacted, and of a name that is no command (it may
// be a mistyped one), shows as "***".
//
// Password: with a password handed over at start, commands run only after the password has
// been submitted once; until then submissions are not echoed (a mistyped password never
// reaches the log) and the panel answers with a hint. The password itself is never logged.
class DebugConsolePanel : public ITextInputReceiver, public std::enable_shared_from_this<DebugConsolePanel> {
    struct Token {};

public:
    using CommandHandler = std::function<void(const std::optional<std::string>& argument)>;

    static constexpr std::string_view DEFAULT_CHANNEL = "default";
    static constexpr std::string_view ERROR_CLASS = "error";
    static constexpr std::string_view COMMAND_CLASS = "command";
    static constexpr double NORMAL_FONT_SIZE = 12;
    static constexpr double LARGE_FONT_SIZE = 18;
    // The built-in ConsoleFont, registered at start when no font of that name exists.
    static constexpr std::string_view DEFAULT_FONT_NAME = "console";

    explicit DebugConsolePanel(Token) {}
    ~DebugConsolePanel() override;

    static const std::shared_ptr<DebugConsolePanel>& instance();
    static void resetForTests();

    void start(const std::shared_ptr<DisplayObjectContainer>& nativeStage, std::string password);
    bool isStarted() const { return _view != nullptr; }

    bool visible() const;
    void setVisible(bool visible);
    void setPosition(double x, double y);
    // The panel's size in its own units, before the display scale.
    void setSize(double width, double height);
    void setScale(double scaleX, double scaleY);
    // The height, in the panel's own units, that shows this many log rows above the command
    // line in the current style.
    double heightForRows(std::size_t rows) const;
    double x() const { return _x; }
    double y() const { return _y; }
    double width() const { return _width; }
    double height() const { return _height; }
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }

    void setCommandLine(bool shown);
    bool commandLine() const { return _commandLine; }
    // Keeps the panel above everything else added to its native stage.
    void setAlwaysOnTop(bool onTop);
    bool alwaysOnTop() const { return _alwaysOnTop; }
    void setMaxLines(std::size_t maxLines);
    void setStyleSheet(std::string_view css);
    void setLargeStyle(bool large);
    void setFontName(std::string fontName);
    // Keys that reach the game's key listeners even while the command line has the keyboard
    // (the key that closes the console); every other key that types is held back then.
    void setPassThroughKeys(std::vector<std::uint32_t> keyCodes);
    // Show one channel only; none shows every channel.
    void setChannelFilter(std::optional<std::string> channel);

    // How a submitted command line shows in the log, which is later sent to the server: a
    // command that takes a password or other secret shows its name and "***" in place of its
    // argument, as the logger shows the value of a secret key.
    enum class ArgumentEcho { Shown, Redacted };
    static constexpr std::string_view REDACTED = "***";

    // Replaces a command of the same name. The help text may span lines.
    void addSlashCommand(std::string name, CommandHandler handler, std::string help,
                         ArgumentEcho echo = ArgumentEcho::Shown);
    bool hasSlashCommand(std::string_view name) const;

    // Receives the bare text of every line the panel writes itself (its answers, errors and the
    // echo of submitted commands, redacted as the log shows them), so that a program can copy
    // them to its own log; lines others add to DebugConsole do not pass through it.
    using LineSink = std::function<void(std::string_view text)>;
    void setLineSink(LineSink sink) { _lineSink = std::move(sink); }

    // A line, or an error line (in the "error" class), on the default channel.
    void log(std::string_view text);
    void error(std::string_view text);
    // The whole kept log, whether or not the panel has started.
    std::string wholeLog() const;

    // Runs a submitted command-line text as Enter does.
    void submit(std::string_view line);
    std::string commandText() const { return _input.text(); }
    bool isUnlocked() const { return _unlocked; }

    // Takes the log's newest lines into the panel now (drawing does it on its own).
    void refresh();
    // The rows the panel shows, top first, and the panel's display object (null before start).
    std::vector<std::string> shownRows() const;
    const std::shared_ptr<Sprite>& view() const { return _view; }

    void receiveText(std::string_view utf8) override;
    bool receiveKey(const KeyboardEvent& key) override;
    void focusTaken() override;

private:
    struct Command {
        std::string name;
        CommandHandler handler;
        std::string help;
        ArgumentEcho echo = ArgumentEcho::Shown;
    };
    struct Row {
        std::string text;
        std::uint32_t color;
    };
    class View;

    void buildView();
    void layoutView();
    void refreshIfLogChanged();
    void collectRows(std::vector<Row>& rows, std::size_t maxRows) const;
    void updateCommandLine();
    std::size_t visibleRowCount() const;
    double rowHeight() const;
    void onTouchHandler(TouchEvent& event);
    void keepOnTop();
    void runCommand(std::string_view name, const std::optional<std::string>& argument);
    void addBuiltInCommands();
    void writeHtml(std::string_view className, std::string_view text);
    const Command* findCommand(std::string_view name) const;

    std::weak_ptr<DisplayObjectContainer> _stage;
    std::shared_ptr<Sprite> _view;
    std::shared_ptr<Quad> _background;
    std::shared_ptr<Quad> _commandBackground;
    std::shared_ptr<TextField> _commandField;
    std::vector<std::shared_ptr<TextField>> _rowFields;
    std::vector<Row> _rows;

    std::string _password;
    bool _unlocked = false;
    double _x = 0, _y = 0, _width = 400, _height = 200, _scaleX = 1, _scaleY = 1;
    bool _commandLine = false;
    bool _alwaysOnTop = false;
    bool _large = false;
    std::vector<std::uint32_t> _passThroughKeys;
    std::string _fontName{DEFAULT_FONT_NAME};
    std::optional<std::string> _channelFilter;
    ConsoleStyleSheet _styleSheet;
    std::vector<Command> _commands;
    LineSink _lineSink;
    TextEditBuffer _input;
    std::vector<std::string> _history;
    std::size_t _historyIndex = 0;

    // What the rows were taken from: the log's length and newest line.
    std::size_t _seenCount = static_cast<std::size_t>(-1);
    const void* _seenBack = nullptr;
    std::string _seenBackText;
    bool _rowsStale = true;
};

}  // namespace engine
