// The program itself in a terminal of the test's own: a pseudo-terminal whose far end a terminal
// emulator (libvterm, which answers the program's questions and status requests as a terminal
// does) reads, as fast as it comes or at the pace of a slow link.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/frontends/terminal/vterm_screen.h"

namespace {

// The program on a terminal of `columns` x `rows` whose link carries `bytesPerSecond` (0: no
// limit), with `environment` beside PATH and HOME.
class ProgramOnTerminal {
 public:
  ProgramOnTerminal(int columns, int rows, int bytesPerSecond, const std::vector<std::string>& environment,
                    const std::vector<std::string>& args)
      : screen_(columns, rows), rate_(bytesPerSecond) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) Exec(environment, args);
    reader_ = std::thread([this] { read(); });
  }
  ~ProgramOnTerminal() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    stop_ = true;
    reader_.join();
    ::close(master_);
  }

  // Waits until the screen shows `text` somewhere; false when the program ended first.
  bool waitFor(const std::string& text) {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int r = 0; r < screen_.rows(); ++r) {
          if (screen_.text(r).find(text) != std::string::npos) return true;
        }
        if (ended_) return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Waits until the link has carried `bytes` in all.
  void waitForBytes(std::size_t bytes) {
    while (carried() < bytes && !ended()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void type(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
  }
  std::size_t carried() {
    std::lock_guard<std::mutex> lock(mutex_);
    return all_.size();
  }
  std::string all() {
    std::lock_guard<std::mutex> lock(mutex_);
    return all_;
  }
  bool ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
  }
  // Ends the program by SIGTERM; its exit status (128 + N for a signal).
  int terminate() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  [[noreturn]] static void Exec(const std::vector<std::string>& environment, const std::vector<std::string>& args) {
    ::clearenv();
    ::setenv("PATH", "/usr/bin:/bin", 1);
    for (const std::string& v : environment) ::putenv(const_cast<char*>(v.c_str()));
    std::vector<char*> argv{const_cast<char*>(CIRCULUS_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(CIRCULUS_BINARY, argv.data());
    std::_Exit(127);
  }

  // Reads what comes, at most at the link's rate, into the emulator, and sends its answers.
  void read() {
    const auto start = std::chrono::steady_clock::now();
    char buffer[512];
    while (!stop_) {
      if (rate_ > 0) {
        // The link has carried what it may by now: the rest waits in the pty.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (static_cast<double>(carried()) >= seconds * rate_) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
      }
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n =
          ::read(master_, buffer, rate_ > 0 ? std::min<std::size_t>(sizeof buffer, rate_ / 50 + 1) : sizeof buffer);
      std::lock_guard<std::mutex> lock(mutex_);
      if (n <= 0) {
        ended_ = true;
        continue;
      }
      all_.append(buffer, static_cast<std::size_t>(n));
      screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      const std::string answers = screen_.takeAnswers();
      if (!answers.empty()) [[maybe_unused]]
        const ssize_t w = ::write(master_, answers.data(), answers.size());
    }
  }

  VtermScreen screen_;
  std::size_t rate_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string all_;
  bool ended_ = false;
};

const std::vector<std::string> Truecolour = {"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=C.UTF-8"};

// Over a link of 20 KB/s, too slow for every frame of a run in 24-bit colour, frames are dropped
// rather than queued: the results screen comes after S with little more than itself on the way.
TEST(ProgramOnTerminal, ASlowLinkShowsTheLatestScreenRatherThanAQueueOfOldOnes) {
  constexpr int Rate = 20000;
  ProgramOnTerminal program(80, 25, Rate, Truecolour, {"--terminal", "--quiet"});
  ASSERT_TRUE(program.waitFor("F U N C T I O N"));
  program.waitForBytes(program.carried() + 5 * Rate);  // a few seconds of the run
  const std::size_t before = program.carried();
  const auto typed = std::chrono::steady_clock::now();
  program.type("S");
  ASSERT_TRUE(program.waitFor("Input number of parameter to change"));
  const std::size_t after = program.carried() - before;
  std::printf("results after S: %zu bytes over the link, %.2f s\n", after,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count());
  EXPECT_LT(after, static_cast<std::size_t>(Rate)) << "more than a second of the link before the results";
  EXPECT_EQ(program.terminate(), 143);
}

// Without a UTF-8 locale, no byte beyond ASCII reaches the terminal, picture or text.
TEST(ProgramOnTerminal, WithoutUtf8NothingButAscii) {
  ProgramOnTerminal program(80, 25, 0, {"TERM=xterm-256color", "LC_ALL=C", "LANG=en_GB.UTF-8"},
                            {"--terminal", "--quiet", "--keys", "{idle 30}S"});
  ASSERT_TRUE(program.waitFor("Input number of parameter to change"));
  EXPECT_EQ(program.terminate(), 143);
  const std::string all = program.all();
  const auto beyond = std::find_if(all.begin(), all.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
  EXPECT_EQ(beyond, all.end()) << "a byte beyond ASCII at " << (beyond - all.begin());
}

}  // namespace
