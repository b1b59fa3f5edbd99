/*
 * Shows the DebugConsole log over a stage and runs slash commands typed into it. Calling start
 * comes first, since methods such as setSize, log and submit do nothing without a view. Output is
 * pulled: drawing the view compares the log with the marks of the last refresh and, on a
 * difference, collectRows refills the row fields. Input is pushed: a touch asks TextInputHub for
 * focus, receiveText and receiveKey edit _input, and Enter hands the line to submit, which checks
 * the password, echoes and calls runCommand. Geometry changes go through layoutView, which marks
 * the rows stale.
 */
#include "engine/ui/console/DebugConsolePanel.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/console/DebugConsole.h"
#include "engine/console/HtmlEscape.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "engine/text/TextField.h"
#include "engine/ui/console/ConsoleFont.h"

namespace engine {

namespace {
constexpr double TEXT_INSET = 4;
constexpr double BACKGROUND_ALPHA = 0.8;
constexpr std::uint32_t BACKGROUND_COLOR = 0x000000;
constexpr std::uint32_t COMMAND_LINE_COLOR = 0x202020;
constexpr std::uint32_t PLAIN_COLOR = 0xFFFFFF;
constexpr int HTML_PRIORITY = 0;
constexpr std::uintptr_t STAGE_ADDED = 1;

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// Text layout skips characters the font lacks, so a tab could vanish. It becomes four blanks
// wherever it stands, without aligning to columns.
std::string expandTabs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t') out += "    ";
        else out += c;
    }
    return out;
}

// Returns the slot by reference, so instance() can fill it and resetForTests() can empty it.
std::shared_ptr<DebugConsolePanel>& panelInstance() {
    static std::shared_ptr<DebugConsolePanel> panel;
    return panel;
}
}  // namespace

// The panel's display object: takes the newest log lines in just before it is drawn.
class DebugConsolePanel::View : public Sprite {
public:
    // The panel owns this view, so a shared pointer back to it would form a cycle and keep both
    // alive.
    explicit View(std::weak_ptr<DebugConsolePanel> panel) : _panel(std::move(panel)) {}
    void render(RenderTraversal& traversal, const RenderState& state) const override {
        // The refresh has to come before the children are drawn, or new log lines would show a
        // frame late.
        if (auto panel = _panel.lock()) panel->refreshIfLogChanged();
        Sprite::render(traversal, state);
    }

private:
    std::weak_ptr<DebugConsolePanel> _panel;
};

// The panel is made on the first call. It has to be held by a shared_ptr, because buildView and
// onTouchHandler ask for weak and shared pointers to it.
const std::shared_ptr<DebugConsolePanel>& DebugConsolePanel::instance() {
    auto& panel = panelInstance();
    if (!panel) panel = std::make_shared<DebugConsolePanel>(Token{});
    return panel;
}

// Focus, stage listeners and the view are detached while the panel still exists; after that the
// slot is emptied, and the next instance() call starts afresh.
void DebugConsolePanel::resetForTests() {
    auto& panel = panelInstance();
    if (panel) {
        TextInputHub::instance().releaseFocus(panel.get());
        if (auto stage = panel->_stage.lock()) stage->removeEventListenersOf(panel.get());
        if (panel->_view) panel->_view->removeFromParent(true);
    }
    panel.reset();
}

// The listener set in start() captures a raw this, so it must not outlive the panel on the stage.
DebugConsolePanel::~DebugConsolePanel() {
    if (auto stage = _stage.lock()) stage->removeEventListenersOf(this);
}

// May be called again: with the same stage it updates just the password, with another it moves the
// view there and keeps its commands, history and settings.
void DebugConsolePanel::start(const std::shared_ptr<DisplayObjectContainer>& nativeStage, std::string password) {
    if (!nativeStage) return;
    // A changed password locks the console again; repeating the same one keeps it unlocked.
    if (password != _password) _unlocked = false;
    _password = std::move(password);
    if (_view && _stage.lock() == nativeStage) return;
    if (auto previous = _stage.lock()) previous->removeEventListenersOf(this);
    _stage = nativeStage;
    // The built-in font lets the panel show text before (or without) any font asset.
    if (_fontName == ConsoleFont::NAME) ConsoleFont::registerIfMissing();
    if (!_view) {
        // The order matters: addSlashCommand ignores calls while there is no view, so the view has
        // to be built before the built-in commands are added.
        buildView();
        addBuiltInCommands();
    }
    nativeStage->addChild(_view);
    // Children added to the stage later would cover the console, so this event raises the view
    // again.
    nativeStage->addEventListener(Event::ADDED, ListenerKey(this, STAGE_ADDED), [this] { keepOnTop(); });
    layoutView();
}

// Makes the parts at a placeholder size of 1 x 1, which layoutView replaces, and leaves the view
// hidden until setVisible(true). Children are added from back to front: the backgrounds come
// first, so text is drawn over them.
void DebugConsolePanel::buildView() {
    _view = std::make_shared<View>(weak_from_this());
    _view->setName("debugConsole");
    _view->setVisible(false);
    _background = Quad::create(1, 1, BACKGROUND_COLOR);
    _background->setAlpha(BACKGROUND_ALPHA);
    _view->addChild(_background);
    _commandBackground = Quad::create(1, 1, COMMAND_LINE_COLOR);
    _view->addChild(_commandBackground);
    _commandField = TextField::create(1, 1);
    _commandField->setTouchable(false);
    _view->addChild(_commandField);
    _view->addEventListener(TouchEvent::TOUCH, this, &DebugConsolePanel::onTouchHandler);
}

// The extra quarter leaves room for the line height: the built-in font needs 9 units at size 8 and
// gets 10. Rounding up gives whole row heights, such as 12 for a size of 9.
double DebugConsolePanel::rowHeight() const { return std::ceil((_large ? LARGE_FONT_SIZE : NORMAL_FONT_SIZE) * 1.25); }

// With a row height of 10 and the command line shown, a panel 100 high has 100 - 14 - 4 = 82 left,
// which holds 8 whole rows. A panel too low for its insets has none.
std::size_t DebugConsolePanel::visibleRowCount() const {
    const double commandHeight = _commandLine ? rowHeight() + TEXT_INSET : 0;
    const double room = _height - commandHeight - TEXT_INSET;
    return room > 0 ? static_cast<std::size_t>(std::floor(room / rowHeight())) : 0;
}

// The inverse of visibleRowCount: 8 rows of height 10 with the command line need 80 + 14 + 4 = 98,
// and a height of 98 gives 8 rows again.
double DebugConsolePanel::heightForRows(std::size_t rows) const {
    const double commandHeight = _commandLine ? rowHeight() + TEXT_INSET : 0;
    return static_cast<double>(rows) * rowHeight() + commandHeight + TEXT_INSET;
}

// Applies position, scale, size, font and command line state to the display objects. A setter that
// changes one of these has to call it, since nothing else recomputes the number of row fields.
void DebugConsolePanel::layoutView() {
    if (!_view) return;
    _view->setPosition(_x, _y);
    _view->setScaleX(_scaleX);
    _view->setScaleY(_scaleY);
    _background->setWidth(std::max(0.0, _width));
    _background->setHeight(std::max(0.0, _height));

    TextFormat format;
    format.font = _fontName;
    format.size = _large ? LARGE_FONT_SIZE : NORMAL_FONT_SIZE;
    format.color = PLAIN_COLOR;
    format.horizontalAlign = HorizontalAlign::Left;
    format.verticalAlign = VerticalAlign::Top;
    // The inset is taken off on both sides, and the clamp keeps a very narrow panel from passing a
    // negative width.
    const double fieldWidth = std::max(0.0, _width - 2 * TEXT_INSET);
    const std::size_t rowCount = visibleRowCount();
    // Row fields are added and removed at the end, so the remaining ones keep their place and text
    // until the next refresh.
    while (_rowFields.size() > rowCount) {
        _rowFields.back()->removeFromParent(true);
        _rowFields.pop_back();
    }
    while (_rowFields.size() < rowCount) {
        auto field = TextField::create(1, 1);
        // Without wrapping, a long row is cut at the right edge instead of taking a second line
        // that its one-row box could not hold.
        field->setWordWrap(false);
        field->setTouchable(false);
        _view->addChild(field);
        _rowFields.push_back(field);
    }
    for (std::size_t i = 0; i < _rowFields.size(); ++i) {
        auto& field = _rowFields[i];
        // The shared format carries the plain colour, so the colour the last refresh gave this row
        // is read first and put back after setFormat.
        const std::uint32_t color = field->format().color;
        field->setFormat(format);
        field->setColor(color);
        field->setWidth(fieldWidth);
        field->setHeight(rowHeight());
        field->setPosition(TEXT_INSET, TEXT_INSET / 2 + static_cast<double>(i) * rowHeight());
    }

    const double commandHeight = rowHeight() + TEXT_INSET;
    _commandBackground->setVisible(_commandLine);
    _commandBackground->setWidth(std::max(0.0, _width));
    _commandBackground->setHeight(commandHeight);
    // The command line sits at the bottom edge; in a panel lower than the line itself the clamp
    // puts it at the top.
    _commandBackground->setPosition(0, std::max(0.0, _height - commandHeight));
    _commandField->setVisible(_commandLine);
    _commandField->setFormat(format);
    _commandField->setWordWrap(false);
    _commandField->setWidth(fieldWidth);
    _commandField->setHeight(rowHeight());
    _commandField->setPosition(TEXT_INSET, std::max(0.0, _height - commandHeight) + TEXT_INSET / 2);
    updateCommandLine();
    // The number of fields may have changed, so the next draw must assign the rows again even if
    // the log has not.
    _rowsStale = true;
}

bool DebugConsolePanel::visible() const { return _view && _view->visible(); }

// Hiding gives up the focus, so the hub does not keep a console that nobody can see as its text
// target.
void DebugConsolePanel::setVisible(bool visible) {
    if (!_view) return;
    _view->setVisible(visible);
    if (!visible) TextInputHub::instance().releaseFocus(this);
    if (visible) keepOnTop();
}

void DebugConsolePanel::setPosition(double x, double y) {
    if (!_view) return;
    _x = x;
    _y = y;
    layoutView();
}

void DebugConsolePanel::setSize(double width, double height) {
    if (!_view) return;
    _width = width;
    _height = height;
    layoutView();
}

void DebugConsolePanel::setScale(double scaleX, double scaleY) {
    if (!_view) return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    layoutView();
}

void DebugConsolePanel::setCommandLine(bool shown) {
    if (!_view) return;
    _commandLine = shown;
    if (!shown) TextInputHub::instance().releaseFocus(this);
    layoutView();
}

// Switching this off leaves the view where it is in the stage's order; it just stops being raised.
void DebugConsolePanel::setAlwaysOnTop(bool onTop) {
    if (!_view) return;
    _alwaysOnTop = onTop;
    keepOnTop();
}

void DebugConsolePanel::keepOnTop() {
    auto stage = _stage.lock();
    // Once the view is known to be a child of this stage, the stage has at least one child and
    // numChildren() - 1 cannot wrap below zero.
    if (!_alwaysOnTop || !stage || !_view || _view->parent() != stage.get()) return;
    if (stage->getChildIndex(_view.get()) != stage->numChildren() - 1) stage->setChildIndex(_view.get(), stage->numChildren() - 1);
}

void DebugConsolePanel::setMaxLines(std::size_t maxLines) {
    if (!_view) return;
    DebugConsole::instance().setMaxLines(maxLines);
    _rowsStale = true;
}

// Replaces the whole sheet, not merging with the old one. Lines already in the log take the new
// colours too, because styles are looked up when rows are collected.
void DebugConsolePanel::setStyleSheet(std::string_view css) {
    if (!_view) return;
    _styleSheet = ConsoleStyleSheet::parse(css);
    _rowsStale = true;
}

void DebugConsolePanel::setLargeStyle(bool large) {
    if (!_view) return;
    _large = large;
    layoutView();
}

// Rows stay blank while no font is registered under the new name, and appear once it is.
void DebugConsolePanel::setFontName(std::string fontName) {
    if (!_view) return;
    _fontName = std::move(fontName);
    layoutView();
}

// An empty optional shows all channels. The filter acts when rows are collected, so hidden lines
// stay in the log and return when it is lifted.
void DebugConsolePanel::setChannelFilter(std::optional<std::string> channel) {
    if (!_view) return;
    _channelFilter = std::move(channel);
    _rowsStale = true;
}

// A name that exists gets its handler, help and echo replaced in place, keeping its position in
// the /help list. An empty name is ignored.
void DebugConsolePanel::addSlashCommand(std::string name, CommandHandler handler, std::string help, ArgumentEcho echo) {
    if (!_view || name.empty()) return;
    for (auto& command : _commands) {
        if (command.name == name) {
            command.handler = std::move(handler);
            command.help = std::move(help);
            command.echo = echo;
            return;
        }
    }
    _commands.push_back({std::move(name), std::move(handler), std::move(help), echo});
}

bool DebugConsolePanel::hasSlashCommand(std::string_view name) const { return findCommand(name) != nullptr; }

// Matches the exact name, without the slash. The pointer goes into _commands and is good only
// until that vector changes.
const DebugConsolePanel::Command* DebugConsolePanel::findCommand(std::string_view name) const {
    for (const auto& command : _commands)
        if (command.name == name) return &command;
    return nullptr;
}

void DebugConsolePanel::log(std::string_view text) {
    if (!_view) return;
    DebugConsole::instance().addLine(DEFAULT_CHANNEL, text);
    if (_lineSink) _lineSink(text);
}

void DebugConsolePanel::error(std::string_view text) {
    if (!_view) return;
    writeHtml(ERROR_CLASS, text);
}

// Class and text are escaped so that ConsoleHtmlLine::parse reads them back as text instead of
// tags. The line sink gets the text unescaped.
void DebugConsolePanel::writeHtml(std::string_view className, std::string_view text) {
    std::string html = "<span class='";
    html += escapeHtml(className);
    html += "'>";
    html += escapeHtml(text);
    html += "</span>";
    DebugConsole::instance().addHtmlLine(DEFAULT_CHANNEL, html, HTML_PRIORITY);
    if (_lineSink) _lineSink(text);
}

std::string DebugConsolePanel::wholeLog() const { return DebugConsole::instance().wholeLog(); }

// The handlers capture a raw this, which works because the panel's own table holds them. Adding a
// name again later replaces the built-in command.
void DebugConsolePanel::addBuiltInCommands() {
    addSlashCommand(
        "help",
        [this](const std::optional<std::string>& argument) {
            if (argument) {
                const Command* command = findCommand(*argument);
                if (!command) error("Unknown command '/" + *argument + "'.");
                else log("/" + command->name + ": " + command->help);
                return;
            }
            std::string text = "Commands:";
            // The list is logged as one entry with line breaks, which collectRows later splits
            // into rows.
            for (const auto& command : _commands) text += "\n/" + command.name + ": " + command.help;
            log(text);
        },
        "Lists the commands, or tells what one does.\nusage: help [command]");
    addSlashCommand("clear", [](const std::optional<std::string>&) { DebugConsole::instance().clear(); },
                    "Empties the log.");
    addSlashCommand(
        "channel",
        [this](const std::optional<std::string>& argument) {
            setChannelFilter(argument);
            log(argument ? "Showing channel '" + *argument + "'." : std::string("Showing all channels."));
        },
        "Shows only one channel, or all without a name.\nusage: channel [name]");
    addSlashCommand(
        "channels",
        [this](const std::optional<std::string>&) {
            std::string text = "Channels:";
            for (const auto& channel : DebugConsole::instance().channels()) text += " " + channel;
            log(text);
        },
        "Lists the channels that hold lines.");
}

// Takes one typed line through a fixed order: trim, password check, history, echo, run. The
// password check comes before the history, so lines typed while locked cannot be recalled with the
// Up key.
void DebugConsolePanel::submit(std::string_view line) {
    if (!_view) return;
    line = trimBlanks(line);
    if (line.empty()) return;
    if (!_password.empty() && !_unlocked) {
        // Not echoed: what is typed here may be a mistyped password.
        if (line == _password) {
            _unlocked = true;
            log("Console unlocked.");
        } else {
            error("The console is locked: type its password first.");
        }
        return;
    }
    _history.emplace_back(line);
    // Points one past the newest entry, so the next Up brings back the line just entered.
    _historyIndex = _history.size();
    if (line.front() != '/') {
        // Not a command: it may be a secret typed in the wrong place, so it is not echoed.
        writeHtml(COMMAND_CLASS, "> " + std::string(REDACTED));
        log("Commands start with '/': type /help for the list.");
        return;
    }
    line.remove_prefix(1);
    // Splits at the first blank alone: "/channel a b" calls "channel" with the argument "a b", and
    // a command without more text gets an empty optional.
    const std::size_t blank = line.find(' ');
    const std::string_view name = line.substr(0, blank);
    std::optional<std::string> argument;
    if (blank != std::string_view::npos) {
        const std::string_view rest = trimBlanks(line.substr(blank + 1));
        if (!rest.empty()) argument = std::string(rest);
    }
    const Command* command = findCommand(name);
    // An unknown command counts as not shown, so its argument is redacted in the echo as well.
    const bool shown = command && command->echo == ArgumentEcho::Shown;
    std::string echo = "> /" + std::string(name);
    if (argument) echo += " " + (shown ? *argument : std::string(REDACTED));
    // Echoed before the command runs, so its output follows the echo in the log.
    writeHtml(COMMAND_CLASS, echo);
    runCommand(name, argument);
}

// Looks the name up and calls its handler; a command registered with an empty handler is reported
// as unknown. Exceptions derived from std::exception become an error line, while others pass on to
// the caller.
void DebugConsolePanel::runCommand(std::string_view name, const std::optional<std::string>& argument) {
    const Command* command = findCommand(name);
    if (!command || !command->handler) {
        error("Unknown command '/" + std::string(name) + "'. Type /help for the list.");
        return;
    }
    // Copied: a handler may register or replace commands, moving the table under it.
    const CommandHandler handler = command->handler;
    const std::string commandName = command->name;
    try {
        handler(argument);
    } catch (const std::exception& failure) {
        error("Command '/" + commandName + "' failed: " + failure.what());
    }
}

// Compares three marks because the count alone is not enough: if an old line is dropped as a new
// one arrives, the size stays equal, and the last line's address or text shows the change. The
// stored address is compared, not dereferenced.
void DebugConsolePanel::refreshIfLogChanged() {
    const auto& lines = DebugConsole::instance().lines();
    const void* back = lines.empty() ? nullptr : &lines.back();
    const bool changed = _rowsStale || lines.size() != _seenCount || back != _seenBack ||
                         (!lines.empty() && lines.back().text != _seenBackText);
    if (changed) refresh();
}

// Gathers from the newest line backwards and stops at maxRows, so a long log costs no more than
// the filtered and shown part; the rows are then reversed into reading order. Of an oldest line
// that fits only in part, the last rows are kept.
void DebugConsolePanel::collectRows(std::vector<Row>& rows, std::size_t maxRows) const {
    rows.clear();
    const auto& lines = DebugConsole::instance().lines();
    for (auto it = lines.rbegin(); it != lines.rend() && rows.size() < maxRows; ++it) {
        if (_channelFilter && it->channel != *_channelFilter) continue;
        std::string text;
        std::uint32_t color = PLAIN_COLOR;
        if (it->html) {
            ConsoleHtmlLine parsed = ConsoleHtmlLine::parse(it->text);
            text = std::move(parsed.text);
            // Just the colour of a style is used here; a class missing from the sheet stays plain.
            if (const auto* style = _styleSheet.find(parsed.className)) color = style->color;
        } else {
            text = it->text;
        }
        text = expandTabs(text);
        // Rows are gathered newest first: a line of several rows goes in from its last row.
        std::size_t end = text.size();
        while (rows.size() < maxRows) {
            // For "a\nb" the first pass finds the break at 1 and adds "b", the second adds "a" and
            // stops. The test for 0 is needed because end - 1 would wrap round and find a leading
            // break again. An empty text gives one empty row.
            const std::size_t start = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
            const std::size_t from = start == std::string::npos ? 0 : start + 1;
            rows.push_back({text.substr(from, end - from), color});
            if (start == std::string::npos) break;
            end = start;
        }
    }
    std::reverse(rows.begin(), rows.end());
}

// Fills the row fields from the top and empties those left over, then records the marks that
// refreshIfLogChanged compares with.
void DebugConsolePanel::refresh() {
    if (!_view) return;
    collectRows(_rows, _rowFields.size());
    for (std::size_t i = 0; i < _rowFields.size(); ++i) {
        auto& field = _rowFields[i];
        if (i < _rows.size()) {
            field->setText(_rows[i].text);
            field->setColor(_rows[i].color);
        } else {
            field->setText({});
        }
    }
    const auto& lines = DebugConsole::instance().lines();
    _seenCount = lines.size();
    _seenBack = lines.empty() ? nullptr : &lines.back();
    _seenBackText = lines.empty() ? std::string() : lines.back().text;
    _rowsStale = false;
}

// Reads the fields as the last refresh left them, so lines logged since then are absent, and empty
// rows are left out.
std::vector<std::string> DebugConsolePanel::shownRows() const {
    std::vector<std::string> rows;
    for (const auto& field : _rowFields)
        if (!field->text().empty()) rows.push_back(field->text());
    return rows;
}

// Must run after each change to the input or the focus, as the field holds a copy. The trailing
// underscore appears while the hub says this panel has the focus.
void DebugConsolePanel::updateCommandLine() {
    if (!_commandField) return;
    const bool focused = TextInputHub::instance().hasFocus(this);
    _commandField->setText("> " + _input.text() + (focused ? "_" : ""));
}

// A touch that begins anywhere on the view takes the focus, not just one on the command line, but
// only while the command line is shown.
void DebugConsolePanel::onTouchHandler(TouchEvent& event) {
    if (!_view || !_commandLine) return;
    if (!event.getTouch(*_view, TouchPhase::Began)) return;
    TextInputHub::instance().setFocus(shared_from_this(), _view->getBounds(nullptr));
    updateCommandLine();
}

void DebugConsolePanel::receiveText(std::string_view utf8) {
    if (!_view || !_commandLine || !visible()) return;
    _input.insert(utf8);
    updateCommandLine();
}

// Returns true when the console used the key and false to let it go on. Editing keys break out of
// the switch to redraw the command line.
bool DebugConsolePanel::receiveKey(const KeyboardEvent& key) {
    if (!_view || !_commandLine || !visible()) return false;
    switch (key.keyCode()) {
        case KeyCode::ENTER:
        case KeyCode::NUMPAD_ENTER: {
            // The line is copied before the input is cleared, since submit works on a view of it,
            // and cleared first so that a handler runs with an empty input.
            const std::string line = _input.text();
            _input.setText({});
            submit(line);
            break;
        }
        case KeyCode::BACKSPACE: _input.deleteBackward(); break;
        case KeyCode::DELETE: _input.deleteForward(); break;
        case KeyCode::LEFT: _input.moveLeft(key.shiftKey()); break;
        case KeyCode::RIGHT: _input.moveRight(key.shiftKey()); break;
        case KeyCode::HOME: _input.moveHome(key.shiftKey()); break;
        case KeyCode::END: _input.moveEnd(key.shiftKey()); break;
        case KeyCode::UP:
            // With two entries the index starts at 2: Up shows entry 1, then entry 0 and stays
            // there; Down shows entry 1, and Down again reaches 2, which empties the line.
            if (_historyIndex > 0) _input.setText(_history[--_historyIndex]);
            break;
        case KeyCode::DOWN:
            if (_historyIndex < _history.size()) ++_historyIndex;
            _input.setText(_historyIndex < _history.size() ? _history[_historyIndex] : std::string());
            break;
        case KeyCode::ESCAPE: TextInputHub::instance().releaseFocus(this); break;
        default: {
            const std::uint32_t code = key.keyCode();
            // Letter codes are taken as consecutive, so this is the V key: Ctrl+V inserts the
            // clipboard text at the caret.
            if (key.ctrlKey() && code == KeyCode::A + ('V' - 'A')) {
                _input.insert(TextInputHub::instance().platform().clipboardText());
                break;
            }
            // Every key that types arrives as text too, and the console takes that text: keep
            // the key from the game's hot keys while typing. The keypad types without a
            // character code. Keys that type nothing go on, and so do the pass-through keys
            // (the console's own toggle).
            if (std::find(_passThroughKeys.begin(), _passThroughKeys.end(), code) != _passThroughKeys.end()) return false;
            const bool typing = key.charCode() != 0 || code == KeyCode::SPACE ||
                                (code >= KeyCode::A && code < KeyCode::A + 26) ||
                                (code >= KeyCode::NUMBER_0 && code < KeyCode::NUMBER_0 + 10) ||
                                (code >= KeyCode::NUMPAD_0 && code < KeyCode::NUMPAD_0 + 10) ||
                                (code >= KeyCode::NUMPAD_MULTIPLY && code <= KeyCode::NUMPAD_DIVIDE);
            // Nothing is redrawn here, because the character itself comes through receiveText.
            // Combinations with Ctrl or Alt go on to the game.
            return typing && !key.ctrlKey() && !key.altKey();
        }
    }
    updateCommandLine();
    return true;
}

void DebugConsolePanel::setPassThroughKeys(std::vector<std::uint32_t> keyCodes) { _passThroughKeys = std::move(keyCodes); }

// Asks the hub about the focus again, so the underscore matches its answer.
void DebugConsolePanel::focusTaken() { updateCommandLine(); }

}  // namespace engine
