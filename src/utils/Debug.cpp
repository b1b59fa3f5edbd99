/*
 * Sends messages to the outputs that are switched on, after a level check that failed assertions
 * skip. All functions work on the one State behind settings(), so a setter's change counts from
 * the next call. Plain lines also go to the log writer, while warnings, errors and failed
 * assertions go through addAlert() and dumpInfo() instead. raiseIfAsked() runs last, so a report
 * is out before the exception leaves.
 */
#include "utils/Debug.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/console/DebugConsole.h"
#include "engine/console/HtmlEscape.h"
#include "engine/core/Clock.h"
#include "engine/core/NumberText.h"
#include "utils/LogWriter.h"
#include "utils/ObjectTracer.h"

namespace vortalis {

namespace {
using InfoEntry = Debug::InfoEntry;
using Settings = Debug::State;

// Built on first use, so it is ready even for a call made during static initialisation. Callers
// get a reference, so reset() and exchangeState() change the state in place.
Settings& settings() {
    static Settings state;
    return state;
}

// Levels are bits and one shared bit is enough: with the initial mask 28, level 4 passes, while
// level 2 gives 0 and is dropped. Level 0 passes no mask.
bool passesMask(int level) { return (level & settings().mask) != 0; }

void writeDebugLine(std::string_view line) {
    if (settings().toConsole) Debug::writeToDebugOutput(line);
}

// Run time in tenths of a second, truncated, as the shortest decimal: "7", "65.4", "0".
std::string stamp() {
    // 65432 ms gives 654.32, cut to 654, then 65.4. Cutting before the last division keeps a
    // single decimal.
    const double tenths = std::trunc(engine::Clock::source().msSinceStart() / 100.0);
    return engine::NumberText::format(tenths / 10.0);
}

// Only the class is escaped here. The content goes in as it is, so the caller must have escaped
// it.
std::string span(std::string_view htmlClass, std::string_view escapedContent) {
    std::string out = "<span class='";
    out += engine::escapeHtml(htmlClass);
    out += "'>";
    out += escapedContent;
    out += "</span>";
    return out;
}

std::string stamped(std::string_view text) {
    std::string out = stamp();
    out += ' ';
    out += text;
    return out;
}

// Takes plain text and escapes it here; text escaped beforehand would come out escaped twice.
void addAlert(std::string_view channel, std::string_view htmlClass, std::string_view text) {
    if (!settings().toInAppConsole) return;
    engine::DebugConsole::instance().addHtmlLine(channel, span(htmlClass, engine::escapeHtml(text)),
                                                 Debug::HTML_PRIORITY_ALERT);
}

// The entry's name alone decides; a value under a secret name is not even turned into text.
std::string infoValueText(const InfoEntry& entry) {
    return ObjectTracer::isSecretKey(entry.name) ? std::string(ObjectTracer::REDACTED) : entry.value.toText();
}

std::string infoLine(const InfoEntry& entry) {
    return "'" + entry.name + "': '" + infoValueText(entry) + "'";
}

// The debug-info stack after a warning (into "warnings") or an error (into "errors").
void dumpInfo(std::string_view channel, std::string_view htmlClass) {
    const auto& info = settings().info;
    if (info.empty()) return;
    writeDebugLine("\tAdditional debug data:");
    for (const auto& entry : info) writeDebugLine("\t\t" + infoLine(entry));
    addAlert(channel, htmlClass, "\t\tAdditional debug data:");
    for (const auto& entry : info) addAlert(channel, htmlClass, "\t\t" + infoLine(entry));
}

std::string tagged(std::string_view tag, std::string_view text) {
    std::string out = "[";
    // toupper() is undefined for most negative values, which a plain char may hold, hence the cast
    // to unsigned char first.
    for (char c : tag) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out += "] ";
    out += text;
    return out;
}

void raiseIfAsked(bool allowThrowError, std::string_view message) {
    if (settings().throwOnError && allowThrowError) throw Debug::Error(std::string(message));
}
}  // namespace

bool Debug::shows(int level) { return passesMask(level); }

void Debug::log(std::string_view text, std::string_view channel, int level) {
    if (!passesMask(level)) return;
    writeDebugLine(text);
    if (settings().toInAppConsole) engine::DebugConsole::instance().addLine(channel, stamped(text));
    // Behind the mask only: neither output switch stops this write.
    LogWriter::instance().writeToLog(text);
}

void Debug::logHtml(std::string_view text, std::string_view htmlClass, std::string_view channel, int level) {
    if (htmlClass.empty()) {
        log(text, channel, level);
        return;
    }
    if (!passesMask(level)) return;
    writeDebugLine(text);
    if (settings().toInAppConsole)
        engine::DebugConsole::instance().addHtmlLine(channel, span(htmlClass, engine::escapeHtml(stamped(text))),
                                                     HTML_PRIORITY_CLASSED);
    LogWriter::instance().writeToLog(text);
}

void Debug::tagedLog(std::string_view tag, std::string_view text, std::string_view channel, int level) {
    log(tagged(tag, text), channel, level);
}

void Debug::warning(std::string_view text, int level) {
    if (!passesMask(level)) return;
    writeDebugLine("WARNING: " + std::string(text));
    addAlert(LOG_CHANNEL_WARNINGS, "warning", stamped(text));
    dumpInfo(LOG_CHANNEL_WARNINGS, "warning");
}

void Debug::tagedWarning(std::string_view tag, std::string_view text, int level) {
    warning(tagged(tag, text), level);
}

// The mask also governs the exception: an error whose level is filtered out returns before
// raiseIfAsked(), even with raise-on-error on.
void Debug::error(std::string_view text, int level, bool allowThrowError) {
    if (!passesMask(level)) return;
    writeDebugLine("ERROR: " + std::string(text));
    addAlert(LOG_CHANNEL_ERRORS, "error", stamped(text));
    dumpInfo(LOG_CHANNEL_ERRORS, "error");
    raiseIfAsked(allowThrowError, text);
}

// The parentheses keep a function-like assert macro from expanding here. An exception carries the
// bare description, without the prefix used in the report.
void(Debug::assert)(bool condition, std::string_view description, bool allowThrowError) {
    if (condition) return;
    const std::string report = "Assertion fail: " + std::string(description);
    writeDebugLine(std::string(LOG_CHANNEL_ERRORS) + " " + report);
    addAlert(LOG_CHANNEL_ERRORS, "error", report);
    dumpInfo(LOG_CHANNEL_ERRORS, "error");
    raiseIfAsked(allowThrowError, description);
}

void Debug::pushInfo(std::string name, engine::Value value) {
    settings().info.push_back(InfoEntry{std::move(name), std::move(value)});
}

void Debug::popInfo(int count) {
    auto& info = settings().info;
    // Must come before the cast: -1 as std::size_t would be huge and empty the stack. The min()
    // below guards the other end: popping 5 from 2 entries removes 2, and the subtraction cannot
    // wrap.
    if (count <= 0) return;
    const auto removed = std::min(info.size(), static_cast<std::size_t>(count));
    info.resize(info.size() - removed);
}

void Debug::cleanInfo() { settings().info.clear(); }

std::string Debug::dumpInfoToString() {
    const auto& info = settings().info;
    if (info.empty()) return {};
    std::string out = "Additional data:";
    for (const auto& entry : info) {
        out += '\n';
        out += infoLine(entry);
    }
    return out;
}

int Debug::logLevel() { return settings().mask; }
void Debug::logLevel(int mask) { settings().mask = mask; }
bool Debug::logToConsole() { return settings().toConsole; }
void Debug::logToConsole(bool on) { settings().toConsole = on; }
bool Debug::logToInAppConsole() { return settings().toInAppConsole; }
void Debug::logToInAppConsole(bool on) { settings().toInAppConsole = on; }
bool Debug::throwExceptionOnError() { return settings().throwOnError; }
void Debug::throwExceptionOnError(bool on) { settings().throwOnError = on; }

void Debug::setOutput(OutputSink sink) { settings().sink = std::move(sink); }

void Debug::writeToDebugOutput(std::string_view line) {
    if (settings().sink) {
        settings().sink(line);
        return;
    }
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void Debug::reset() { settings() = Settings{}; }

// A second call with the same object swaps the first state back.
void Debug::exchangeState(State& other) noexcept { std::swap(settings(), other); }

}  // namespace vortalis
