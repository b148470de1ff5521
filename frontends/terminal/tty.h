#pragma once
#include <string>
#include <string_view>

#include <termios.h>

namespace frontends::terminal {

// The terminal that the program runs in, as the front-end uses it: raw mode (no echo, no line
// editing, no signal keys, so Ctrl+C arrives as a byte), the alternate screen, the cursor hidden
// and bracketed paste off; and everything put back as it was found by `leave`, on every way out:
// the destructor, exit(), and from the handler of each signal that ends the process at once by
// default (faults, SIGABRT, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE and the others), which then lets
// the signal take its course; a signal that the program handles or ignores is left to that.
// While the terminal is taken, what the program writes on standard error (when that is a
// terminal too) is kept aside and shown on the normal screen when the terminal is left, so that
// a message outlives the alternate screen. One device may be entered at a time in a process.
class Tty {
 public:
  Tty(int in, int out) : in_(in), out_(out) {}
  ~Tty() { leave(); }
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Takes the terminal; false, with `error` set, when the input is no terminal.
  bool enter(std::string& error);
  // Puts the terminal back as `enter` found it (also when it was never entered: nothing).
  void leave();
  // After the process was stopped and continued: raw mode and the alternate screen again, in
  // case the shell changed them meanwhile (the screen is cleared).
  void retake();
  bool entered() const { return entered_; }
  // Bytes that putting the terminal back writes first (its title, modes the program changed),
  // on every way out; at most MaxRestore of them.
  static constexpr std::size_t MaxRestore = 256;
  void restoreAlso(std::string_view bytes);

  // Writes all of `bytes` (waiting in poll while the terminal is slow, but not once SIGINT,
  // SIGTERM or a hang-up has come); a terminal that is gone is no error here: the hang-up ends
  // the program on its own.
  void write(std::string_view bytes) const;
  // Reads what is waiting, without blocking; empty when nothing is.
  std::string read() const;
  // The size in cells, and in pixels where the terminal tells it (else 0); false when unknown.
  bool size(int& columns, int& rows, int& pixelWidth, int& pixelHeight) const;

  int in() const { return in_; }
  int out() const { return out_; }

  // What `enter` writes after taking raw mode, and what `leave` writes before giving it back.
  static const char* const EnterSequence;
  static const char* const LeaveSequence;

 private:
  int in_, out_;
  bool entered_ = false;
  termios raw_{};
};

}  // namespace frontends::terminal
