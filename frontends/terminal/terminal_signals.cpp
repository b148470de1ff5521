#include "frontends/terminal/terminal_signals.h"

#include "frontends/terminal/terminal_device.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace frontends::terminal {

namespace {

constexpr int Watched[] = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t WatchedCount = sizeof Watched / sizeof Watched[0];
struct sigaction g_before[WatchedCount];
int g_pipe[2] = {-1, -1};

void Note(int sig) {
  const int saved = errno;
  if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP) TerminalDevice::AbandonOutput();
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
  for (std::size_t i = 0; i < WatchedCount; ++i) {
    // The signals that end the program interrupt a write that waits on the terminal; the
    // others let it carry on.
    const bool ends = Watched[i] == SIGINT || Watched[i] == SIGTERM || Watched[i] == SIGHUP;
    sa.sa_flags = ends ? 0 : SA_RESTART;
    ::sigaction(Watched[i], &sa, &g_before[i]);
    // A program started with interrupts or hang-ups ignored (nohup, a background job) keeps
    // ignoring them.
    if (g_before[i].sa_handler == SIG_IGN && (Watched[i] == SIGINT || Watched[i] == SIGHUP)) {
      ::sigaction(Watched[i], &g_before[i], nullptr);
    }
  }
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
  for (;;) {
    const ssize_t n = ::read(g_pipe[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) signals.push_back(buffer[i]);
  }
  return signals;
}

void TerminalSignals::Suspend() {
  struct sigaction def {}, ours {};
  def.sa_handler = SIG_DFL;
  sigemptyset(&def.sa_mask);
  ::sigaction(SIGTSTP, &def, &ours);
  sigset_t tstp, before;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, &before);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace frontends::terminal
