#include "frontends/terminal/tty.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontends/shared/interrupt.h"

namespace frontends::terminal {

// Alternate screen, attributes reset, screen cleared, cursor hidden, bracketed paste off.
const char* const Tty::EnterSequence = "\x1b[?1049h\x1b[0m\x1b[2J\x1b[H\x1b[?25l\x1b[?2004l";
// Attributes reset, what the program drew cleared (where the terminal has no alternate screen,
// the cursor is then on a fresh line), cursor shown, back to the normal screen.
const char* const Tty::LeaveSequence = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l";

namespace {

// What putting the terminal back needs, kept where a signal handler can reach it. Only
// async-signal-safe calls touch it from a handler.
struct Taken {
  volatile sig_atomic_t active = 0;
  int in = -1;
  int out = -1;
  termios saved{};
  int savedError = -1;  // the real standard error while it is kept aside; -1: not kept
  int keptError = -1;  // the file it is kept in
  // What else puts the terminal back before the leave sequence (its title, its modes).
  char restore[Tty::MaxRestore] = {};
  std::size_t restoreLength = 0;
};
Taken g_taken;

// The signals after which the process ends at once by their default: faults and those sent.
// Each puts the terminal back first: the first six always (before a sanitizer's report of
// them, which their earlier handling may be); the others unless the program handles or
// ignores them otherwise (SIGINT, SIGTERM and SIGHUP are noted, to end the program at its next
// blocking point; nohup ignores SIGHUP).
constexpr int CrashSignals[] = {SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,  SIGABRT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, SIGINT,  SIGTERM, SIGHUP};
constexpr std::size_t CrashCount = sizeof CrashSignals / sizeof CrashSignals[0];
constexpr std::size_t AlwaysCaught = 6;
struct sigaction g_previous[CrashCount];
bool g_handlersInstalled = false;

// Writes all of it, waiting while the terminal is slow; gives up when the terminal is gone, when
// the program is to end (output that waits on a terminal that takes nothing, a stalled
// connection, is then abandoned: the ending signals interrupt the wait), and after `patienceMs`
// without progress (< 0: no limit).
void WriteAll(int fd, const char* data, std::size_t length, int patienceMs, bool abandonable) {
  const auto abandoned = [&] { return abandonable && frontends::InterruptSignal() != 0; };
  while (length > 0) {
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, patienceMs);
    if (ready < 0 && errno == EINTR) {
      if (abandoned()) return;
      continue;
    }
    if (ready <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return;
    const ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if ((errno == EINTR && !abandoned()) || errno == EAGAIN) continue;
      return;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Puts the terminal back; async-signal-safe.
void Restore() {
  if (!g_taken.active) return;
  g_taken.active = 0;
  // A terminal that takes nothing for a while is not waited for: the settings come back anyway.
  WriteAll(g_taken.out, g_taken.restore, g_taken.restoreLength, 250, false);
  WriteAll(g_taken.out, Tty::LeaveSequence, std::strlen(Tty::LeaveSequence), 250, false);
  ::tcsetattr(g_taken.in, TCSANOW, &g_taken.saved);
  if (g_taken.savedError >= 0) {
    ::dup2(g_taken.savedError, STDERR_FILENO);
    char buffer[4096];
    off_t at = 0;
    for (;;) {
      const ssize_t n = ::pread(g_taken.keptError, buffer, sizeof buffer, at);
      if (n <= 0) break;
      WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(n), 250, false);
      at += n;
    }
    ::close(g_taken.keptError);
    ::close(g_taken.savedError);
    g_taken.savedError = g_taken.keptError = -1;
  }
}

void OnCrash(int sig, siginfo_t* info, void*) {
  Restore();
  // The signal's own handling follows: a fault strikes again on return; a signal that was sent
  // (kill, abort, raise) is sent again.
  for (std::size_t i = 0; i < CrashCount; ++i) {
    if (CrashSignals[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
  }
  const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
  if (info == nullptr || info->si_code <= 0 || !fault) ::raise(sig);
}

void InstallCrashHandlers() {
  if (g_handlersInstalled) return;
  g_handlersInstalled = true;
  std::atexit(Restore);
  struct sigaction sa {};
  sa.sa_sigaction = OnCrash;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
  for (std::size_t i = 0; i < CrashCount; ++i) {
    if (::sigaction(CrashSignals[i], nullptr, &g_previous[i]) != 0) continue;
    if (i >= AlwaysCaught && g_previous[i].sa_handler != SIG_DFL) continue;
    ::sigaction(CrashSignals[i], &sa, nullptr);
  }
}

// Standard error kept aside in an unnamed file while it would write into the alternate screen.
void KeepStandardError() {
  if (!::isatty(STDERR_FILENO)) return;
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return;
  const int kept = ::dup(::fileno(file));
  std::fclose(file);
  const int saved = ::dup(STDERR_FILENO);
  if (kept < 0 || saved < 0 || ::dup2(kept, STDERR_FILENO) < 0) {
    if (kept >= 0) ::close(kept);
    if (saved >= 0) ::close(saved);
    return;
  }
  g_taken.keptError = kept;
  g_taken.savedError = saved;
}

}  // namespace

bool Tty::enter(std::string& error) {
  if (entered_) return true;
  if (g_taken.active) {
    error = "the terminal is already in use";
    return false;
  }
  termios saved{};
  if (::tcgetattr(in_, &saved) != 0) {
    error = std::string("the input is no terminal (") + std::strerror(errno) + ")";
    return false;
  }
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;  // a read returns what is there, at once: waiting is poll's
  raw.c_cc[VTIME] = 0;
  InstallCrashHandlers();
  g_taken.in = in_;
  g_taken.out = out_;
  g_taken.saved = saved;
  if (::tcsetattr(in_, TCSANOW, &raw) != 0) {
    error = std::string("cannot set the terminal's raw mode (") + std::strerror(errno) + ")";
    return false;
  }
  g_taken.active = 1;
  entered_ = true;
  raw_ = raw;
  KeepStandardError();
  write(EnterSequence);
  return true;
}

void Tty::restoreAlso(std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), sizeof g_taken.restore);
  // Made whole before it is pointed to, so that a handler reads either the old or the new.
  g_taken.restoreLength = 0;
  std::memcpy(g_taken.restore, bytes.data(), n);
  g_taken.restoreLength = n;
}

void Tty::retake() {
  if (!entered_) return;
  ::tcsetattr(in_, TCSANOW, &raw_);
  write(EnterSequence);
}

void Tty::leave() {
  if (!entered_) return;
  entered_ = false;
  Restore();
}

void Tty::write(std::string_view bytes) const { WriteAll(out_, bytes.data(), bytes.size(), -1, true); }

std::string Tty::read() const {
  std::string bytes;
  char buffer[1024];
  for (;;) {
    const ssize_t n = ::read(in_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (static_cast<std::size_t>(n) < sizeof buffer) break;
  }
  return bytes;
}

bool Tty::size(int& columns, int& rows, int& pixelWidth, int& pixelHeight) const {
  winsize ws{};
  if (::ioctl(out_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  columns = ws.ws_col;
  rows = ws.ws_row;
  pixelWidth = ws.ws_xpixel;
  pixelHeight = ws.ws_ypixel;
  return true;
}

}  // namespace frontends::terminal
