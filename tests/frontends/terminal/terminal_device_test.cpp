#include "frontends/terminal/terminal_device.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include "frontends/shared/driver.h"
#include "frontends/shared/interrupt.h"
#include "frontends/terminal/terminal_query.h"
#include "machine/program_end.h"
#include "tests/frontends/terminal/vterm_screen.h"

namespace {

using namespace frontends::terminal;

// A pseudo-terminal: the front-end gets its terminal side, the test plays the user at the other
// and collects everything written, so that the front-end never blocks on a full terminal. It
// answers each round of questions (each request of the primary device attributes) with the
// next of `answers`, and then as a plain VT220; with `statusReports`, each status request too,
// in the order asked.
class Pty {
 public:
  explicit Pty(std::vector<std::string> answers = {}, bool statusReports = false)
      : answers_(std::move(answers)), statusReports_(statusReports) {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("no pty");
    reader_ = std::thread([this] { readAndAnswer(); });
  }
  ~Pty() {
    stop_ = true;
    reader_.join();
    ::close(slave_);
    ::close(master_);
  }
  int terminal() const { return slave_; }
  void type(const std::string& bytes) const {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void resize(int columns, int rows) const {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  // Bytes written to the terminal and not yet read from it: what a shell would read next (also
  // an unfinished line, which line editing would hold back).
  int unread() const {
    termios cooked{};
    ::tcgetattr(slave_, &cooked);
    termios raw = cooked;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    ::tcsetattr(slave_, TCSANOW, &raw);
    int n = 0;
    ::ioctl(slave_, FIONREAD, &n);
    ::tcsetattr(slave_, TCSANOW, &cooked);
    return n;
  }
  // Waits until the terminal has been sent `bytes` (and every answer up to them is written).
  void waitForOutput(std::string_view bytes) {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (output_.find(bytes) != std::string::npos) return;
      }
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 5);
    }
  }
  // Everything written so far. The pty hands bytes on to its other side in its own time, so a
  // mark is written after them and waited for: once it has come, so has all that went before.
  std::string output() {
    const ssize_t w = ::write(slave_, Mark.data(), Mark.size());
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (w != static_cast<ssize_t>(Mark.size()) || output_.find(Mark, marksSeen_) != std::string::npos) {
          marksSeen_ = output_.size();
          std::string shown;
          for (std::size_t at = 0;;) {
            const std::size_t mark = output_.find(Mark, at);
            shown.append(output_, at, mark == std::string::npos ? std::string::npos : mark - at);
            if (mark == std::string::npos) return shown;
            at = mark + Mark.size();
          }
        }
      }
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 1);
    }
  }

 private:
  void readAndAnswer() {
    char buffer[4096];
    std::size_t asked = 0;  // where the next request of the attributes is looked for
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      output_.append(buffer, static_cast<std::size_t>(n));
      for (;;) {
        const std::size_t attributes = output_.find("\x1b[c", asked);
        const std::size_t status = statusReports_ ? output_.find("\x1b[5n", asked) : std::string::npos;
        if (attributes == std::string::npos && status == std::string::npos) break;
        std::string answer;
        if (status < attributes) {
          answer = "\x1b[0n";
          asked = status + 4;
        } else {
          answer = rounds_ < answers_.size() ? answers_[rounds_] : "\x1b[?62;c";
          ++rounds_;
          asked = attributes + 3;
        }
        [[maybe_unused]] const ssize_t w = ::write(master_, answer.data(), answer.size());
      }
    }
  }

  int master_ = -1, slave_ = -1;
  std::vector<std::string> answers_;
  // (an application string, which no test reads as the program's)
  static constexpr std::string_view Mark = "\x1b_pty-test-mark\x1b\\";
  std::size_t marksSeen_ = 0;  // where the next mark is looked for
  bool statusReports_;
  std::size_t rounds_ = 0;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;
};

// A terminal of full colours, in a UTF-8 locale, not in a multiplexer.
TerminalKind FullColours() {
  TerminalKind kind;
  kind.depth = ColourDepth::Full;
  return kind;
}

// The terminal under the driver, as the program has it, at its default pace; `painter` shows
// what the terminal was drawn for.
struct Started {
  explicit Started(Pty& pty, bool quiet = false, const std::string& lesson = "", chart::ChartModel* chart = nullptr) {
    TerminalSettings settings;
    settings.quiet = quiet;
    settings.chart = chart;
    settings.pixels = PixelMode::Off;  // (the test's terminal answers no questions)
    auto fe = std::make_unique<TerminalDevice>(settings, pty.terminal(), pty.terminal(), FullColours());
    std::string error;
    EXPECT_TRUE(fe->start(error)) << error;
    device = fe.get();
    auto script = frontends::KeyScript::ParseFile(lesson, "l.keys", error);
    driver = std::make_unique<frontends::Driver>(std::move(fe), std::move(*script), settings.speed);
  }
  frontends::Driver* operator->() { return driver.get(); }
  frontends::Driver& operator*() { return *driver; }
  const ScreenPainter& painter() const { return device->painter(); }

  TerminalDevice* device = nullptr;
  std::unique_ptr<frontends::Driver> driver;
};

std::vector<machine::Key> Keys(machine::Pc& pc, frontends::Driver& fe, std::size_t count) {
  std::vector<machine::Key> keys;
  while (keys.size() < count) {
    fe.waitForKey(pc);
    while (!pc.keyboard.empty()) keys.push_back(pc.keyboard.pop());
  }
  return keys;
}

TEST(TerminalDevice, RawModeWhileItRunsAndTheTerminalAsItWasAfter) {
  Pty pty;
  termios before{};
  ASSERT_EQ(::tcgetattr(pty.terminal(), &before), 0);
  {
    Started fe(pty);
    termios raw{};
    ::tcgetattr(pty.terminal(), &raw);
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u) << "no echo, no line editing, Ctrl+C a byte";
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
    machine::Pc pc(machine::ClockKind::Real);
    fe->poll(pc);  // the first frame
  }
  termios after{};
  ::tcgetattr(pty.terminal(), &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(0, std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc));
  const std::string out = pty.output();
  EXPECT_EQ(out.find(Tty::EnterSequence), 0u);
  EXPECT_EQ(out.rfind(Tty::LeaveSequence), out.size() - std::strlen(Tty::LeaveSequence));
}

// The terminal answers each frame's status request; the answer to the last one is read by the
// program before it gives the terminal back, so that it is never typed into the shell after it.
TEST(TerminalDevice, TheAnswerToTheLastFrameNeverReachesTheShell) {
  Pty pty({}, true);
  {
    Started fe(pty);
    machine::Pc pc(machine::ClockKind::Real);
    fe->poll(pc);  // a frame, and its request
  }
  pty.waitForOutput(Tty::LeaveSequence);
  EXPECT_EQ(pty.unread(), 0);
  const std::string out = pty.output();
  const std::size_t asked = out.find("\x1b[5n");
  EXPECT_NE(out.find("\x1b[5n", asked + 1), std::string::npos) << "no frame asked for an answer after the questions";
}

// Left to choose, the front-end asks the terminal, and takes images only where it says it draws
// them; what is typed while it asks is kept. Kitty's query goes only to a terminal that named
// itself kitty, and the terminal's modes are asked of one that named itself.
TEST(TerminalDevice, ImagesWhereTheTerminalSaysItDrawsThem) {
  struct Case {
    std::vector<std::string> answers;
    PixelMode mode;
    bool kittyAsked;
  };
  for (const Case& c :
       {Case{{"7\x1b[?63;1;4c", "\x1b[?2;0;800;600S\x1b[?63;1;4c"}, PixelMode::Sixel, false},
        Case{{"\x1bP>|kitty(0.26.5)\x1b\\7\x1b[?62;c", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c"}, PixelMode::Kitty, true},
        Case{{"7\x1b[?62;c"}, PixelMode::Off, false}}) {
    Pty pty(c.answers);
    TerminalDevice fe(TerminalSettings{}, pty.terminal(), pty.terminal(), FullColours());
    std::string error;
    EXPECT_TRUE(fe.start(error)) << error;
    EXPECT_EQ(fe.painter().pixels(), c.mode) << c.answers[0];
    EXPECT_EQ(pty.output().find("\x1b_G") != std::string::npos, c.kittyAsked) << c.answers[0];
    machine::Clock clock(machine::ClockKind::Real);
    frontends::DeviceInput input;
    fe.wait(clock, clock.now(), input);
    EXPECT_EQ(input.typed, (std::vector<machine::Key>{{'7', 0}}));
  }
}

// A sixel terminal grown (xterm's largest image grows with its window) is asked again for its
// largest image and for its cells (a font made larger grows the window too), and a kitty one
// for its cells; their answers, however they come among the keys, are taken.
TEST(TerminalDevice, AResizeAsksAnImageTerminalForItsCellsAndLargestImageAgain) {
  struct Case {
    std::vector<std::string> answers;
    std::optional<PixelMode> pixels;
    std::string question, answer;
    int maxWidth;
  };
  for (const Case& c : {Case{{"\x1b[?63;1;4c", "\x1b[?2;0;800;600S\x1b[?63;1;4c"},
                             std::nullopt,
                             "\x1b[16t\x1b[?2;1;0S",
                             "\x1b[6;20;10t\x1b[?2;0;1600;1200S",
                             1600},
                        Case{{}, PixelMode::Kitty, "\x1b[16t", "\x1b[6;20;10t", 1000}}) {
    Pty pty(c.answers);
    TerminalSettings settings;
    settings.pixels = c.pixels;
    TerminalDevice fe(settings, pty.terminal(), pty.terminal(), FullColours());
    std::string error;
    ASSERT_TRUE(fe.start(error)) << error;
    ASSERT_EQ(fe.painter().pixels(), c.pixels.value_or(PixelMode::Sixel));
    machine::Clock clock(machine::ClockKind::Real);
    frontends::DeviceInput input;
    const std::size_t before = pty.output().size();
    pty.resize(160, 50);
    std::raise(SIGWINCH);
    while (pty.output().find(c.question, before) == std::string::npos) fe.wait(clock, clock.now() + 20, input);
    pty.type("7" + c.answer + "8");
    while (input.typed.size() < 2) fe.wait(clock, clock.now() + 20, input);
    EXPECT_EQ(fe.painter().cellWidth(), 10);
    EXPECT_EQ(fe.painter().maxImageWidth(), c.maxWidth);
    EXPECT_EQ(input.typed, (std::vector<machine::Key>{{'7', 0}, {'8', 0}}));
  }
}

// F3, the front-ends' own key, hides and shows the live chart; the program never gets it.
TEST(TerminalDevice, F3TogglesTheChartAndIsNoKeyOfTheProgram) {
  Pty pty;
  chart::ChartModel model;
  TerminalSettings settings;
  settings.chart = &model;
  TerminalDevice fe(settings, pty.terminal(), pty.terminal(), FullColours());
  std::string error;
  ASSERT_TRUE(fe.start(error)) << error;
  machine::Clock clock(machine::ClockKind::Real);
  frontends::DeviceInput input;
  pty.type("\x1bOR7");
  while (input.typed.empty()) fe.wait(clock, clock.now() + 20, input);
  EXPECT_FALSE(model.shown());
  EXPECT_TRUE(input.redraw);
  EXPECT_EQ(input.typed, (std::vector<machine::Key>{{'7', 0}}));
}

TEST(TerminalDevice, TypedBytesArriveAsPcKeys) {
  Pty pty;
  Started fe(pty);
  machine::Pc pc(machine::ClockKind::Real);
  pty.type("7\x1b[A\x7f\r\x03");
  const std::vector<machine::Key> want = {
      {'7', 0}, {0, machine::scan::Up}, machine::BackspaceKey, machine::EnterKey, machine::CtrlCKey};
  EXPECT_EQ(Keys(pc, *fe, want.size()), want);
}

// The lesson's title in the terminal's title while it plays, what became of it after, and the
// title the terminal had put back at the end. A control character of the file goes no further.
TEST(TerminalDevice, TheTitleFollowsTheLesson) {
  Pty pty;
  auto title = [&pty] {
    VtermScreen shown(80, 25);
    shown.feed(pty.output());
    return shown.title();
  };
  {
    Started fe(pty, false, "# Starling's \x1b]2;law\n{idle 1}S");
    machine::Pc pc(machine::ClockKind::Real);
    pc.frontEnd = fe.driver.get();
    pc.pollKey();
    EXPECT_EQ(title(), "Circulus - Starling's \\x1b]2;law");
    pc.pollKey();
    EXPECT_EQ(title(), "Circulus - lesson ended: carry on");
    pc.frontEnd = nullptr;
  }
  const std::string out = pty.output();
  EXPECT_NE(out.find("\x1b[22;2t"), std::string::npos);  // kept aside
  EXPECT_LT(out.rfind("\x1b[23;2t"), out.rfind(Tty::LeaveSequence));  // and put back
}

TEST(TerminalDevice, ALoneEscIsTheEscKeyAfterAMoment) {
  Pty pty;
  Started fe(pty);
  machine::Pc pc(machine::ClockKind::Real);
  pty.type("\x1b");
  const double typed = pc.clock.now();
  const std::vector<machine::Key> esc = {machine::EscKey};
  EXPECT_EQ(Keys(pc, *fe, 1), esc);
  EXPECT_GE(pc.clock.now() - typed, 40.0);
}

TEST(TerminalDevice, AnInterruptOrTerminationEndsTheProgramWithItsStatus) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    Pty pty;
    Started fe(pty);
    machine::Pc pc(machine::ClockKind::Real);
    std::raise(sig);
    try {
      fe->waitForKey(pc);
      ADD_FAILURE() << "signal " << sig << " did not end the wait";
    } catch (const machine::ProgramEnd& end) {
      EXPECT_EQ(end.status, 128 + sig);
      EXPECT_EQ(end.message, "interrupted by " + frontends::SignalName(sig));
    }
    frontends::ForgetInterrupt();
  }
}

TEST(TerminalDevice, AResizeRedrawsAtTheNewSize) {
  Pty pty;
  Started fe(pty);
  machine::Pc pc(machine::ClockKind::Real);
  fe->poll(pc);
  pty.resize(120, 40);
  std::raise(SIGWINCH);
  fe->waitUntil(pc, pc.clock.now() + 30);
  EXPECT_EQ(fe.painter().columns(), 120);
  EXPECT_EQ(fe.painter().rows(), 40);
}

TEST(TerminalDevice, TheTuneRingsTheBellUnlessQuiet) {
  for (bool quiet : {false, true}) {
    Pty pty;
    Started fe(pty, quiet);
    machine::Pc pc(machine::ClockKind::Real);
    fe->poll(pc);
    const std::size_t before = pty.output().size();
    pc.speaker.play(1047, 20, pc.clock.now());
    pc.speaker.play(0, 20, pc.clock.now());
    pc.speaker.play(1175, 20, pc.clock.now());
    fe->waitUntil(pc, pc.clock.now() + 80);
    const std::string out = pty.output().substr(before);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), quiet ? 0 : 2) << "quiet " << quiet;
  }
}

}  // namespace

namespace {

// A crash, or a signal whose default ends the process, while the terminal is taken: the handler
// puts it back (its title and modes first) before the signal ends the process (by the signal
// itself, or by the sanitizers' report of it).
TEST(TtyDeathTest, ACrashOrAnEndingSignalPutsTheTerminalBack) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (int sig : {SIGSEGV, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE}) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    ::tcgetattr(slave, &before);
    EXPECT_EXIT(
        {
          Tty device(slave, slave);
          std::string error;
          if (!device.enter(error)) std::_Exit(0);
          device.restoreAlso("\x1b[23;2t");
          std::raise(sig);
        },
        [](int status) { return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0); }, "");
    termios after{};
    ::tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "signal " << sig;
    EXPECT_EQ(after.c_iflag, before.c_iflag) << "signal " << sig;
    // What the child wrote, as it arrives (in more than one piece, maybe), until the terminal
    // is put back or nothing more has come for long enough that nothing will.
    const std::string restored = std::string("\x1b[23;2t") + Tty::LeaveSequence;
    std::string out;
    pollfd p{master, POLLIN, 0};
    while (out.find(restored) == std::string::npos && ::poll(&p, 1, 30000) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_NE(out.find(restored), std::string::npos) << "signal " << sig;
    ::close(slave);
    ::close(master);
  }
}

}  // namespace

namespace {

// The text of one row of what the terminal shows, its blanks at the end left out.
std::string RowText(const VtermScreen& shown, int row, int columns) {
  std::string text;
  for (int c = 0; c < columns; ++c) text += static_cast<char>(shown.ch(row, c) < 0x80 ? shown.ch(row, c) : '?');
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A terminal taller than the screen shows the lesson's caption on its spare rows, the screen
// keeping its 25 rows above them; the caption's escapes never reach the terminal, and a pause
// says so until a key goes on.
TEST(TerminalDevice, TheCaptionStandsOnTheRowsUnderTheScreen) {
  Pty pty;
  pty.resize(80, 28);
  Started fe(pty, true, "#: Watch \x1b[2J the pressure\n{idle 2}{pause}S");
  machine::Pc pc(machine::ClockKind::Real);
  pc.frontEnd = fe.driver.get();
  auto shown = [&pty] {
    auto screen = std::make_unique<VtermScreen>(80, 28);
    screen->feed(pty.output());
    return screen;
  };
  pc.pollKey();
  pc.pollKey();
  EXPECT_EQ(fe.painter().rows(), 25);
  EXPECT_EQ(RowText(*shown(), 25, 80), "Watch [2J the pressure");
  std::optional<machine::Key> got;
  while (!(got = pc.pollKey())) {
    if (RowText(*shown(), 26, 80) == "press a key to go on") pty.type(" ");
  }
  // The key that went on never reached the program: the lesson's S did.
  EXPECT_EQ(got->code, 'S');
  pc.frontEnd = nullptr;
}

// At 200 x 60 in a lesson the chart stands beside the screen down to the screen's foot, and the
// caption alone has the rows under both, the whole width across: one place for a caption.
TEST(TerminalDevice, TheChartBesideTheScreenAndTheCaptionUnderBoth) {
  Pty pty;
  pty.resize(200, 60);
  chart::ChartModel model;
  model.take(chart::RunStarted{0, 1, "OFF", {}});
  for (std::uint64_t step = 0; step < 50; ++step) {
    chart::StepValues v{};
    v[chart::IndexOf(chart::Column::SAP)] = 100.0f;
    model.take(chart::StepShown{step, 1, static_cast<unsigned>(step + 1), v});
  }
  Started fe(pty, true, "#: Watch the pressure\n{idle 2}S", &model);
  machine::Pc pc(machine::ClockKind::Real);
  pc.frontEnd = fe.driver.get();
  pc.pollKey();
  pc.pollKey();
  const CellArea chart = fe.painter().chartArea();
  EXPECT_EQ(fe.painter().rows(), 57);
  EXPECT_EQ(chart.row, 0);
  EXPECT_EQ(chart.rows, 57);
  EXPECT_GE(chart.columns, 30);
  EXPECT_LE(fe.painter().pictureArea().column + fe.painter().pictureArea().columns, chart.column);
  VtermScreen shown(200, 60);
  shown.feed(pty.output());
  EXPECT_EQ(RowText(shown, 57, 200), "Watch the pressure");
  EXPECT_EQ(RowText(shown, 0, 200).substr(static_cast<std::size_t>(chart.column)), " Arterial pressures, mmHg");
  pc.frontEnd = nullptr;
}

}  // namespace
