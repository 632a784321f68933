/*
 * Installs no handler: Catch ignores its argument, and PassOn simply raises the signal.
 */
#include "engine/platform/fatal_signals.h"

#include <csignal>

namespace engine::FatalSignals {

void Catch(Handler /*handler*/) {}

void PassOn(int signal) { ::raise(signal); }

}  // namespace engine::FatalSignals
