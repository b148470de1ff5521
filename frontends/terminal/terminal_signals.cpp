/*
 * Turns signals into bytes in a pipe, so that they are handled in the program's normal flow
 * instead of inside a handler. The constructor opens the pipe before it installs the handlers,
 * `take` empties it, and the destructor restores the old handlers before closing it, so that Note
 * does not write to a closed descriptor.
 */
#include "frontends/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace frontends::terminal {

namespace {

constexpr int Watched[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t WatchedCount = sizeof Watched / sizeof Watched[0];
struct sigaction g_before[WatchedCount];
int g_pipe[2] = {-1, -1};

void Note(int sig) {
  // The write may change errno under the interrupted code, so it is put back.
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(sig);
  // A full pipe already holds enough to wake the front-end.
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &b, 1);
  errno = saved;
}

}  // namespace

TerminalSignals::TerminalSignals() {
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  struct sigaction sa {};
  sa.sa_handler = Note;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;  // a write to the terminal carries on
  for (std::size_t i = 0; i < WatchedCount; ++i) ::sigaction(Watched[i], &sa, &g_before[i]);
}

TerminalSignals::~TerminalSignals() {
  for (std::size_t i = 0; i < WatchedCount; ++i) ::sigaction(Watched[i], &g_before[i], nullptr);
  for (int& fd : g_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

int TerminalSignals::fd() const { return g_pipe[0]; }

std::vector<int> TerminalSignals::take() {
  std::vector<int> signals;
  unsigned char buffer[64];
  // Reads until the pipe is empty; as it does not block, the read then fails and ends the loop.
  for (;;) {
    const ssize_t n = ::read(g_pipe[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) signals.push_back(buffer[i]);
  }
  return signals;
}

void TerminalSignals::Suspend(bool wholeGroup) {
  struct sigaction def {
  }, ours{};
  // With Note installed or SIGTSTP blocked, sending it would not stop the process, so both are
  // undone for the stop and put back after it.
  def.sa_handler = SIG_DFL;
  sigemptyset(&def.sa_mask);
  ::sigaction(SIGTSTP, &def, &ours);
  sigset_t tstp, before;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, &before);
  // Stops here until SIGCONT.
  if (wholeGroup) {
    ::kill(0, SIGTSTP);
  } else {
    ::raise(SIGTSTP);
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace frontends::terminal
