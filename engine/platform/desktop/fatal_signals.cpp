/*
 * Installs one handler for the fatal signals, keeping the earlier actions in a table indexed by
 * signal number so that PassOn can restore them.
 */
#include "engine/platform/fatal_signals.h"

#include <csignal>

namespace engine::FatalSignals {

namespace {
struct sigaction g_previous[NSIG] = {};
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
}  // namespace

void Catch(Handler handler) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    static char altStack[64 * 1024];  // a stack overflow still leaves room to write
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_ONSTACK;
    for (const int sig : kFatal) ::sigaction(sig, &sa, &g_previous[sig]);
}

// Restoring comes first, or the raise would reach our handler again. Inside the handler the signal
// is blocked, so it arrives on return.
void PassOn(int signal) {
    ::sigaction(signal, &g_previous[signal], nullptr);
    ::raise(signal);
}

}  // namespace engine::FatalSignals
