#include "frontends/terminal/terminal_front_end.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>

#include "frontends/shared/interrupt.h"
#include "frontends/terminal/terminal_detect.h"
#include "frontends/terminal/terminal_query.h"
#include "machine/program_end.h"

extern char** environ;

namespace frontends::terminal {

namespace {

// How long a lone Esc waits for the rest of a sequence before it counts as the Esc key; long
// enough for a sequence split over a slow connection, short enough not to be noticed.
constexpr double EscapeMs = 50;
// The most frames a second, whatever the pace: more would only fill a slow connection.
constexpr double MinFrameMs = 1000.0 / 60;
// An image is a whole screen of pixels each time, where characters are only what changed.
constexpr double MinImageFrameMs = 100;
// How long the terminal's answers about its images are waited for at the start, at most: they
// come at once, but over a slow connection a round trip takes its time.
constexpr int AnswerMs = 400;
// Ctrl+Z, which the terminal sends as a byte in raw mode.
constexpr std::uint8_t CtrlZ = 26;

}  // namespace

bool StandardStreamsAreTerminals() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

TerminalOpening OpenTerminal(const TerminalSettings& settings, KeyScript script) {
  TerminalOpening opening;
  const TerminalKind kind = DetectTerminal(environ);
  if (!kind.refusal.empty()) {
    opening.error = kind.refusal;
    return opening;
  }
  const ColourDepth depth = settings.colours.value_or(kind.depth);
  auto fe = std::make_unique<TerminalFrontEnd>(settings, std::move(script), STDIN_FILENO, STDOUT_FILENO, depth,
                                               settings.pixels.value_or(PixelMode::Off), kind.symbols);
  if (!fe->start(opening.error)) return opening;
  opening.frontEnd = std::move(fe);
  return opening;
}

TerminalFrontEnd::TerminalFrontEnd(const TerminalSettings& settings, KeyScript script, int in, int out,
                                   ColourDepth depth, PixelMode pixels, SymbolSet symbols)
    : settings_(settings), script_(std::move(script)), device_(in, out), painter_(depth, pixels, symbols) {
  // SIGINT, SIGTERM and a hang-up end the program at its next blocking point, the terminal put
  // back on the way out.
  NoteInterrupts();
}

TerminalFrontEnd::~TerminalFrontEnd() {
  if (device_.entered()) device_.write(painter_.clearImages());
  device_.leave();
}

bool TerminalFrontEnd::start(std::string& error) {
  if (!device_.enter(error)) return false;
  if (!settings_.pixels) {
    // Images only where the terminal itself says that it draws them.
    const TerminalAnswers said = AskTerminal(device_.in(), device_.out(), AnswerMs);
    painter_.usePixels(said.kitty ? PixelMode::Kitty : said.sixel ? PixelMode::Sixel : PixelMode::Off, said.maxWidth,
                       said.maxHeight, said.cellWidth, said.cellHeight);
    for (const machine::Key& k : decoder_.feed(said.typed)) typed_.push_back(k);
  }
  takeSize();
  dirty_ = true;
  return true;
}

void TerminalFrontEnd::takeSize() {
  int columns = 0, rows = 0, pixelWidth = 0, pixelHeight = 0;
  if (!device_.size(columns, rows, pixelWidth, pixelHeight)) {
    columns = MinColumns;
    rows = MinRows;
  }
  painter_.resize(columns, rows, pixelWidth, pixelHeight);
  dirty_ = true;
}

double TerminalFrontEnd::frameMs(const machine::Pc& pc) const {
  const double least = painter_.sendsImage(pc.adapter) ? MinImageFrameMs : MinFrameMs;
  return settings_.speed == 0 ? least : std::max(least, 1000.0 / settings_.speed);
}

void TerminalFrontEnd::throwIfEnding() const {
  EndIfInterrupted();
  if (terminalGone_) throw machine::ProgramEnd{128 + SIGHUP, "the terminal has gone"};
}

void TerminalFrontEnd::handleSignals() {
  for (const int sig : signals_.take()) {
    switch (sig) {
      case SIGTSTP:
        // Suspended: the shell gets its terminal back as it was; on resume the screen is
        // drawn afresh.
        device_.write(painter_.clearImages());
        device_.leave();
        TerminalSignals::Suspend();
        [[fallthrough]];
      case SIGCONT: {
        std::string error;
        if (device_.entered()) {
          device_.retake();
        } else if (!device_.enter(error)) {
          terminalGone_ = true;
        }
        painter_.invalidate();
        takeSize();
        break;
      }
      case SIGWINCH: takeSize(); break;
      default: break;
    }
  }
}

void TerminalFrontEnd::readKeys(machine::Pc& pc) {
  const std::string bytes = device_.read();
  if (bytes.empty()) {
    // Readable yet empty: the terminal has gone, as with a hang-up.
    terminalGone_ = true;
    return;
  }
  for (const machine::Key& k : decoder_.feed(bytes)) {
    if (k == machine::Key{CtrlZ, 0}) {
      // Suspended as the terminal itself would suspend the job (its signal keys are off): the
      // whole process group gets SIGTSTP, this process through its handler like any other.
      ::kill(0, SIGTSTP);
      continue;
    }
    typed_.push_back(k);
  }
  escapeSince_ = decoder_.pending() ? pc.clock.now() : -1;
}

void TerminalFrontEnd::deliverKeys(machine::Pc& pc) {
  if (escapeSince_ >= 0 && pc.clock.now() - escapeSince_ >= EscapeMs) {
    for (const machine::Key& k : decoder_.expire()) typed_.push_back(k);
    escapeSince_ = -1;
  }
  // The script's keys come first; what was typed meanwhile waits behind them.
  if (!script_.usedUp()) return;
  while (!typed_.empty()) {
    pc.keyboard.push(typed_.front());
    typed_.pop_front();
  }
}

void TerminalFrontEnd::takeTones(machine::Pc& pc) {
  const double now = pc.clock.now();
  auto& pending = pc.speaker.pending;
  while (!pending.empty() && pending.front().start <= now) {
    if (pending.front().frequency > 0 && !settings_.quiet) bell_ = true;
    pending.pop_front();
  }
}

void TerminalFrontEnd::present(machine::Pc& pc) {
  std::string out = painter_.paint(pc.adapter);
  presentedCount_ = pc.adapter.changeCount();
  dirty_ = false;
  lastPresent_ = pc.clock.now();
  if (bell_) {
    out += '\a';
    bell_ = false;
  }
  if (!out.empty()) device_.write(out);
}

void TerminalFrontEnd::presentIfDue(machine::Pc& pc) {
  takeTones(pc);
  if (frameWanted(pc) && pc.clock.now() - lastPresent_ >= frameMs(pc)) {
    present(pc);  // the bell goes with the frame
  } else if (bell_) {
    device_.write("\a");
    bell_ = false;
  }
}

void TerminalFrontEnd::waitEvents(machine::Pc& pc, double until) {
  const double now = pc.clock.now();
  double wake = until;
  auto earlier = [&](double t) {
    if (t >= 0 && (wake < 0 || t < wake)) wake = t;
  };
  if (frameWanted(pc)) earlier(lastPresent_ + frameMs(pc));
  if (!pc.speaker.pending.empty()) earlier(pc.speaker.pending.front().start);
  if (escapeSince_ >= 0) earlier(escapeSince_ + EscapeMs);
  int timeout = -1;
  if (wake >= 0) timeout = static_cast<int>(std::ceil(std::max(0.0, wake - now)));
  pollfd fds[3] = {{device_.in(), POLLIN, 0}, {signals_.fd(), POLLIN, 0}, {InterruptWakeFd(), POLLIN, 0}};
  // An interrupt already noted ends the wait at once; its byte in the pipe wakes a later one.
  if (InterruptSignal() != 0) timeout = 0;
  const int ready = ::poll(fds, 3, timeout);
  if (ready > 0) {
    if (fds[1].revents & POLLIN) handleSignals();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readKeys(pc);
  }
  deliverKeys(pc);
}

void TerminalFrontEnd::poll(machine::Pc& pc) {
  waitEvents(pc, pc.clock.now());  // a look, without waiting
  throwIfEnding();
  if (auto k = script_.nextForPoll()) pc.keyboard.push(*k);
  deliverKeys(pc);
  presentIfDue(pc);
  if (!pace_.paced()) return;
  const double deadline = pace_.nextStep(pc.clock.now());
  while (pc.clock.now() < deadline) {
    waitEvents(pc, deadline);
    throwIfEnding();
    presentIfDue(pc);
  }
}

void TerminalFrontEnd::waitForKey(machine::Pc& pc) {
  waitEvents(pc, pc.clock.now());
  throwIfEnding();
  presentIfDue(pc);
  if (!script_.usedUp()) {
    // A script's answer is typed at a pace a class can follow (unless the pace is off).
    const double due = pace_.nextTyped(script_, pc.clock.now());
    while (pc.clock.now() < due) {
      waitEvents(pc, due);
      throwIfEnding();
      presentIfDue(pc);
    }
    if (auto k = script_.nextForWait()) {
      pc.keyboard.push(*k);
      pace_.typed(pc.clock.now());
      return;
    }
  }
  while (pc.keyboard.empty()) {
    waitEvents(pc, -1);
    throwIfEnding();
    presentIfDue(pc);
  }
}

void TerminalFrontEnd::waitUntil(machine::Pc& pc, double time) {
  waitEvents(pc, pc.clock.now());
  throwIfEnding();
  presentIfDue(pc);
  while (pc.clock.now() < time) {
    waitEvents(pc, time);
    throwIfEnding();
    presentIfDue(pc);
  }
}

void TerminalFrontEnd::showEnd(machine::Pc& pc, const machine::ProgramEnd& end) {
  (void)pc;
  (void)end;
  // Back to the normal screen at once, where what the program said on the way out shows.
  if (device_.entered()) device_.write(painter_.clearImages());
  device_.leave();
}

}  // namespace frontends::terminal
