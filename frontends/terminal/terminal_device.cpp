#include "frontends/terminal/terminal_device.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <memory>

#include "frontends/shared/driver.h"
#include "frontends/shared/interrupt.h"
#include "frontends/shared/own_keys.h"
#include "frontends/terminal/caption_rows.h"
#include "frontends/terminal/terminal_detect.h"
#include "frontends/terminal/terminal_query.h"
#include "machine/program_end.h"
#include "machine/shown_text.h"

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
// How long the terminal's answers to the last frames are waited for when it is given back: an
// answer that came later would be typed into the shell.
constexpr int LeaveAnswerMs = 1000;
// Ctrl+Z, which the terminal sends as a byte in raw mode.
constexpr std::uint8_t CtrlZ = 26;

// The terminal's title is kept on its own stack while the program sets it, and put back after.
constexpr const char* TitlePush = "\x1b[22;2t";
constexpr const char* TitlePop = "\x1b[23;2t";

// The title as an OSC 2 sequence. A lesson's title is text from a file: a control character in
// it (C0, DEL, C1 in its 8-bit or its UTF-8 form) could end the sequence and send the rest to
// the terminal as commands, so none goes through; without UTF-8 nothing beyond ASCII does.
std::string TitleSequence(const std::string& title, bool utf8) {
  return "\x1b]2;" + machine::ShownText(title, machine::ShownTextChars, utf8) + "\x07";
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
  auto device = std::make_unique<TerminalDevice>(settings, STDIN_FILENO, STDOUT_FILENO, kind);
  if (device->start(opening.error)) opening.device = std::move(device);
  return opening;
}

TerminalDevice::TerminalDevice(const TerminalSettings& settings, int in, int out, const TerminalKind& kind)
    : settings_(settings),
      tty_(in, out),
      output_(out),
      kind_(kind),
      painter_(std::make_unique<ScreenPainter>(settings.colours.value_or(kind.depth), PixelMode::Off, kind.symbols)) {
  // SIGINT, SIGTERM and a hang-up end the program at its next blocking point, the terminal put
  // back on the way out.
  NoteInterrupts();
}

TerminalDevice::~TerminalDevice() { leave(); }

void TerminalDevice::leave() {
  // (what was kept of a frame is dropped, and the title, the modes and the images go back on
  // the way, as on every other way out)
  takeOwedAnswers();
  output_.discard();
  tty_.leave();
}

void TerminalDevice::takeOwedAnswers() {
  // The terminal still owes the answers to frames it was sent: they are read here, still in
  // raw mode, rather than reach the shell after the program (or while it is stopped) as typed
  // text. Keys that come with them are kept for the program's next wait.
  if (!tty_.entered()) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LeaveAnswerMs);
  while (output_.answersOwed() > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd in = {tty_.in(), POLLIN, 0};
    const int ready = ::poll(&in, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    const std::string read = tty_.read();
    if (read.empty()) return;  // the terminal has gone
    for (const machine::Key& k : decoder_.feed(output_.takeAnswers(read))) typedEarly_.push_back(k);
  }
}

void TerminalDevice::keepRestore() {
  // A cancel first: a frame cut short would otherwise take what follows for its own.
  std::string back = "\x18" + painter_->clearImages();
  if (!title_.empty()) back += TitlePop;
  tty_.restoreAlso(back + modesBack_);
}

void TerminalDevice::useAnswers(const TerminalAnswers& said) {
  // (the Linux console answers nothing more; one said to be it is taken at its word)
  const ColourDepth depth = settings_.colours.value_or(kind_.console ? kind_.depth : AnsweredDepth(kind_.depth, said));
  // Colours asked for, or found beyond what terminfo said, bring the symbols they can show.
  const bool raised = depth != kind_.depth;
  const SymbolSet symbols = !kind_.utf8 ? SymbolSet::Ascii : raised ? SymbolsFor(depth) : kind_.symbols;
  const bool multiplexer = InMultiplexer(kind_.multiplexer, said);
  const PixelMode found = said.kitty                   ? PixelMode::Kitty
                          : said.sixel && !multiplexer ? PixelMode::Sixel
                                                       : PixelMode::Off;
  const PixelMode pixels = settings_.pixels.value_or(found);
  painter_ = std::make_unique<ScreenPainter>(depth, pixels, symbols);
  painter_->useChart(settings_.chart);
  painter_->usePixels(pixels, said.maxWidth, said.maxHeight, said.cellWidth, said.cellHeight);
  titles_ = TitleComesBack(kind_, said);
  modesBack_.clear();
  if (said.bracketedPaste == 1) modesBack_ += "\x1b[?2004h";
  if (pixels == PixelMode::Sixel && said.sixelDisplay == 1) {
    // Sixel images at the cursor, not all at the top left: the display mode off while it runs.
    output_.send("\x1b[?80l");
    modesBack_ += "\x1b[?80h";
  }
  keepRestore();
}

bool TerminalDevice::start(std::string& error) {
  if (!tty_.enter(error)) return false;
  const TerminalAnswers said = AskTerminal(tty_.in(), tty_.out(), AnswerMs, kind_.multiplexer);
  useAnswers(said);
  output_.useAcknowledgements(said.status);
  for (const machine::Key& k : decoder_.feed(said.typed)) typedEarly_.push_back(k);
  takeSize(nullptr);
  return true;
}

void TerminalDevice::takeSize(DeviceInput* input) {
  int columns = 0, rows = 0, pixelWidth = 0, pixelHeight = 0;
  if (!tty_.size(columns, rows, pixelWidth, pixelHeight)) {
    columns = MinColumns;
    rows = MinRows;
  }
  columns_ = columns;
  rows_ = rows;
  captionRows_ = CaptionRows(rows, !caption_.text.empty() || caption_.waiting);
  captionDue_ = true;
  const int screenRows = rows - captionRows_;
  painter_->resize(columns, screenRows, pixelWidth, rows > 0 ? pixelHeight * screenRows / rows : 0);
  if (input) input->redraw = true;
}

void TerminalDevice::showCaption(const LessonCaption& caption) {
  const int before = captionRows_;
  caption_ = caption;
  if (CaptionRows(rows_, !caption_.text.empty() || caption_.waiting) != before) {
    // The screen gives up its spare rows to the caption, or takes them back, and is drawn
    // again whole, over what stood there.
    painter_->invalidate();
    takeSize(nullptr);
  }
  captionDue_ = true;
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
  } else {
    if (!title_.empty()) output_.send(std::string(TitlePush) + TitleSequence(title_, kind_.utf8));
    keepRestore();
  }
  painter_->invalidate();
  takeSize(&input);
}

void TerminalDevice::handleSignals(DeviceInput& input) {
  for (const int sig : signals_.take()) {
    switch (sig) {
      case SIGTSTP: suspend(input, false); break;
      case SIGCONT: resume(input); break;
      case SIGWINCH:
        takeSize(&input);
        askImageSize();
        break;
      default: break;
    }
  }
}

void TerminalDevice::askImageSize() {
  // The largest sixel image may have grown with the window (xterm's does); kitty's have none.
  if (painter_->pixels() != PixelMode::Sixel) return;
  output_.send("\x1b[?2;1;0S");
  imageSizeAsked_ = true;
}

std::string TerminalDevice::takeImageSize(const std::string& bytes) {
  if (!imageSizeAsked_) return bytes;
  const TerminalAnswers said = ReadAnswers(bytes);
  if (said.maxWidth > 0) {
    imageSizeAsked_ = false;
    painter_->useImageSize(said.maxWidth, said.maxHeight);
  }
  return said.typed;
}

void TerminalDevice::readKeys(const machine::Clock& clock, DeviceInput& input) {
  const std::string read = tty_.read();
  if (read.empty()) {
    // Readable yet empty: the terminal has gone, as with a hang-up.
    terminalGone_ = true;
    return;
  }
  const std::string bytes = takeImageSize(output_.takeAnswers(read));
  for (const machine::Key& k : decoder_.feed(bytes)) {
    if (settings_.chart != nullptr && OwnKeyOf(k) == OwnKey::ToggleChart) {
      // The front-end's own key: the chart hidden or shown, the screen laid out again.
      settings_.chart->toggle();
      painter_->invalidate();
      input.redraw = true;
      continue;
    }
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
  if (bell) output_.send("\a");
}

void TerminalDevice::present(const machine::Adapter& adapter) {
  if (!output_.ready()) {
    dropped_ = true;
    return;
  }
  std::string out = painter_->paint(adapter);
  // A frame that cleared the terminal cleared the caption's rows too.
  if (out.find("\x1b[2J") != std::string::npos) captionDue_ = true;
  if (captionDue_ && captionRows_ > 0) out += CaptionRowsText(caption_, columns_, rows_, captionRows_);
  captionDue_ = false;
  output_.sendFrame(out);
}

void TerminalDevice::showLesson(LessonStatus status, const std::string& title) {
  if (status == LessonStatus::None) return;  // the terminal's title is left alone
  if (!titles_) return;  // a title that would stay after the program: none
  const bool first = title_.empty();
  title_ = "Circulus - " + LessonNote(status, title);
  output_.send((first ? std::string(TitlePush) : std::string()) + TitleSequence(title_, kind_.utf8));
  if (first) keepRestore();
}

int TerminalDevice::timeoutUntil(const machine::Clock& clock, double until) {
  double wake = until;
  auto earlier = [&](double t) {
    if (t >= 0 && (wake < 0 || t < wake)) wake = t;
  };
  earlier(nextTone_);
  if (escapeSince_ >= 0) earlier(escapeSince_ + EscapeMs);
  int timeout = -1;
  if (wake >= 0) timeout = static_cast<int>(std::ceil(std::max(0.0, wake - clock.now())));
  // A dropped frame is looked after as soon as the terminal may be ready for it.
  const int ready = dropped_ ? output_.msUntilReady() : -1;
  if (ready >= 0 && (timeout < 0 || ready < timeout)) timeout = ready;
  // An interrupt already noted ends the wait at once; its byte in the pipe wakes a later one.
  return InterruptSignal() != 0 ? 0 : timeout;
}

void TerminalDevice::wait(machine::Clock& clock, double until, DeviceInput& input) {
  const int timeout = timeoutUntil(clock, until);
  // Keys typed while the terminal was asked about itself.
  input.typed.insert(input.typed.end(), typedEarly_.begin(), typedEarly_.end());
  typedEarly_.clear();
  pollfd fds[4] = {{tty_.in(), POLLIN, 0},
                   {signals_.fd(), POLLIN, 0},
                   {InterruptWakeFd(), POLLIN, 0},
                   {output_.pollFd(), POLLOUT, 0}};
  const int ready = ::poll(fds, 4, timeout);
  if (ready > 0) {
    if (fds[1].revents & POLLIN) handleSignals(input);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readKeys(clock, input);
    if (fds[3].revents & POLLOUT) output_.flush();
  }
  if (escapeSince_ >= 0 && clock.now() - escapeSince_ >= EscapeMs) {
    for (const machine::Key& k : decoder_.expire()) input.typed.push_back(k);
    escapeSince_ = -1;
  }
  if (dropped_ && output_.ready()) {
    dropped_ = false;
    input.redraw = true;
  }
  // A hang-up, said as the signal of one is.
  if (terminalGone_) input.end = machine::ProgramEnd{128 + SIGHUP, "interrupted by " + SignalName(SIGHUP)};
}

bool TerminalDevice::showEnd(const machine::Adapter&, const machine::ProgramEnd&) {
  leave();
  return false;
}

}  // namespace frontends::terminal
