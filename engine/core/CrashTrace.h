#pragma once

namespace engine {

// On a fatal signal (a bad memory access, an abort, ...) the process writes "Crash: signal N"
// and the call stack, one frame a line ("program(+0x...)"), to its standard error before it
// dies as it would have: a crash in a window nobody watches still leaves where it happened in
// the log. Does nothing in a sanitizer build, whose own report is the better one.
void installCrashTrace();

}  // namespace engine
