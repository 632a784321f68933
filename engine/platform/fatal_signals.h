#pragma once
// The signals that end a program abnormally (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT; an
// uncaught exception ends in the last), handed to one handler of the game's on a stack of their
// own, so that even a stack overflow leaves room to write (platform/desktop/fatal_signals.cpp).
// The browser has no signals (platform/web/): a trap there ends the page's run, and the page
// says so.
namespace engine::FatalSignals {

using Handler = void (*)(int signal);

// Installs `handler` for every fatal signal; only the first call counts.
void Catch(Handler handler);
// Gives `signal` back to whoever had it before Catch (the default, a sanitizer) and raises it
// again. Async-signal-safe: the handler ends with it.
void PassOn(int signal);

}  // namespace engine::FatalSignals
