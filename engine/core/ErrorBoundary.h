#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What escaped the handling of one runtime event (a frame's input, a poll, a tween or a delayed
// call): the error's kind, its text, and the names of the events whose delivery it unwound,
// innermost first.
struct UncaughtError {
    std::string error;
    std::string message;
    std::vector<std::string> eventStack;
};

// The program's last line against an error nobody caught. The frame loop and the clocks run
// each unit of work through `run`; while a handler is installed, an exception that escapes a
// unit ends that unit only, goes to the handler, and the loop goes on with the next one. With
// no handler (the default, and in tests) the exception passes through unchanged, so callers
// see it as before.
//
// The event stack is gathered while the exception unwinds: every dispatch it leaves notes its
// event's name (`noteUnwound`), so the handler learns where the error was raised without the
// dispatch paying for a try block.
namespace ErrorBoundary {

using Handler = std::function<void(const UncaughtError&)>;

namespace detail {
// Kept beside the handler: every tween and delayed call of every frame asks, and a plain flag
// answers without a call or a look into the std::function.
inline bool handlerInstalled = false;
}  // namespace detail

// Nullptr removes the handler.
void setHandler(Handler handler);
inline bool hasHandler() { return detail::handlerInstalled; }

// Called by dispatch scopes left by an exception; a repeat of the innermost name (one event
// bubbling through several targets) is kept once.
void noteUnwound(std::string_view eventName);

// Reports the exception being handled (call from inside a catch block) with the notes gathered
// while it unwound, then forgets them. `unit` names the kind of work it ended ("frame input",
// "tween", ...) and closes the stack.
void reportCurrentException(std::string_view unit);

// Runs `work`; with a handler installed, an exception that escapes it is reported and true is
// returned for "it failed"; without one it propagates.
template <class F>
bool run(std::string_view unit, F&& work) {
    if (!hasHandler()) {
        work();
        return false;
    }
    try {
        work();
        return false;
    } catch (...) {
        reportCurrentException(unit);
        return true;
    }
}

// Counts the exceptions in flight at construction; its destructor notes the name when it runs
// because one more is unwinding. For the dispatch scopes of event dispatchers.
class UnwindNote {
public:
    explicit UnwindNote(const std::string& eventName) : _eventName(eventName), _inFlight(std::uncaught_exceptions()) {}
    ~UnwindNote() {
        if (std::uncaught_exceptions() > _inFlight) noteUnwound(_eventName);
    }
    UnwindNote(const UnwindNote&) = delete;
    UnwindNote& operator=(const UnwindNote&) = delete;

private:
    const std::string& _eventName;
    int _inFlight;
};

}  // namespace ErrorBoundary

}  // namespace engine
