#pragma once

#include <csignal>

// The signals that end a command's run cleanly: SIGINT (Ctrl+C), SIGTERM,
// SIGHUP (the terminal went away) and SIGPIPE (the reader of standard output
// went away, as with `korvane-split ... | head -1`). While a guard lives,
// each of them only sets a flag that the command's main loop polls to cancel
// the run, so the track being written is dropped with its temporary file
// instead of the process dying in the middle of it.
//
// A second SIGINT, SIGTERM or SIGHUP ends the process at once (the default
// action); the track in work then stays behind under its temporary name only.
// SIGPIPE stays caught: once the reader is gone, every write to the pipe
// fails with EPIPE instead, and the stream it went to records the failure,
// so nothing more is printed there.
//
// One guard at a time, on the main thread; the destructor restores the
// handlers found, except that SIGPIPE stays ignored once it came (what stdio
// still holds for the closed pipe is flushed at exit and must fail there,
// not kill the process).
class CInterruptGuard {
public:
    CInterruptGuard();
    ~CInterruptGuard();

    CInterruptGuard(const CInterruptGuard&) = delete;
    CInterruptGuard& operator=(const CInterruptGuard&) = delete;

    // Whether one of the signals came since the guard was made.
    static bool Interrupted();
    // The signal that came first, 0 for none.
    static int Signal();

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
    struct sigaction previous[4] = {};
};
