#include "frontends/shared/interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "machine/program_end.h"

namespace frontends {

namespace {

volatile std::sig_atomic_t noted = 0;
int wakePipe[2] = {-1, -1};
bool installed = false;

// Every signal whose default would end the program at once, leaving its outputs unwritten and a
// terminal raw: SIGXFSZ too, so that a write beyond `ulimit -f` fails (and is taken back) rather
// than killing the program. SIGPIPE is ignored instead: a write to a closed pipe fails.
constexpr int Signals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2,
                           SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO};

extern "C" void Note(int signal) {
  // The write may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  if (noted == 0) noted = signal;
  if (wakePipe[1] >= 0) {
    const char byte = 1;
    // A full pipe already wakes its reader; the byte is then not needed.
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

void NoteInterrupts() {
  if (installed) return;
  installed = true;
  // Non-blocking ends keep a full pipe from hanging the handler and let the drain in
  // ForgetInterrupt stop once the pipe is empty.
  if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
  for (int s : Signals) {
    struct sigaction old {};
    if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction act {};
    act.sa_handler = Note;
    sigemptyset(&act.sa_mask);
    // With all three blocked while one is handled, no second signal can slip between the test and
    // the setting of `noted`.
    for (int other : Signals) sigaddset(&act.sa_mask, other);
    act.sa_flags = 0;  // no SA_RESTART: a blocked read or wait returns to look at the flag
    ::sigaction(s, &act, nullptr);
  }
}

int InterruptSignal() { return noted; }

int InterruptWakeFd() { return wakePipe[0]; }

std::string SignalName(int signal) {
  constexpr std::pair<int, const char*> Names[] = {
      {SIGINT, "SIGINT"},   {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},
      {SIGQUIT, "SIGQUIT"}, {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"},
      {SIGALRM, "SIGALRM"}, {SIGXCPU, "SIGXCPU"}, {SIGVTALRM, "SIGVTALRM"},
      {SIGPROF, "SIGPROF"}, {SIGIO, "SIGIO"},     {SIGXFSZ, "SIGXFSZ (a file reached the size limit)"},
  };
  for (const auto& [number, name] : Names) {
    if (number == signal) return name;
  }
  return "signal " + std::to_string(signal);
}

machine::ProgramEnd InterruptedBy(int signal) { return {128 + signal, "interrupted by " + SignalName(signal)}; }

void EndIfInterrupted() {
  const int s = noted;
  if (s != 0) throw InterruptedBy(s);
}

void ForgetInterrupt() {
  noted = 0;
  if (wakePipe[0] < 0) return;
  char drain[64];
  while (::read(wakePipe[0], drain, sizeof drain) > 0) {
  }
}

}  // namespace frontends
