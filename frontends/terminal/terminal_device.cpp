#include "frontends/terminal/terminal_device.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>

#include "frontends/shared/driver.h"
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
// How long the terminal's answers about its images are waited for at the start, at most: they
// come at once, but over a slow connection a round trip takes its time.
constexpr int AnswerMs = 400;
// Ctrl+Z, which the terminal sends as a byte in raw mode.
constexpr std::uint8_t CtrlZ = 26;

// The terminal's title is kept on its own stack while the program sets it, and put back after.
constexpr const char* TitlePush = "\x1b[22;2t";
constexpr const char* TitlePop = "\x1b[23;2t";

// The title as an OSC 2 sequence. A lesson's title is text from a file: a control character in
// it could end the sequence and send the rest to the terminal as commands, so none goes through.
std::string TitleSequence(const std::string& title) {
  std::string out = "\x1b]2;";
  for (const char c : title) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
  return out + "\x07";
}

}  // namespace

bool StandardStreamsAreTerminals() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

TerminalOpening OpenTerminal(const TerminalSettings& settings) {
  TerminalOpening opening;
  const TerminalKind kind = DetectTerminal(environ);
  if (!kind.refusal.empty()) {
    opening.error = kind.refusal;
    return opening;
  }
  const ColourDepth depth = settings.colours.value_or(kind.depth);
  auto device = std::make_unique<TerminalDevice>(settings, STDIN_FILENO, STDOUT_FILENO, depth,
                                                 settings.pixels.value_or(PixelMode::Off), kind.symbols);
  if (device->start(opening.error)) opening.device = std::move(device);
  return opening;
}

TerminalDevice::TerminalDevice(const TerminalSettings& settings, int in, int out, ColourDepth depth, PixelMode pixels,
                               SymbolSet symbols)
    : settings_(settings), tty_(in, out), painter_(depth, pixels, symbols) {
  // SIGINT, SIGTERM and a hang-up end the program at its next blocking point, the terminal put
  // back on the way out.
  NoteInterrupts();
}

TerminalDevice::~TerminalDevice() { leave(); }

void TerminalDevice::leave() {
  if (tty_.entered()) {
    tty_.write(painter_.clearImages());
    if (!title_.empty()) tty_.write(TitlePop);
  }
  tty_.leave();
}

bool TerminalDevice::start(std::string& error) {
  if (!tty_.enter(error)) return false;
  if (!settings_.pixels) {
    // Images only where the terminal itself says that it draws them.
    const TerminalAnswers said = AskTerminal(tty_.in(), tty_.out(), AnswerMs);
    painter_.usePixels(said.kitty   ? PixelMode::Kitty
                       : said.sixel ? PixelMode::Sixel
                                    : PixelMode::Off,
                       said.maxWidth, said.maxHeight, said.cellWidth, said.cellHeight);
    for (const machine::Key& k : decoder_.feed(said.typed)) typedEarly_.push_back(k);
  }
  takeSize(nullptr);
  return true;
}

void TerminalDevice::takeSize(DeviceInput* input) {
  int columns = 0, rows = 0, pixelWidth = 0, pixelHeight = 0;
  if (!tty_.size(columns, rows, pixelWidth, pixelHeight)) {
    columns = MinColumns;
    rows = MinRows;
  }
  painter_.resize(columns, rows, pixelWidth, pixelHeight);
  if (input) input->redraw = true;
}

double TerminalDevice::frameMs(const machine::Adapter& adapter) const {
  (void)adapter;  // (an image goes in the tiles that changed, as characters go in their cells)
  return settings_.speed == 0 ? MinFrameMs : std::max(MinFrameMs, 1000.0 / settings_.speed);
}

void TerminalDevice::suspend(DeviceInput& input, bool wholeGroup) {
  // The shell gets its terminal back as it was before anything stops, since a shell that sees
  // the job stop takes the terminal at once; on resume the screen is drawn afresh.
  leave();
  TerminalSignals::Suspend(wholeGroup);
  resume(input);
}

void TerminalDevice::resume(DeviceInput& input) {
  std::string error;
  if (tty_.entered()) {
    tty_.retake();
  } else if (!tty_.enter(error)) {
    terminalGone_ = true;
  } else if (!title_.empty()) {
    tty_.write(std::string(TitlePush) + TitleSequence(title_));
  }
  painter_.invalidate();
  takeSize(&input);
}

void TerminalDevice::handleSignals(DeviceInput& input) {
  for (const int sig : signals_.take()) {
    switch (sig) {
      case SIGTSTP: suspend(input, false); break;
      case SIGCONT: resume(input); break;
      case SIGWINCH: takeSize(&input); break;
      default: break;
    }
  }
}

void TerminalDevice::readKeys(const machine::Clock& clock, DeviceInput& input) {
  const std::string bytes = tty_.read();
  if (bytes.empty()) {
    // Readable yet empty: the terminal has gone, as with a hang-up.
    terminalGone_ = true;
    return;
  }
  for (const machine::Key& k : decoder_.feed(bytes)) {
    if (k == machine::Key{CtrlZ, 0}) {
      // Suspended as the terminal itself would suspend the job (its signal keys are off): the
      // whole process group stops, so that a script around the program stops with it.
      suspend(input, true);
      continue;
    }
    input.typed.push_back(k);
  }
  escapeSince_ = decoder_.pending() ? clock.now() : -1;
}

void TerminalDevice::play(machine::Speaker& speaker, double now) {
  auto& pending = speaker.pending;
  bool bell = false;
  while (!pending.empty() && pending.front().start <= now) {
    bell = bell || (pending.front().frequency > 0 && !settings_.quiet);
    pending.pop_front();
  }
  nextTone_ = pending.empty() ? -1 : pending.front().start;
  if (bell) tty_.write("\a");
}

void TerminalDevice::present(const machine::Adapter& adapter) {
  const std::string out = painter_.paint(adapter);
  if (!out.empty()) tty_.write(out);
}

void TerminalDevice::showLesson(LessonStatus status, const std::string& title) {
  const bool first = title_.empty();
  title_ = "Circulus - " + LessonNote(status, title);
  tty_.write((first ? std::string(TitlePush) : std::string()) + TitleSequence(title_));
}

void TerminalDevice::wait(machine::Clock& clock, double until, DeviceInput& input) {
  const double now = clock.now();
  double wake = until;
  auto earlier = [&](double t) {
    if (t >= 0 && (wake < 0 || t < wake)) wake = t;
  };
  earlier(nextTone_);
  if (escapeSince_ >= 0) earlier(escapeSince_ + EscapeMs);
  int timeout = -1;
  if (wake >= 0) timeout = static_cast<int>(std::ceil(std::max(0.0, wake - now)));
  // Keys typed while the terminal was asked about itself.
  input.typed.insert(input.typed.end(), typedEarly_.begin(), typedEarly_.end());
  typedEarly_.clear();
  pollfd fds[3] = {{tty_.in(), POLLIN, 0}, {signals_.fd(), POLLIN, 0}, {InterruptWakeFd(), POLLIN, 0}};
  // An interrupt already noted ends the wait at once; its byte in the pipe wakes a later one.
  if (InterruptSignal() != 0) timeout = 0;
  const int ready = ::poll(fds, 3, timeout);
  if (ready > 0) {
    if (fds[1].revents & POLLIN) handleSignals(input);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readKeys(clock, input);
  }
  if (escapeSince_ >= 0 && clock.now() - escapeSince_ >= EscapeMs) {
    for (const machine::Key& k : decoder_.expire()) input.typed.push_back(k);
    escapeSince_ = -1;
  }
  EndIfInterrupted();
  if (terminalGone_) throw machine::ProgramEnd{128 + SIGHUP, "the terminal has gone"};
}

bool TerminalDevice::showEnd(const machine::Adapter&, const machine::ProgramEnd&) {
  leave();
  return false;
}

}  // namespace frontends::terminal
