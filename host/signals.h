// The signals by which the system asks the program to end: the session closing (SIGHUP), a shutdown
// or kill (SIGTERM), Ctrl+C in its terminal (SIGINT). Once watched, each is only remembered, so that
// the program can ask the user and run its exit routines from its own loop.
#pragma once

namespace host {

// From now on those signals are caught (SIGPIPE is ignored: a peer gone shows as a failed write).
void WatchEndSignals();
// The last of them that arrived since the previous call, 0 for none.
int TakeEndSignal();
// Whether one has arrived and not been taken yet (waits that must not outlast it look here).
bool EndSignalPending();

}  // namespace host
