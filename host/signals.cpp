/*
 * The handler stores the signal number in one atomic that ordinary code polls. Taking it swaps in
 * 0 in a single step, so a signal landing between the read and the clear is not lost.
 */
#include "host/signals.h"

#include <atomic>
#include <csignal>

namespace host {
namespace {

std::atomic<int> gEndSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void Remember(int signal) { gEndSignal.store(signal); }

}  // namespace

void WatchEndSignals() {
    struct sigaction action = {};
    action.sa_handler = Remember;
    sigemptyset(&action.sa_mask);
    // Restartable system calls resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

int TakeEndSignal() { return gEndSignal.exchange(0); }

bool EndSignalPending() { return gEndSignal.load() != 0; }

}  // namespace host
