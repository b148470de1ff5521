#pragma once
#include <csignal>
#include <vector>

namespace frontends::terminal {

// The signals that a program in a terminal must answer beyond those that end it (noted by the
// front-ends' shared interrupt handling): SIGTSTP (to suspend), SIGCONT (to take the terminal
// again and redraw) and SIGWINCH (to redraw at the new size), noted by their handlers and
// handed to the front-end through a pipe that its poll waits on as well as on the keys. One
// instance at a time; the destructor puts the signals' earlier handling back.
class TerminalSignals {
 public:
  TerminalSignals();
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The descriptor that becomes readable when a signal was noted.
  int fd() const;
  // The signals noted since the last call, in order.
  std::vector<int> take();
  // Stops the process as SIGTSTP would by default (with `wholeGroup`, its whole process group,
  // as the terminal's suspend key does), and returns when it is continued.
  static void Suspend(bool wholeGroup);
};

}  // namespace frontends::terminal
