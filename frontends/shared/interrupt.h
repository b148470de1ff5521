#pragma once
#include <string>

#include "machine/program_end.h"

namespace frontends {

// SIGINT, SIGTERM, SIGHUP and every other signal whose default would end the program (SIGUSR1,
// SIGALRM, SIGXFSZ, ...) are noted rather than obeyed at once, so that a front-end can end
// the program at its next blocking point: the step in progress finished, the record ended on a
// whole row, the screen outputs written, and the status 128 + the signal. The noting is
// async-signal-safe: a flag holding the first signal, and a byte written to a pipe whose read end
// a front-end may wait on beside its other inputs.

// Installs the handlers (once; later calls do nothing). A signal that was ignored when the
// program started (nohup) stays ignored. The handlers interrupt slow system calls rather than
// restart them, so that a wait for input returns when a signal comes.
void NoteInterrupts();

// The first signal noted, or 0.
int InterruptSignal();

// The read end of the wake-up pipe (readable once a signal was noted), or -1 before
// NoteInterrupts.
int InterruptWakeFd();

// "SIGINT", "SIGTERM", "SIGHUP", "SIGUSR1", ... (or "signal N").
std::string SignalName(int signal);

// The end a signal asks for: status 128 + the signal, the message "interrupted by SIGINT".
machine::ProgramEnd InterruptedBy(int signal);

// Ends the program (throws InterruptedBy the signal) if a signal was noted. The driver does
// this at every wait; nothing else need.
void EndIfInterrupted();

// Forgets a noted signal and drains the pipe: for tests, which raise signals at themselves.
void ForgetInterrupt();

}  // namespace frontends
