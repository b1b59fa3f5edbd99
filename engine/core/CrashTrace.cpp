#include "engine/core/CrashTrace.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_SANITIZED 1
#endif
#endif

namespace engine {

namespace {

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void write(const char* text) {
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Only what is safe inside a signal handler: write, backtrace (loaded beforehand) and raise.
void onFatalSignal(int signal) {
    char number[16];
    int length = 0;
    for (int rest = signal; rest > 0 || length == 0; rest /= 10) number[length++] = static_cast<char>('0' + rest % 10);
    char line[32] = "\nCrash: signal ";
    std::size_t at = std::strlen(line);
    while (length > 0) line[at++] = number[--length];
    line[at++] = '\n';
    line[at] = '\0';
    write(line);
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    write("Crash: end of the call stack\n");
    // The handler was reset on entry: the signal now does what it would have done.
    ::raise(signal);
}

}  // namespace

void installCrashTrace() {
#ifndef ENGINE_SANITIZED
    // The first call loads what backtrace needs, which a signal handler must not do.
    void* frame[1];
    ::backtrace(frame, 1);
    // A stack of its own, so that a crash from a stack overflow can still be written down.
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : FATAL_SIGNALS) ::sigaction(signal, &action, nullptr);
#endif
}

}  // namespace engine
