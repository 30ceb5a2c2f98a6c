#include "cli/InterruptGuard.h"

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnInterrupt(int sig)
{
    if (received == 0) {
        received = sig;
    }
    if (sig != SIGPIPE) {
        // Async-signal-safe: sigaction, not std::signal.
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);
    }
}

}  // namespace

CInterruptGuard::CInterruptGuard()
{
    received = 0;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Interrupted writes and waits are restarted; the main loop polls.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 4; ++i) {
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

CInterruptGuard::~CInterruptGuard()
{
    for (int i = 0; i < 4; ++i) {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
    if (received == SIGPIPE) {
        // The reader is gone for good: what stdio still holds for it is
        // flushed at exit, and must fail there, not kill the process.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
    }
}

bool CInterruptGuard::Interrupted()
{
    return received != 0;
}

int CInterruptGuard::Signal()
{
    return received;
}
